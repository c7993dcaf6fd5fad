// The net_ functions scripts call: net_open_web opens a web page; the request functions keep no
// requests, so every request id is unknown and they answer accordingly.
#pragma once

#include "script/script_api.h"

namespace brio {

// net_open_web, net_get, net_post_begin, net_post_value, net_post_end, net_status, net_output,
// net_release, in their registration order.
ScriptFunctionFamily NetScriptFunctions();

}  // namespace brio
