// The text script functions: drawing and measuring text, the bitmap fonts, the global text
// options and the TrueText cache reset, as the function families the app registers.
#pragma once

#include "script/script_api.h"

namespace brio {

// gfx_render_simple_text … gfx_set_asian_wrapping_mode.
ScriptFunctionFamily TextScriptFunctions();
// gfx_reset_true_text_cache, registered among the graphics functions.
ScriptFunctionFamily TrueTextScriptFunctions();

}  // namespace brio
