// TrueText's process-wide state (FreeType, faces, fonts, the measurement map, the cache texture
// and its atlases), the font definitions of "fonts/*.fn2", and the drawing of a cached block.
#include "text/true_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "base/engine_config.h"
#include "base/report.h"
#include "formats/bstore.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "render/texture_manager.h"
#include "storage/storage.h"
#include "text/alignment.h"
#include "text/block_rasteriser.h"
#include "text/debug_font.h"
#include "text/font_definition.h"
#include "text/freetype_font.h"
#include "text/text_layout.h"

namespace brio {
namespace {

constexpr int kLargeCacheSide = 1024;  // above it, glyph images are cached too
// The cache texture is never smaller: a screen of 1024 × 768 filled with small text holds more
// than a 1024 × 1024 texture, which would then evict blocks it still draws in the same frame.
constexpr int kMinimumCacheSide = 2048;
// The measurement map is emptied when it grows past this many texts, so that changing texts
// (a clock, a score) cannot grow it without end.
constexpr size_t kMeasurementCapacity = 16384;

// Three kinds of key are in use: `fonts` goes by name and size, `measurements` and `blocks` by the
// whole request, `bitmap_font_names` by the bare name. Members are destroyed in reverse order, so
// the fonts go before the `faces` they were created from.
struct TrueTextState {
  FaceLibrary faces;
  std::map<std::string, std::unique_ptr<TrueText_Font>, std::less<>> fonts;
  std::unordered_map<std::string, TextSize> measurements;
  std::set<std::string, std::less<>> bitmap_font_names;  // definitions naming a ".png" font
  Texture* cache_texture = nullptr;
  int side = 0;
  TextAtlas blocks;
  TextAtlas tooltips;
  std::unique_ptr<GlyphImageCache> glyphs;
  BlockRasteriser rasteriser;
  Surface block_image;
  bool debug_backgrounds = false;

  explicit TrueTextState(int cache_side)
      : side(cache_side), blocks(cache_side, cache_side, 0, 0), tooltips(cache_side, 0, 0, cache_side) {}
};

// Null means off. RequestKey and RasteriseInto use it without a test, so their callers go through
// IsUsable first.
std::unique_ptr<TrueTextState> g_state;

// Doubles the minimum until the longer back-buffer side fits, up to 8192: 1920 gives 2048, 2560
// gives 4096, 10000 gives 8192.
int CacheSide() {
  const ScreenGeometry& screen = GetRenderer().Geometry();
  int larger = std::max(screen.back_width, screen.back_height);
  if (larger <= 0) larger = std::max(GetEngineConfig().width, GetEngineConfig().height);
  int side = kMinimumCacheSide;
  while (side < larger && side < 8192) side *= 2;
  return side;
}

// Appends `value` as printf's "%f" would write it ("%g" with the general format). A key is made
// for every text drawn, and printf costs more than the rest of finding the text.
void AppendNumber(std::string& text, double value, std::chars_format format = std::chars_format::fixed) {
  char digits[512];  // the longest "%f" of a double fits
  // to_chars writes no terminator; the returned pointer marks the end of the digits.
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value, format, 6).ptr);
}

// Six significant digits are kept: "arial" at 12.5 gives "arial-12.5", while 12 and 12.00001 both
// end in "-12" and share one font.
std::string FontKey(std::string_view name, float size) {
  std::string key(name);
  key += '-';
  AppendNumber(key, size, std::chars_format::general);  // as a stream writes it by default
  return key;
}

// Holds whatever changes the block's pixels; position, scale, angle and colour are left out, so
// one block serves them all. "Hi" in "arial" at 12, without limits or flags, gives
// "arial12.000000_[Hi]_0.000000,0.000000,0,0-0".
std::string RequestKey(const TextRequest& request) {
  std::string key;
  key.reserve(request.font_name.size() + request.text.size() + 64);
  key += request.font_name;
  AppendNumber(key, request.size);
  key += "_[";
  key += request.text;
  key += "]_";
  AppendNumber(key, request.max_width);
  key += ',';
  AppendNumber(key, request.max_height);
  key += ',';
  key += std::to_string(request.flags);
  key += ",0-";
  key += g_state->debug_backgrounds ? '1' : '0';
  return key;
}

void RasteriseInto(const AtlasSlot& slot, TrueText_Font& font, const LaidOutText& layout, int flags) {
  Surface& image = g_state->block_image;
  g_state->rasteriser.Rasterise(font, layout, flags, g_state->glyphs.get(),
                                g_state->debug_backgrounds ? 0x55FF0000 : 0, image);
  // Must come before the upload, which takes the width and height of the image as turned.
  if (slot.rotated) image.RotateClockwise();
  // The slot may have been another block's until now, drawn earlier in this frame: what the batch
  // holds is drawn before the texture changes under it.
  GetRenderer().Flush(kFlushAllLayers);
  GetRenderer().UpdateTexture(*g_state->cache_texture, slot.x, slot.y, image.width(), image.height(),
                              image.bytes(), PixelLayout::kRgba);
}

