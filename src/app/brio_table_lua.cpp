// The dev_mode global and the brio table. The registration-time fields are never refreshed: a
// script that changes one changes only its own copy.
#include "app/brio_table_lua.h"

#include "app/engine_table_writer.h"
#include "base/engine_config.h"
#include "platform/platform.h"

namespace brio {
namespace {

// Multiplying by this turns a count into units of 2^20: 4194304 bytes become 4.0, and a pixel area
// of 1024 x 768 = 786432 becomes 0.75. The factor is a power of two, so a double holds it exactly.
constexpr double kUnitsPerMega = 1.0 / (1 << 20);

// The push and lua_setglobal cancel out, leaving the Lua stack as it was.
void RegisterDevMode(lua_State* L) {
  lua_pushboolean(L, GetEngineConfig().dev_mode);
  lua_setglobal(L, "dev_mode");
}

// The new table stays on top of the stack while the setters fill it, and lua_setglobal then pops
// it and publishes it under its name. The drawing figures are not created here, so a script reads
// nil for them until WriteFrameStatistics has run once.
void RegisterBrioTable(lua_State* L) {
  const EngineConfig& config = GetEngineConfig();
  const StartupFacts& facts = GetStartupFacts();
  lua_newtable(L);
  SetStringFieldRaw(L, "build_version", kBuildVersion);
  SetStringFieldRaw(L, "build_date", kBuildDate);
  SetNumberFieldRaw(L, "app_build", facts.app_build_number);
  SetStringFieldRaw(L, "app_date", facts.app_date);
  // "linux" on this build; a Windows build names itself "win32".
  SetStringFieldRaw(L, "platform", GetPlatformName());
  SetStringFieldRaw(L, "project_code", config.product_code);
  SetStringFieldRaw(L, "language", facts.language);
  SetStringFieldRaw(L, "app_name", config.product_name);
  // The display's content scale is fixed at 1.0 here; retina means a scale above 1.5.
  SetBooleanFieldRaw(L, "retina_display", false);
  lua_setglobal(L, "brio");
}

// Describes the fields for the script API and sets none of them: the first nine rows match
// RegisterBrioTable and the last five WriteFrameStatistics. A field added to or renamed in either
// function needs the same change here.
const ScriptFieldDoc kBrioFields[] = {
    {"build_version", "the engine's version, `\"3.X\"`"},
    {"build_date", "the engine's build date, `\"Nov 14 2014\"`"},
    {"app_build", "the game's build number from `version.txt` (0 without the file)"},
    {"app_date", "the game's date from `version.txt` (`\"0000-00-00\"` without the file)"},
    {"platform", "`\"linux\"`"},
    {"project_code", "the configuration's `product_code`"},
    {"language", "the language chosen at start-up (`language.txt`, default `\"en\"`)"},
    {"app_name", "the configuration's `product_name`"},
    {"retina_display", "false: the display's content scale is 1 here"},
    {"allocated_textures_count", "after every `render`: the textures alive"},
    {"allocated_textures_size", "after every `render`: their memory in megabytes (bytes / 2^20)"},
    {"drawn_polys_count", "after every `render`: the triangles drawn in the frame"},
    {"drawn_polys_size", "after every `render`: the pixels drawn in the frame / 2^20"},
    {"drawn_call_count", "after every `render`: the draw calls of the frame"},
};

}  // namespace

ScriptGlobal DevModeScriptValue() {
  return {.name = "dev_mode",
          .registration = &RegisterDevMode,
          .about = "A boolean: the configuration's `dev_mode`."};
}

ScriptGlobal BrioScriptTable() {
  return {.name = "brio",
          .registration = &RegisterBrioTable,
          .about =
              "A table of the build and start-up facts, set once (a script that changes a field changes only "
              "its own copy), and the drawing figures of the frame just drawn, stored after every `render`.",
          .fields = kBrioFields};
}

void WriteFrameStatistics(lua_State* L, const FrameStatistics& statistics) {
  // The global is looked up again on each call, so if a script has put another table in its place,
  // the figures go into that one.
  if (!PushGlobalTableRaw(L, "brio")) return;
  SetNumberFieldRaw(L, "allocated_textures_count", statistics.allocated_textures);
  SetNumberFieldRaw(L, "allocated_textures_size", double(statistics.allocated_texture_bytes) * kUnitsPerMega);
  SetNumberFieldRaw(L, "drawn_polys_count", statistics.drawn_polygons);
  SetNumberFieldRaw(L, "drawn_polys_size", double(statistics.drawn_pixel_area) * kUnitsPerMega);
  SetNumberFieldRaw(L, "drawn_call_count", statistics.draw_calls);
  // Removes the table pushed above; without it, each call would leave one more value on the Lua
  // stack.
  lua_pop(L, 1);
}

}  // namespace brio
