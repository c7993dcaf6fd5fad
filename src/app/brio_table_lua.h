// The global values of the run: dev_mode and the brio table with the build and start-up facts,
// and the per-frame drawing statistics stored there after every script render.
#pragma once

#include <cstdint>

#include "script/lua_headers.h"
#include "script/script_api.h"

namespace brio {

// The global value dev_mode and the brio table, set at registration.
ScriptGlobal DevModeScriptValue();
ScriptGlobal BrioScriptTable();

// The renderer's figures of the frame just drawn, as it counts them.
struct FrameStatistics {
  int allocated_textures = 0;
  int64_t allocated_texture_bytes = 0;
  int drawn_polygons = 0;
  int64_t drawn_pixel_area = 0;
  int draw_calls = 0;
};

// Stores the figures into the brio table (sizes in units of 2^20: megabytes and megapixels).
// Nothing is written when a script has replaced brio by something other than a table.
void WriteFrameStatistics(lua_State* L, const FrameStatistics& statistics);

}  // namespace brio
