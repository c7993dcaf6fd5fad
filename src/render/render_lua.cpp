// The gfx_ functions of the renderer and texture manager. Each reads its arguments by position
// with the lenient readers (a non-number is 0 unless a default is named), then calls the core.
#include "render/render_lua.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "render/graphics_arguments.h"
#include "render/pixel_conversion.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// Binds the gfx_ script functions to the renderer and the texture manager. A call from Lua lands
// in one of the functions below, which turns stack positions into plain values, resolves image
// names or bitmap handles to textures, and passes the result to GetRenderer() or
// GetTextureManager(); its return value tells Lua how many results it pushed. Two tables tie these
// functions to their script names and help texts, and the family functions at the end hand the
// tables out. The state kept here between calls is the stored line points and the full-screen
// hook; blend modes, layers and targets live in the renderer.
constexpr const char* kSource = report_source::kScriptApi;
constexpr uint32_t kWhite = 0xFFFFFF;
// Counts points, so the buffer holds twice as many floats. The help text of gfx_add_line_point
// states the same number and has to change with it.
constexpr int kLinePointCapacity = 1024;

// Empty until SetFullScreenToggleRequest fills it. An empty std::function tests as false, so
// GfxFullScreen then just stores the wanted flag.
FullScreenToggleRequest g_full_screen_toggle;

// The points of gfx_add_line_point, kept until gfx_reset_line_data.
struct LineBuffer {
  // x and y alternate: point i lies at 2 * i and 2 * i + 1, which is the layout DrawPolyline
  // reads.
  std::array<float, 2 * kLinePointCapacity> points{};
  int count = 0;
};
LineBuffer g_line;

float Number(lua_State* L, int index, float fallback = 0) { return OptNumberArgument(L, index, fallback); }

// The view points into Lua's own string, so it is good only while the value stays on the stack. A
// number is converted to text in place: its stack slot holds a string afterwards.
std::string_view Text(lua_State* L, int index) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);  // null for what is neither text nor a number
  return text ? std::string_view(text, length) : std::string_view();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts to unsigned char matter: std::tolower is undefined for negative values, which bytes
  // above 127 become where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The position of a string argument among `names`, compared without case; -1 when absent.
template <size_t N>
int NameIndex(lua_State* L, int index, const std::array<const char*, N>& names) {
  // Asking for the type first keeps numbers out, since Text would accept one and turn it into a
  // string.
  if (lua_type(L, index) != LUA_TSTRING) return -1;
  std::string_view text = Text(L, index);
  for (size_t i = 0; i < N; ++i)
    if (EqualsIgnoringCase(text, names[i])) return int(i);
  return -1;
}

// Red, green and blue of a packed colour as a tint in [0, 1].
std::array<float, 3> TintOf(uint32_t colour) {
  // 0xFF8000 gives {1, 0.502, 0}: each byte is shifted down, masked and divided by 255. The top
  // byte is ignored here; OpacityOf reads it.
  return {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
          float(colour & 0xFF) / 255.0f};
}

float OpacityOf(uint32_t colour) { return float(colour >> 24) / 255.0f; }

// --- 16-bit dithering, geometry, full screen, colours ---

int GfxEnableDithering16Bit(lua_State* L) {
  // A missing or non-boolean argument leaves the setting as it was; it does not count as false.
  if (lua_isboolean(L, 1)) SetDithering16Bit(lua_toboolean(L, 1));
  return 0;
}

int GfxIsDithering16BitEnabled(lua_State* L) {
  lua_pushboolean(L, IsDithering16BitEnabled());
  return 1;
}

int GfxAspectRatioCorrection(lua_State* L) {
  lua_pushboolean(L, false);
  return 1;
}

// The new geometry is computed by the frame's UpdateScreenGeometry.
int GfxResolution(lua_State* L) {
  Renderer& renderer = GetRenderer();
  renderer.SetDesignSize(RoundedIntArgument(L, 1, 0), RoundedIntArgument(L, 2, 0));
  // Without a boolean here the correction keeps its present state, so a script can change the size
  // alone.
  if (lua_isboolean(L, 3)) renderer.SetAspectRatioCorrection(lua_toboolean(L, 3));
  return 0;
}

int GfxCurrentMode(lua_State* L) {
  const ScreenGeometry& geometry = GetRenderer().Geometry();
  // Lua receives the results in the order they are pushed, and the returned 5 has to match the
  // number of pushes.
  lua_pushnumber(L, geometry.screen_width);
  lua_pushnumber(L, geometry.screen_height);
  lua_pushboolean(L, GetEngineConfig().full_screen);
  lua_pushnumber(L, geometry.back_width);
  lua_pushnumber(L, geometry.back_height);
  return 5;
}

