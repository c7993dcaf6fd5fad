// The graphics script functions over the renderer: drawing, render states, render targets,
// screen geometry and bitmaps, as the function families the app registers.
#pragma once

#include <functional>

#include "script/script_api.h"

namespace brio {

// gfx_enable_dithering_16_bit and gfx_is_dithering_16_bit_enabled, registered ahead of the
// text cache's function.
ScriptFunctionFamily GraphicsDitheringFunctions();
// gfx_aspect_ratio_correction … gfx_full_screen.
ScriptFunctionFamily GraphicsFunctions();

// How gfx_full_screen reaches the window shell, which lives above the render library: the hook
// requests the toggle (carried out on the next frame) and returns true, or returns false when
// there is no window to toggle. Without a hook there is never a window.
using FullScreenToggleRequest = std::function<bool()>;
void SetFullScreenToggleRequest(FullScreenToggleRequest request);

}  // namespace brio
