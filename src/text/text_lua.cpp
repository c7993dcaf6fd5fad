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

// The view points into the string Lua holds, so it must be used while the argument is still on the
// stack. The length comes from Lua, so zero bytes inside a text are kept, and a number is turned
// into a string in its stack slot.
std::string_view Text(lua_State* L, int index) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);  // null for what is neither text nor a number
  return text ? std::string_view(text, length) : std::string_view();
}

// The optional alignment, maximum width and maximum height starting at `index`.
TextBox BoxArguments(lua_State* L, int index) {
  // Scripts give alignment, width, height, while TextBox takes the limits first; a missing limit
  // is 0, which means no limit.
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
  if (const char* font = OptStringArgument(L, 1)) GetBitmapFontManager().ReleaseBitmapFont(font);
  return 0;
}

int GfxSetFont(lua_State* L) {
  const char* font = OptStringArgument(L, 1);
  // Without a size this is 0, the same value text_drawing.cpp passes when the size is part of the
  // name, as in common30.
  int size = RoundedIntArgument(L, 2, 0);
  if (font) GetBitmapFontManager().SelectBitmapFont(font, size);
  return 0;
}

// The font, x, y and text are arguments 1 to 4, the box takes 5 to 7, and colour and alpha are 8
// and 9, so a new argument in between would shift the indices after it.
int GfxRenderText(lua_State* L) {
  std::string_view font = Text(L, 1), text = Text(L, 4);
  float x = OptNumberArgument(L, 2, 0), y = OptNumberArgument(L, 3, 0);
  TextBox box = BoxArguments(L, 5);
  uint32_t colour = ReadColourArguments(L, 8, 9, kWhite, 1);
  if (!font.empty() && !text.empty()) DrawTextInFont(font, x, y, text, box, colour);
  return 0;
}

int GfxTextSize(lua_State* L) {
  std::string_view font = Text(L, 1), text = Text(L, 2);
  TextBox box = BoxArguments(L, 3);
  // A missing or empty font gives 0 and 0, so the script still gets two numbers; an empty text is
  // passed on, and its size is left to the path that measures it.
  TextSize size = font.empty() ? TextSize{} : MeasureTextInFont(font, text, box);
  lua_pushnumber(L, size.width);
  lua_pushnumber(L, size.height);
  return 2;
}

int GfxUseNonRetinaFonts(lua_State* L) {
  // This only switches to 0.5: false or nil leaves the scaling as it is and does not restore 1. In
  // Lua 0 counts as true, so passing 0 sets 0.5 too.
  if (lua_toboolean(L, 1)) SetGlobalFontScaling(0.5f);
  return 0;
}

int GfxGlobalFontScaling(lua_State* L) {
  // lua_isnumber also accepts a string that reads as a number, such as "0.5".
  if (lua_isnumber(L, 1)) SetGlobalFontScaling(OptNumberArgument(L, 1, 1));
  return 0;
}

int GfxSetAsianWrappingMode(lua_State* L) {
  // Only a real boolean counts here, unlike in gfx_use_non_retina_fonts: nil or a number leaves
  // the mode unchanged.
  if (lua_isboolean(L, 1)) GetBitmapFontManager().asian_wrapping = lua_toboolean(L, 1);
  return 0;
}

int GfxResetTrueTextCache(lua_State* L) {
  TrueTextResetCache();
  return 0;
}

// Each entry gives the script name, the function, its arguments and a description. The defaults in
// the argument text repeat those in the functions (kWhite and 1), so the two must be changed
// together.
const ScriptFunction kTextFunctions[] = {
    {"gfx_render_simple_text",
     Native<&GfxRenderSimpleText>,
     {"x, y, text, colour = \"ffffff\", alpha = 1",
      "the built-in 16-pixel debug font (Latin-1), one quad a byte from 4 pixels above y; works whatever "
      "`true_text` says"}},
    {"gfx_load_font",
     Native<&GfxLoadFont>,
     {"pattern", "loads every bitmap font whose glyph description matches (`\"fonts/*.txt\"`)"}},
    {"gfx_release_font",
     Native<&GfxReleaseFont>,
     {"font", "releases the bitmap font of that name and size (every size when the name has none)"}},
    {"gfx_set_font",
     Native<&GfxSetFont>,
     {"font, [size]", "makes the bitmap font nearest the size current (the smallest one at least as large)"}},
    {"gfx_render_text",
     Native<&GfxRenderText>,
     {"font, x, y, text, [align], [maxWidth], [maxHeight], colour = \"ffffff\", alpha = 1",
      "draws the text wrapped at maxWidth (0: no limit); with TrueText a new text appears from its second "
      "drawing (a `TextComponent` has it at once)"}},
    {"gfx_text_size",
     Native<&GfxTextSize>,
     {"font, text, [align], [maxWidth], [maxHeight] → width, height", "the size the text takes"}},
    {"gfx_use_non_retina_fonts",
     Native<&GfxUseNonRetinaFonts>,
     {"flag", "any value but nil or false sets the global font scaling to 0.5"}},
    {"gfx_global_font_scaling",
     Native<&GfxGlobalFontScaling>,
     {"number", "the global font scaling of bitmap fonts and text components (not a number: ignored)"}},
    {"gfx_set_asian_wrapping_mode",
     Native<&GfxSetAsianWrappingMode>,
     {"flag", "bitmap fonts may break between any two ideographs (when flag is a boolean)"}},
};

// Kept apart from kTextFunctions because TrueTextScriptFunctions returns it as a family of its
// own.
const ScriptFunction kTrueTextFunctions[] = {
    {"gfx_reset_true_text_cache",
     Native<&GfxResetTrueTextCache>,
     {"—", "forgets every TrueText font, measurement and cached block"}},
};

}  // namespace

// The about text repeats rules held in code: 64 is kMaxTextLines, and the space before ?, !, :, ;
// or - is the one LayoutText replaces with kKeepTogether. A change there must be made here too.
ScriptFunctionFamily TextScriptFunctions() {
  return {
      .title = "Text (`gfx_` fonts and text)",
      .about =
          "With `true_text = true` text is drawn through the glyph cache from TrueType and OpenType fonts; "
          "otherwise through bitmap fonts loaded with `gfx_load_font` (see [Adding a "
          "font](../README.md#adding-a-font)). A font argument is a font name followed by a size: "
          "`\"common30\"`. An alignment is a text of words separated by spaces, commas or semicolons: "
          "`left`, `right`, `center`, `top`, `bottom`, `vcenter`, `block_left`, `block_right`, "
          "`block_center`, `block_top`, `block_bottom`, `block_vcenter`, `const_width`, `const_height`, "
          "`const_size` (any case; other words are ignored). Texts are UTF-8 (bytes that are not are drawn "
          "as U+FFFD) and cut at 1399 UTF-16 units; TrueText lays out at most 64 lines, bitmap fonts "
          "1000.\n\nLines break at spaces; a space before `?`, `!`, `:` or `;` (and, with TrueText, `-`) "
          "never breaks. Japanese and Chinese text breaks between ideographs (bitmap fonts: in asian "
          "wrapping mode), never before closing punctuation such as `。` `、` `」` `）` `！` `？` and "
          "never after `「` `（`.",
      .functions = kTextFunctions};
}

ScriptFunctionFamily TrueTextScriptFunctions() {
  return {.title = "TrueText cache (`gfx_`)", .functions = kTrueTextFunctions};
}

}  // namespace brio