int GfxFullScreen(lua_State* L) {
  EngineConfig& config = GetEngineConfig();
  if (!lua_isboolean(L, 1)) {
    lua_pushboolean(L, config.full_screen);
    return 1;
  }
  bool wanted = lua_toboolean(L, 1);
  // The hook is asked only when the flag would change. When it accepts, config.full_screen is left
  // alone, because the switch itself comes with the next frame; when there is no hook or it
  // declines, the wanted value is written straight into the configuration.
  bool toggled = wanted != config.full_screen && g_full_screen_toggle && g_full_screen_toggle();
  if (!toggled) config.full_screen = wanted;
  return 0;
}

int GfxColor(lua_State* L) {
  uint32_t rgb = 0;
  // Red enters first and is pushed up by the later ones: for (1, 0.5, 0) the value grows from ff
  // to ff7f to ff7f00. A missing component counts as 1.
  for (int i = 1; i <= 3; ++i) rgb = rgb << 8 | ColourComponentByte(Number(L, i, 1));
  char text[8];
  // The precision pads with zeros, so (0, 0, 1) gives "0000ff". Three bytes make six digits, which
  // fit the buffer together with the terminator.
  std::snprintf(text, sizeof text, "%.6x", rgb);
  lua_pushstring(L, text);
  return 1;
}

// --- bitmaps and render targets ---

int GfxGarbageCollect(lua_State* L) {
  GetTextureManager().GarbageCollect();
  return 0;
}

int GfxLoadBitmap(lua_State* L) {
  Texture* texture = GetTextureManager().LoadTextureAtlas(std::string(Text(L, 1)));
  if (!texture) return 0;
  // Light userdata is a bare pointer that Lua neither owns nor collects, so the script's reference
  // lasts until gfx_release_bitmap drops it.
  lua_pushlightuserdata(L, texture);
  return 1;
}

int GfxCreateBitmap(lua_State* L) {
  // The render_target flag is what makes the texture usable with gfx_render_target:
  // BeginRenderToTexture treats a texture without a render buffer as a fatal error.
  Texture* texture =
      GetTextureManager().CreateBlankTexture(RoundedIntArgument(L, 1, 0), RoundedIntArgument(L, 2, 0),
                                             {.alpha = OptFlagArgument(L, 3, false), .render_target = true});
  if (texture)
    lua_pushlightuserdata(L, texture);
  else
    lua_pushnil(L);
  return 1;
}

int GfxReleaseBitmap(lua_State* L) {
  Texture* texture = BitmapArgument(L, 1);
  if (!texture) {
    ReportWarning(kSource, __LINE__, "gfx_release_bitmap(NULL)");
    return 0;
  }
  GetTextureManager().ReleaseReference(texture);  // freed by a later garbage collection
  return 0;
}

int GfxScreenshot(lua_State* L) { return 0; }  // screenshots are taken by key

int GfxRenderTarget(lua_State* L) {
  Texture* texture = BitmapArgument(L, 1);
  if (!texture) {
    // No bitmap means back to the screen. EndRenderToTexture does nothing when no target is open,
    // so a surplus call is harmless.
    GetRenderer().EndRenderToTexture();
    return 0;
  }
  uint32_t clear_colour = ReadColourArguments(L, 2, 3, 0, 0);
  lua_pushboolean(L, GetRenderer().BeginRenderToTexture(*texture, clear_colour));
  return 1;
}

// --- drawing ---

// Argument 15 (pivot x) or 16 (pivot y) counts only when every argument from 10 up to it is a number.
float SpritePivot(lua_State* L, int index) {
  // One gap in the range makes the pivot 0: with arguments 10 to 14 and 16 given but 15 nil, both
  // pivots are 0. An index beyond the last argument is not a number either, so a call with 15
  // arguments gets pivot y 0.
  for (int i = 10; i <= index; ++i)
    if (!lua_isnumber(L, i)) return 0;
  return Number(L, index);
}