bool IsUsable(const TextRequest& request) { return g_state && request.size >= 1 && !request.text.empty(); }

}  // namespace

// A second call while active changes nothing. The state is filled locally and published in
// `g_state` last.
void TrueTextInit() {
  if (!GetEngineConfig().true_text || g_state || !HasRenderer() || !HasTextureManager()) return;
  LogMessage("TrueText Init");
  int side = CacheSide();
  auto state = std::make_unique<TrueTextState>(side);
  state->cache_texture =
      GetTextureManager().CreateBlankTexture(side, side, {.alpha = true, .keep_32bit = true});
  if (side > kLargeCacheSide) state->glyphs = std::make_unique<GlyphImageCache>();
  const ScreenGeometry& screen = GetRenderer().Geometry();
  // dp lengths scale by this height over the design height, so it is set before a font can be
  // made.
  SetFontLengthScreen(screen.screen_height > 0 ? screen.screen_height : GetEngineConfig().height,
                      screen.design_height);
  g_state = std::move(state);
  LogMessage(
      "TrueText Init Complete [width = %d height = %d texture = %d tooltips = %d threshold {%d x %d -> %d} "
      "cache %d]",
      screen.back_width, screen.back_height, side, 0, 0, 0, 0, side > kLargeCacheSide ? 512 : 0);
}

void TrueTextDestroy() {
  if (!g_state) return;
  LogMessage("TrueText Destroy");
  // The texture pointer lives in the state, so its reference is given back before the state goes.
  // Fonts handed out by GetFont die with the reset.
  if (g_state->cache_texture && HasTextureManager())
    GetTextureManager().ReleaseReference(g_state->cache_texture);
  g_state.reset();
}

bool IsTrueTextActive() { return g_state != nullptr; }

// Font pointers from GetFont are invalid afterwards. Measurements and block keys go together with
// the fonts, since they were computed from the old definitions; the cache texture itself stays
// allocated.
void TrueTextResetCache() {
  if (!g_state) return;
  LogMessage("TrueText reset cache");
  g_state->fonts.clear();
  g_state->bitmap_font_names.clear();
  g_state->measurements.clear();
  g_state->blocks.ForgetKeys();
  g_state->tooltips.ForgetKeys();
}

// Lost while inactive, as a new state starts with it off. The flag is part of the request key, so
// toggling it makes new blocks and leaves the existing ones unchanged.
void SetTrueTextDebugBackgrounds(bool on) {
  if (g_state) g_state->debug_backgrounds = on;
}

TrueText_Font* GetFont(std::string_view name, float size) {
  if (!g_state) return nullptr;
  std::string key = FontKey(name, size);
  auto found = g_state->fonts.find(key);
  if (found == g_state->fonts.end()) {
    // A name found to mean a bitmap font is refused at every size without another CreateFont.
    // Other failures are not remembered and are tried again on the next call.
    if (g_state->bitmap_font_names.count(name)) return nullptr;
    bool names_bitmap_font = false;
    std::unique_ptr<TrueText_Font> font = CreateFont(name, size, g_state->faces, &names_bitmap_font);
    if (names_bitmap_font) g_state->bitmap_font_names.emplace(name);
    if (!font) return nullptr;
    found = g_state->fonts.emplace(key, std::move(font)).first;
  }
  TrueText_Font& font = *found->second;
  // Done for cached fonts as well: PrepareFace also forgets the last glyph, so the end of one text
  // does not kern against the start of the next.
  font.ResolveLengths();
  font.PrepareFace();
  return &font;
}

bool NamesBitmapFont(std::string_view name) {
  if (!g_state) return false;
  if (!g_state->bitmap_font_names.count(name)) {
    FileInfo info;
    if (!GetStorage().GetFileInfo("fonts/" + std::string(name) + ".fn2", &info)) return false;
    // Called for its side effect of filling `bitmap_font_names`; the size does not matter to the
    // answer. The file check above keeps names without a definition from reaching CreateFont.
    GetFont(name, 10);
  }
  return g_state->bitmap_font_names.count(name) > 0;
}

TextSize MeasureText(const TextRequest& request) {
  if (!IsUsable(request)) return {};
  std::string key = RequestKey(request);
  if (auto found = g_state->measurements.find(key); found != g_state->measurements.end())
    return found->second;
  TrueText_Font* font = GetFont(request.font_name, request.size);
  if (!font) return {};
  LaidOutText layout = LayoutText(*font, request.text, request.max_width, request.max_height, request.flags);
  // Takes off the one-pixel border on each side: a block of 102 × 22 measures 100 × 20.
  TextSize size{float(layout.block_width - 2), float(layout.block_height - 2)};
  if (g_state->measurements.size() >= kMeasurementCapacity) g_state->measurements.clear();
  g_state->measurements.emplace(std::move(key), size);
  return size;
}

