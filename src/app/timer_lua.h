// The script side of the frame clock: the timer_ functions.
#pragma once

#include "script/script_api.h"

namespace brio {

// timer_catchup, timer_time, timer_systime, timer_fps, in their registration order.
ScriptFunctionFamily TimerScriptFunctions();

}  // namespace brio