int GfxRenderSprite(lua_State* L) {
  // Most calls pass only the image and a position: the optional arguments beyond the last one
  // given are answered without asking the interpreter.
  const int count = lua_gettop(L);
  // Argument 2 is never read; the position starts at 3. Fields not set here keep the defaults of
  // ImageQuad.
  ImageQuad quad{.x = Number(L, 3), .y = Number(L, 4)};
  if (count >= 5) {
    // Opacity passes through a byte and back, so it takes the same 1/255 steps as the opacity of a
    // packed colour.
    quad.alpha = float(AlphaByte(Number(L, 5, 1))) / 255.0f;
    quad.angle = Number(L, 6);
    quad.scale_x = Number(L, 7, 1);
    quad.scale_y = Number(L, 8, 1);
    if (count >= 15) {
      quad.pivot_x = SpritePivot(L, 15);
      quad.pivot_y = SpritePivot(L, 16);
    }
  }
  const Image* image = GetTextureManager().FindImageInUse(Text(L, 1));
  // An unknown name, or an image without a texture, draws nothing and reports nothing.
  if (!image || !image->texture) return 0;
  quad.width = float(image->right - image->left);
  quad.height = float(image->bottom - image->top);
  SetImageCoordinates(quad, *image);
  // DrawImage rejects zero height, scale and opacity by itself but not zero width, so the width is
  // tested here.
  if (quad.width != 0) GetRenderer().DrawImage(image->texture, nullptr, quad);
  return 0;
}

// One vertex of gfx_render_sprite_by_vertex_table from the table on top of the stack.
Vertex ReadVertexTable(lua_State* L) {
  float fields[9];
  const char* keys[9] = {"x", "y", "z", "u", "v", "alpha", "r", "g", "b"};
  for (int i = 0; i < 9; ++i) {
    // Each field is pushed, read and popped, so the vertex table is back on top for the next key.
    // A missing key reads as 0: a vertex without alpha is fully transparent.
    lua_getfield(L, -1, keys[i]);
    fields[i] = Number(L, -1);
    lua_pop(L, 1);
  }
  uint32_t colour = ColourComponentByte(fields[5]) << 24 | ColourComponentByte(fields[6]) << 16 |
                    ColourComponentByte(fields[7]) << 8 | ColourComponentByte(fields[8]);
  return Vertex{fields[0], fields[1], fields[2], colour, fields[3], fields[4]};
}

int GfxRenderSpriteByVertexTable(lua_State* L) {
  Texture* texture = BitmapArgument(L, 1);
  if (!lua_istable(L, 2)) return 0;
  Vertex quad[4];
  int filled = 0;
  lua_pushnil(L);
  // The order of the conditions matters: once four vertices are read, lua_next is not called again
  // and its key stays on the stack. Entries that are not tables are skipped, and the vertices fill
  // the quad in the order the traversal yields them.
  while (filled < 4 && lua_next(L, 2)) {
    if (lua_istable(L, -1)) quad[filled++] = ReadVertexTable(L);
    lua_pop(L, 1);
  }
  // With fewer than four vertices nothing is drawn. The traversal then ran to its end, where
  // lua_next has already popped the key.
  if (filled == 4) {
    lua_pop(L, 1);  // the traversal's key
    GetRenderer().AddQuad(quad, texture, kAddressWrap);
  }
  return 0;
}

int GfxRenderBox(lua_State* L) {
  // The colour text is argument 7 and the opacity argument 5. They are packed together and taken
  // apart again below, because DrawImage wants the tint and the opacity separately.
  uint32_t colour = ReadColourArguments(L, 7, 5, kWhite, 1);
  std::array<float, 3> tint = TintOf(colour);
  ImageQuad quad{.x = Number(L, 1),
                 .y = Number(L, 2),
                 .width = Number(L, 3),
                 .height = Number(L, 4),
                 .u_left = 0,
                 .v_top = 0,
                 .u_right = 0,
                 .v_bottom = 0,
                 .angle = Number(L, 6),
                 .alpha = OpacityOf(colour),
                 .scale_x = Number(L, 10, 1),
                 .scale_y = Number(L, 11, 1),
                 .pivot_x = Number(L, 8),
                 .pivot_y = Number(L, 9)};
  if (quad.height != 0) GetRenderer().DrawImage(nullptr, tint.data(), quad);
  return 0;
}