// A cached block needs no layout. A new one met with `allow` unset gets its slot but returns an
// empty quad; the next request that still finds the slot rasterises it, whatever `allow` says, and
// logs if it is unset.
TextQuad GetText(bool allow, const TextRequest& request) {
  if (!IsUsable(request)) return {};
  std::string key = RequestKey(request);
  TextAtlas& atlas = g_state->blocks;
  atlas.AgeSlots();
  AtlasSlot* slot = atlas.Find(key);
  LaidOutText layout;
  bool laid_out = false;
  TrueText_Font* font = nullptr;
  // Fills `font` and `layout` for both steps below; `laid_out` keeps a new block from being laid
  // out twice.
  auto lay_out = [&] {
    font = GetFont(request.font_name, request.size);
    if (font) layout = LayoutText(*font, request.text, request.max_width, request.max_height, request.flags);
    laid_out = font != nullptr;
    return laid_out;
  };
  if (!slot) {
    if (!lay_out()) return {};
    slot = atlas.Allocate(key, layout.block_width, layout.block_height);
    if (!slot || !allow) return {};
  }
  if (!slot->rasterised) {
    if (!allow)
      LogMessage("!!!!!!!!\n\n\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\nRENDER NOSKIP!!!\n\n\n");
    // The slot may come from an earlier call that stopped after allocating it, and layouts are not
    // kept between calls.
    if (!laid_out && !lay_out()) return {};
    RasteriseInto(*slot, *font, layout, request.flags);
    slot->rasterised = true;
    // Kept in the slot so that later hits can return the text size without a layout.
    slot->text_width = layout.text_width;
    slot->text_height = layout.text_height;
  }
  float s = float(g_state->side);
  // The slot's width and height are those of the upright block: a turned 100 × 20 block covers 20
  // × 100 in the texture.
  int area_w = slot->rotated ? slot->height : slot->width,
      area_h = slot->rotated ? slot->width : slot->height;
  TextQuad quad;
  quad.texture = g_state->cache_texture;
  // Skips the border, matching the 2 taken from the quad's size: at x = 0 and width 102 in a 2048
  // texture, u runs from 1/2048 to 101/2048 for a quad 100 wide.
  quad.u0 = float(slot->x + 1) / s;
  quad.v0 = float(slot->y + 1) / s;
  quad.u1 = float(slot->x + area_w - 1) / s;
  quad.v1 = float(slot->y + area_h - 1) / s;
  quad.rotated = slot->rotated;
  quad.width = float(slot->width - 2);
  quad.height = float(slot->height - 2);
  quad.text_width = slot->text_width;
  quad.text_height = slot->text_height;
  return quad;
}

void TrueText_Render(bool prepare_only, const TextRequest& request, const TextPlacement& placement) {
  if (!IsUsable(request)) return;
  // `prepare_only` doubles as `allow`, so a block drawn without preparation shows nothing the
  // first time.
  TextQuad quad = GetText(prepare_only, request);
  if (prepare_only || !quad.texture) return;
  // Offsets from the origin, which is the top-left corner without flags. For a width of 100, right
  // gives -100 and centre -50; right and bottom win if both flags of an axis are set.
  float left = 0, top = 0;
  if (request.flags & kAlignRight)
    left = -quad.width;
  else if (request.flags & kAlignCenter)
    left = -quad.width / 2;
  if (request.flags & kAlignBottom)
    top = -quad.height;
  else if (request.flags & kAlignVCenter)
    top = -quad.height / 2;
  float xs[4] = {left, left + quad.width, left + quad.width, left};
  float ys[4] = {top, top, top + quad.height, top + quad.height};
  // Degrees to radians, negated: at 90, c is 0 and s is -1, so a corner at (100, 0) lands on (0,
  // 100).
  float angle = -placement.angle * 0.017453292f, c = std::cos(angle), s = std::sin(angle);
  // Upright: top-left, top-right, bottom-right, bottom-left; a turned slot's corners turn with it.
  float us[4] = {quad.u0, quad.u1, quad.u1, quad.u0}, vs[4] = {quad.v0, quad.v0, quad.v1, quad.v1};
  if (quad.rotated) {
    // The image was turned clockwise, so the text's top-left corner lies at the area's top-right,
    // its top-right at the bottom-right, and so on round.
    float turned_u[4] = {quad.u1, quad.u1, quad.u0, quad.u0},
          turned_v[4] = {quad.v0, quad.v1, quad.v1, quad.v0};
    std::copy_n(turned_u, 4, us);
    std::copy_n(turned_v, 4, vs);
  }
  Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    float x = xs[i] * placement.scale_x, y = ys[i] * placement.scale_y;
    // Scaled about the origin first, then turned, then moved; rounding puts each corner on a whole
    // pixel.
    vertices[i] = {std::round(placement.x + x * c + y * s),
                   std::round(placement.y - x * s + y * c),
                   0,
                   placement.colour,
                   us[i],
                   vs[i]};
  }
  Renderer& renderer = GetRenderer();
  renderer.CorrectForAspect(vertices, 4);
  renderer.AddQuad(vertices, quad.texture, kAddressClamp);
}

}  // namespace brio
