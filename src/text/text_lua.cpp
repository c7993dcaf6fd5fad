// The gfx_ text functions. Arguments are read by position with the lenient readers: a missing
// text draws nothing, a missing number is 0, a missing colour is white.
#include "text/text_lua.h"

#include <string_view>

#include "render/graphics_arguments.h"
#include "script/script_arguments.h"
#include "text/alignment.h"
#include "text/bitmap_font_manager.h"
#include "text/debug_font.h"
#include "text/text_drawing.h"
#include "text/text_options.h"
#include "text/true_text.h"

namespace brio {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

std::string_view Text(lua_State* L, int index) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);  // null for what is neither text nor a number
  return text ? std::string_view(text, length) : std::string_view();
}

// The optional alignment, maximum width and maximum height starting at `index`.
TextBox BoxArguments(lua_State* L, int index) {
  return {OptNumberArgument(L, index + 1, 0), OptNumberArgument(L, index + 2, 0),
          ParseAlignment(Text(L, index))};
}

int GfxRenderSimpleText(lua_State* L) {
  float x = OptNumberArgument(L, 1, 0), y = OptNumberArgument(L, 2, 0);
  std::string_view text = Text(L, 3);
  uint32_t colour = ReadColourArguments(L, 4, 5, kWhite, 1);
  DrawDebugText(x, y, text, colour);
  return 0;
}

int GfxLoadFont(lua_State* L) {
  if (const char* pattern = OptStringArgument(L, 1)) GetBitmapFontManager().LoadBitmapFonts(pattern);
  return 0;
}

int GfxReleaseFont(lua_State* L) {
  if (const char* spec = OptStringArgument(L, 1)) GetBitmapFontManager().ReleaseBitmapFont(spec);
  return 0;
}

int GfxSetFont(lua_State* L) {
  const char* spec = OptStringArgument(L, 1);
  int size = RoundedIntArgument(L, 2, 0);
  if (spec) GetBitmapFontManager().SelectBitmapFont(spec, size);
  return 0;
}

int GfxRenderText(lua_State* L) {
  std::string_view spec = Text(L, 1), text = Text(L, 4);
  float x = OptNumberArgument(L, 2, 0), y = OptNumberArgument(L, 3, 0);
  TextBox box = BoxArguments(L, 5);
  uint32_t colour = ReadColourArguments(L, 8, 9, kWhite, 1);
  if (!spec.empty() && !text.empty()) DrawTextBySpec(spec, x, y, text, box, colour);
  return 0;
}

int GfxTextSize(lua_State* L) {
  std::string_view spec = Text(L, 1), text = Text(L, 2);
  TextBox box = BoxArguments(L, 3);
  TextSize size = spec.empty() ? TextSize{} : MeasureTextBySpec(spec, text, box);
  lua_pushnumber(L, size.width);
  lua_pushnumber(L, size.height);
  return 2;
}

int GfxUseNonRetinaFonts(lua_State* L) {
  if (lua_toboolean(L, 1)) SetGlobalFontScaling(0.5f);
  return 0;
}

int GfxGlobalFontScaling(lua_State* L) {
  if (lua_isnumber(L, 1)) SetGlobalFontScaling(OptNumberArgument(L, 1, 1));
  return 0;
}

int GfxSetAsianWrappingMode(lua_State* L) {
  if (lua_isboolean(L, 1)) GetBitmapFontManager().asian_wrapping = lua_toboolean(L, 1);
  return 0;
}

int GfxResetTrueTextCache(lua_State* L) {
  TrueTextResetCache();
  return 0;
}

const ScriptFunction kTextFunctions[] = {
    {"gfx_render_simple_text", Native<&GfxRenderSimpleText>},
    {"gfx_load_font", Native<&GfxLoadFont>},
    {"gfx_release_font", Native<&GfxReleaseFont>},
    {"gfx_set_font", Native<&GfxSetFont>},
    {"gfx_render_text", Native<&GfxRenderText>},
    {"gfx_text_size", Native<&GfxTextSize>},
    {"gfx_use_non_retina_fonts", Native<&GfxUseNonRetinaFonts>},
    {"gfx_global_font_scaling", Native<&GfxGlobalFontScaling>},
    {"gfx_set_asian_wrapping_mode", Native<&GfxSetAsianWrappingMode>},
};

const ScriptFunction kTrueTextFunctions[] = {
    {"gfx_reset_true_text_cache", Native<&GfxResetTrueTextCache>},
};

}  // namespace

ScriptFunctionFamily TextScriptFunctions() { return kTextFunctions; }

ScriptFunctionFamily TrueTextScriptFunctions() { return kTrueTextFunctions; }

}  // namespace brio