int GfxRenderTiledLine(lua_State* L) {
  float x1 = Number(L, 1), y1 = Number(L, 2), size = Number(L, 5);
  float dx = Number(L, 3) - x1, dy = Number(L, 4) - y1;
  float length = std::sqrt(dx * dx + dy * dy);
  const Image* image = GetTextureManager().FindImageInUse(Text(L, 6));
  // A line without length has no direction and is dropped, as is an unknown image.
  if (length == 0 || !image || !image->texture) return 0;
  // From (0, 0) to (30, 40) with size 20 the length is 50, the strip is 10 thick and u runs from 0
  // to 5, one repeat every 10 pixels. A u beyond 1 makes DrawImage choose wrapping. The pivot at
  // size / 4, here 5, is half the thickness and centres the strip on the line. The angle is
  // converted to degrees, about 53.13, since DrawImage expects degrees.
  ImageQuad quad{.x = x1,
                 .y = y1,
                 .width = length,
                 .height = size / 2,
                 .u_left = 0,
                 .v_top = 0,
                 .u_right = 2 * length / size,
                 .v_bottom = 1,
                 .angle = std::atan2(dy, dx) * 57.295776f,
                 .pivot_x = 0,
                 .pivot_y = size / 4};
  GetRenderer().DrawImage(image->texture, nullptr, quad);
  return 0;
}

int GfxResetLineData(lua_State* L) {
  g_line.count = 0;
  return 0;
}

int GfxAddLinePoint(lua_State* L) {
  // A full buffer drops the point silently; without this test the writes below would run past the
  // array.
  if (g_line.count >= kLinePointCapacity) return 0;
  g_line.points[2 * g_line.count] = Number(L, 1);
  g_line.points[2 * g_line.count + 1] = Number(L, 2);
  ++g_line.count;
  return 0;
}

int GfxRenderLine(lua_State* L) {
  uint32_t colour = ReadColourArguments(L, 1, 2, kWhite, 1);
  // With fewer than two stored points the flush still happens, but no line is drawn.
  GetRenderer().DrawPolyline(g_line.points.data(), g_line.count, colour);  // flushes the batch first
  return 0;
}

int NotImplemented(lua_State* L) {
  ReportWarning(kSource, __LINE__, "NOT IMPLEMENTED");
  return 0;
}

// --- render states ---

int BlendPreset(lua_State* L) {
  // The returned numbers are the modes of Renderer::SetBlendMode. Only the "add" prefix ignores
  // case, so "Additive" gives 2, while "None" matches nothing and gives 1, normal alpha blending.
  if (lua_type(L, 1) != LUA_TSTRING) return 1;
  std::string_view mode = Text(L, 1);
  if (mode.size() >= 3 && EqualsIgnoringCase(mode.substr(0, 3), "add")) return 2;
  if (mode == "none") return 0;
  if (mode == "sum") return 3;
  if (mode == "max") return 4;
  return 1;
}

int GfxBlending(lua_State* L) {
  // This has to come before the mask: SetBlendMode flushes the queued quads, which are thus still
  // drawn with the old mask, while SetColorMask does not flush.
  GetRenderer().SetBlendMode(BlendPreset(L));
  ColourMask mask{.red = OptFlagArgument(L, 2, false),
                  .green = OptFlagArgument(L, 3, false),
                  .blue = OptFlagArgument(L, 4, false),
                  .alpha = OptFlagArgument(L, 5, false)};
  // Four false or missing flags leave the mask unchanged instead of blocking all colour writes.
  if (mask.red || mask.green || mask.blue || mask.alpha) GetRenderer().SetColorMask(mask);
  return 0;
}

// The order is fixed: a name's position is the number scripts may pass instead, and position plus
// one is the factor value.
constexpr std::array<const char*, 10> kBlendFactorNames = {
    "ZERO",        "ONE",       "SRCCOLOR",     "INVSRCCOLOR", "SRCALPHA",
    "INVSRCALPHA", "DESTALPHA", "INVDESTALPHA", "DESTCOLOR",   "INVDESTCOLOR"};

// A factor number 0..9 or a factor name, as the factor value 1..10; keep for anything else.
int BlendFactor(lua_State* L, int index) {
  // lua_isnumber also accepts text that reads as a number, so "4" and 4 both give 5, the same
  // factor as "SRCALPHA" at position 4. Numbers outside 0 to 9 keep the current factor.
  if (lua_isnumber(L, index)) {
    int number = RoundedIntArgument(L, index, -1);
    return number >= 0 && number <= 9 ? number + 1 : kBlendKeep;
  }
  int named = NameIndex(L, index, kBlendFactorNames);
  return named >= 0 ? named + 1 : kBlendKeep;
}

int GfxBlendingSrcDest(lua_State* L) {
  GetRenderer().SetBlendFunc(BlendFactor(L, 1), BlendFactor(L, 2));
  return 0;
}

