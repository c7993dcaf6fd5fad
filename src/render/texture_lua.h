// The texture manager's script functions (texmgr_), registered after the rest of the graphics
// family.
#pragma once

#include "script/script_api.h"

namespace brio {

ScriptFunctionFamily TextureManagerFunctions();

}  // namespace brio