// The position in this list goes to the renderer as the function value, so reordering the names
// would change which comparison runs.
constexpr std::array<const char*, 8> kAlphaFunctionNames = {
    "NEVER", "LESS", "EQUAL", "LESSEQUAL", "GREATER", "NOTEQUAL", "GREATEREQUAL", "ALWAYS"};

int GfxAlphaTest(lua_State* L) {
  int function = NameIndex(L, 1, kAlphaFunctionNames);
  GetRenderer().SetAlphaTest(function >= 0 ? function : kAlphaAlways, RoundedIntArgument(L, 2, 0));
  return 0;
}

int GfxDepthEnable(lua_State* L) {
  // By Lua's rules only nil and false are false, so passing 0 switches depth testing on.
  GetRenderer().SetDepthEnable(lua_toboolean(L, 1));
  return 0;
}

constexpr std::array<const char*, 3> kCullModeNames = {"NONE", "BACK", "FRONT"};

int GfxCull(lua_State* L) {
  int mode = NameIndex(L, 1, kCullModeNames);
  // Positions 0, 1 and 2 become the modes 1, 2 and 3 of SetCullMode; an unknown name gives 1, no
  // culling.
  GetRenderer().SetCullMode(mode >= 0 ? mode + 1 : 1);
  return 0;
}

int GfxBatchLayer(lua_State* L) {
  GetRenderer().SetCurrentLayer(RoundedIntArgument(L, 1, 0));
  return 0;
}

const ScriptFunction kDitheringFunctions[] = {
    {"gfx_enable_dithering_16_bit",
     Native<&GfxEnableDithering16Bit>,
     {"flag", "dithering when images are converted to 16 bits, when flag is a boolean"}},
    {"gfx_is_dithering_16_bit_enabled",
     Native<&GfxIsDithering16BitEnabled>,
     {"→ boolean", "the dithering flag"}},
};

// Each row holds the script name, the bound function and a help pair of signature and description.
// The help repeats defaults and limits coded in the functions above, so a change to one needs the
// other.
const ScriptFunction kGraphicsFunctions[] = {
    {"gfx_aspect_ratio_correction", Native<&GfxAspectRatioCorrection>, {"→ false", "always false"}},
    {"gfx_resolution",
     Native<&GfxResolution>,
     {"width, height, [correction]",
      "new design size (rounded), in effect from the next frame; a boolean third argument sets aspect-ratio "
      "correction"}},
    {"gfx_color",
     Native<&GfxColor>,
     {"r = 1, g = 1, b = 1 → text",
      "the colour text `\"rrggbb\"` of three components from 0 to 1 (clamped): `gfx_color(1, 0.5, 0)` is "
      "`\"ff7f00\"`"}},
    {"gfx_garbage_collect", Native<&GfxGarbageCollect>, {"—", "frees the textures nothing refers to now"}},
    {"gfx_load_bitmap", Native<&GfxLoadBitmap>, {"path → bitmap", "loads a texture; nothing when it cannot"}},
    {"gfx_create_bitmap",
     Native<&GfxCreateBitmap>,
     {"width, height, [alpha = false] → bitmap",
      "a blank texture to draw into with `gfx_render_target`; nil when it cannot be made"}},
    {"gfx_release_bitmap",
     Native<&GfxReleaseBitmap>,
     {"bitmap",
      "drops the script's reference (freed by a later collection); no bitmap: warning "
      "\"gfx_release_bitmap(NULL)\""}},
    {"gfx_screenshot", Native<&GfxScreenshot>, {"—", "does nothing (F12 takes screenshots)"}},
    {"gfx_render_target",
     Native<&GfxRenderTarget>,
     {"[bitmap, colour = \"000000\", alpha = 0] → boolean",
      "draws into the bitmap from now on, cleared to the colour; whether that worked. Without a bitmap: back "
      "to the screen, no result. A bitmap not made by `gfx_create_bitmap` ends the game"}},
    {"gfx_render_sprite",
     Native<&GfxRenderSprite>,
     {"image, –, x, y, alpha = 1, angle = 0, scaleX = 1, scaleY = 1, –, –, –, –, –, –, pivotX "
      "= 0, pivotY = 0",
      "draws a named image; the pivot counts only when arguments 10 to 15 (16) are all numbers; the slots "
      "marked – are ignored"}},
    {"gfx_render_sprite_by_vertex_table",
     Native<&GfxRenderSpriteByVertexTable>,
     {"bitmap, vertices",
      "one quad from the first four tables in `vertices`, each with keys `x`, `y`, `z`, `u`, `v`, `alpha`, "
      "`r`, `g`, `b` (colours 0 to 1); the texture repeats; no bitmap draws it untextured"}},
    {"gfx_render_box",
     Native<&GfxRenderBox>,
     {"x, y, width, height, alpha = 1, angle = 0, colour = \"ffffff\", pivotX = 0, pivotY = 0, scaleX = 1, "
      "scaleY = 1",
      "an untextured rectangle"}},
    {"gfx_render_tiled_line",
     Native<&GfxRenderTiledLine>,
     {"x1, y1, x2, y2, size, image",
      "a strip `size / 2` thick from (x1, y1) to (x2, y2), the image's texture repeated every `size / 2` "
      "pixels"}},
    {"gfx_reset_line_data", Native<&GfxResetLineData>, {"—", "forgets the stored line points"}},
    {"gfx_add_line_point",
     Native<&GfxAddLinePoint>,
     {"x, y", "stores a point (at most 1024; later ones are ignored)"}},
    {"gfx_render_line",
     Native<&GfxRenderLine>,
     {"colour = \"ffffff\", alpha = 1", "draws the stored points as one connected line; they stay stored"}},
    {"gfx_sprite_params", Native<&NotImplemented>, {"—", "not implemented: warning \"NOT IMPLEMENTED\""}},
    {"gfx_crop_sprite", Native<&NotImplemented>, {"—", "not implemented: warning \"NOT IMPLEMENTED\""}},
    {"gfx_blending",
     Native<&GfxBlending>,
     {"mode, [r, g, b, a]",
      "blend mode: text starting with `\"add\"` (any case), `\"none\"`, `\"sum\"`, `\"max\"`; anything else "
      "is normal alpha blending. When one of r, g, b, a is true they become the colour write mask"}},
    {"gfx_blending_src_dest",
     Native<&GfxBlendingSrcDest>,
     {"source, destination",
      "blend factors, each a number 0 to 9 or one of `\"ZERO\"`, `\"ONE\"`, `\"SRCCOLOR\"`, "
      "`\"INVSRCCOLOR\"`, `\"SRCALPHA\"`, `\"INVSRCALPHA\"`, `\"DESTALPHA\"`, `\"INVDESTALPHA\"`, "
      "`\"DESTCOLOR\"`, `\"INVDESTCOLOR\"` (any case); anything else keeps the current factor"}},
    {"gfx_alpha_test",
     Native<&GfxAlphaTest>,
     {"function, [reference = 0]",
      "`\"NEVER\"`, `\"LESS\"`, `\"EQUAL\"`, `\"LESSEQUAL\"`, `\"GREATER\"`, `\"NOTEQUAL\"`, "
      "`\"GREATEREQUAL\"` or `\"ALWAYS\"` (any case) against a reference 0 to 255; anything else, or "
      "`\"ALWAYS\"`, turns the test off"}},
    {"gfx_depth_enable",
     Native<&GfxDepthEnable>,
     {"flag",
      "depth testing on when flag is neither nil nor false; only with `zbuffer = true` in config.cfg "
      "(without it there is no depth buffer and this does nothing)"}},
    {"gfx_cull",
     Native<&GfxCull>,
     {"mode", "`\"NONE\"`, `\"BACK\"` or `\"FRONT\"` (any case); anything else is `\"NONE\"`"}},
    {"gfx_batch_layer",
     Native<&GfxBatchLayer>,
     {"index", "the drawing batch's layer, rounded and held to the layers there are"}},
    {"gfx_current_mode",
     Native<&GfxCurrentMode>,
     {"→ width, height, full screen, back-buffer width, back-buffer height",
      "five results: the logical screen size scripts draw in, whether full screen, the back buffer's size"}},
    {"gfx_full_screen",
     Native<&GfxFullScreen>,
     {"[flag] → boolean",
      "without a boolean: whether the game is full screen. With one: switches to it on the next frame (no "
      "result)"}},
};

}  // namespace

ScriptFunctionFamily GraphicsDitheringFunctions() {
  return {.title = "Dithering (`gfx_`)", .functions = kDitheringFunctions};
}

ScriptFunctionFamily GraphicsFunctions() {
  return {.title = "Graphics (`gfx_`)", .functions = kGraphicsFunctions};
}

// Replaces any earlier hook; an empty function removes it.
void SetFullScreenToggleRequest(FullScreenToggleRequest request) {
  g_full_screen_toggle = std::move(request);
}

}  // namespace brio
