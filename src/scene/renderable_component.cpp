// RenderableComponent: the name tables, colour parsing, size and pivot, bounds and point test,
// and the render state around drawing.
#include "scene/renderable_component.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "render/renderer.h"
#include "scene/entity.h"

namespace brio {
namespace {

// Index = stored number; "" marks a number without a name.
// clang-format off
constexpr std::array<const char*, 11> kBlendFactorNames = {
    "",          "ZERO",      "ONE",        "SRCCOLOR",     "INVSRCCOLOR", "SRCALPHA",
    "INVSRCALPHA", "DESTALPHA", "INVDESTALPHA", "DESTCOLOR", "INVDESTCOLOR"};
// clang-format on
constexpr std::array<const char*, 8> kAlphaTestNames = {"NEVER",   "LESS",     "EQUAL",        "LESSEQUAL",
                                                        "GREATER", "NOTEQUAL", "GREATEREQUAL", "ALWAYS"};

// The first `count` characters of both names (all of them by default) match without regard to case.
bool SameName(const char* a, const char* b, size_t count = SIZE_MAX) {
  for (size_t i = 0; i < count; ++i, ++a, ++b) {
    // The mismatch test comes before the end test, so when one name is shorter the loop stops at
    // its terminator and reads no further. The casts are needed because tolower is undefined for
    // negative char values.
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
    if (*a == '\0') return true;
  }
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting this bit turns ASCII capitals into small letters; digits have already returned.
  char lower = char(c | 0x20);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  // Letters past f count as 15, like f itself, and other characters as 0, so bad text still gives
  // a colour.
  if (lower >= 'g' && lower <= 'z') return 15;
  return 0;
}

}  // namespace

void ParseColor(const char* text, float rgb[3]) {
  uint32_t value = 0;
  uint32_t weight = 1;
  // Digits are added from the last one back, with weights 1, 16, 256 and so on. "ff8000" gives 1,
  // 128/255 and 0; "ff" alone is pure blue, and empty text is black. A leading '#' adds 0. After
  // eight digits the unsigned weight wraps to 0, so further digits add nothing.
  for (const char* c = text + strlen(text); c != text; weight *= 16) {
    value += uint32_t(HexDigitValue(*--c)) * weight;
  }
  rgb[0] = float((value >> 16) & 0xff) / 255;
  rgb[1] = float((value >> 8) & 0xff) / 255;
  rgb[2] = float(value & 0xff) / 255;
}

int ParseBlendMode(const char* name) {
  // Only the first three characters count here, so "additive" is also 2. The other names must
  // match whole, and an unknown one falls through to 1, which BlendModeName calls "normal".
  if (SameName(name, "add", 3)) return 2;
  if (SameName(name, "none")) return 0;
  if (SameName(name, "sum")) return 3;
  if (SameName(name, "max")) return 4;
  return 1;
}

int ParseBlendFactor(const char* name) {
  // Starts at 1 because entry 0 is the empty string, which an empty name would match; empty and
  // unknown names both end as unset.
  for (size_t i = 1; i < kBlendFactorNames.size(); ++i) {
    if (SameName(name, kBlendFactorNames[i])) return int(i);
  }
  return kBlendFactorUnset;
}

int ParseAlphaTestFunction(const char* name) {
  for (size_t i = 0; i < kAlphaTestNames.size(); ++i) {
    if (SameName(name, kAlphaTestNames[i])) return int(i);
  }
  return kNoAlphaTest;
}

const char* BlendModeName(int mode) {
  switch (mode) {
    case 0:
      return "none";
    case 2:
      return "add";
    case 3:
      return "sum";
    case 4:
      return "max";
    default:
      return "normal";
  }
}

const char* BlendFactorName(int factor) {
  if (factor < 1 || factor >= int(kBlendFactorNames.size())) return "";
  return kBlendFactorNames[factor];
}

const char* AlphaTestFunctionName(int function) {
  // kNoAlphaTest is itself an index into the table, so a number out of range is given that entry's
  // name.
  if (function < 0 || function >= int(kAlphaTestNames.size())) return kAlphaTestNames[kNoAlphaTest];
  return kAlphaTestNames[function];
}

void RenderableComponent::UpdateInterpolations(float dt) {
  BaseComponent::UpdateInterpolations(dt);
  alpha_test_value.Advance(dt);
}

bool RenderableComponent::GetBounds(Bounds* bounds) {
  // The angle is not taken into account, and the scale applies to the offset position as well as
  // the size: x = 10, pivot 4, scale 2 and width 20 give left 12 and right 52. A negative scale
  // puts right below left.
  bounds->left = (x.value() - pivot_x) * scale_x.value();
  bounds->top = (y.value() - pivot_y) * scale_y.value();
  bounds->right = bounds->left + width * scale_x.value();
  bounds->bottom = bounds->top + height * scale_y.value();
  return true;
}

void RenderableComponent::SetWidth(float w) {
  width = w;
  ResizeHitArea();
}

void RenderableComponent::SetHeight(float h) {
  height = h;
  ResizeHitArea();
}

void RenderableComponent::SetSize(float w, float h) {
  // Both sides are set before the hit area is told, so it is resized once and not with a
  // half-changed size.
  width = w;
  height = h;
  ResizeHitArea();
}

void RenderableComponent::ResizeHitArea() {
  if (!owner()) return;
  if (CollidableComponent* area = owner()->hit_area()) area->AutoSize();
}

bool RenderableComponent::IsPointInside(float px, float py) {
  float lx, ly;
  ToLocalSpace(px, py, &lx, &ly);
  // The left and top edges are inside, the right and bottom ones outside: width 10 with pivot 5
  // accepts -5 up to but not including 5. A zero size contains no point.
  return -pivot_x <= lx && lx < width - pivot_x && -pivot_y <= ly && ly < height - pivot_y;
}

void RenderableComponent::SetAutoPivot(bool on) {
  auto_pivot = on;
  if (!on) return;
  // Rounding down keeps the pivot on whole units, so a width of 15 gives 7. Turning the option off
  // leaves the pivot where it was.
  pivot_x = std::floor(width * 0.5f);
  pivot_y = std::floor(height * 0.5f);
}

std::string RenderableComponent::ColorText() const {
  int channels[3];
  // The factor lies slightly above 255 so that a channel read as n/255 is not cut to n - 1 by
  // float rounding. Clamping keeps each channel within 0 to 255, so none spills into its
  // neighbour's bits.
  for (int i = 0; i < 3; ++i) channels[i] = int(std::clamp(color[i], 0.0f, 1.0f) * 255.001f);
  char text[16];
  // The precision pads with zeros to six digits, so pure blue is "0000ff".
  std::snprintf(text, sizeof text, "%.6x", (channels[0] << 16) | (channels[1] << 8) | channels[2]);
  return text;
}

void RenderableComponent::BeginRenderState() const {
  Renderer& renderer = GetRenderer();
  // A pair of factors takes precedence over the blend mode, but only when both are set; with one
  // alone the mode decides.
  if (blend_src != kBlendFactorUnset && blend_dst != kBlendFactorUnset) {
    renderer.SetBlendFunc(blend_src, blend_dst);
  } else if (blending != 1) {
    renderer.SetBlendMode(blending);
  }
  if (alpha_test_function != kNoAlphaTest) {
    // The threshold is scaled from 0..1 to 0..255 and cut to a whole number, so 0.5 becomes 127.
    renderer.SetAlphaTest(alpha_test_function, int(alpha_test_value.value() * 255));
  }
}

void RenderableComponent::EndRenderState() const {
  Renderer& renderer = GetRenderer();
  // The conditions repeat those of BeginRenderState, so the blend and alpha test fields must not
  // change between the two calls, or the wrong state is restored.
  bool factors = blend_src != kBlendFactorUnset && blend_dst != kBlendFactorUnset;
  if (factors || blending != 1) {
    // Batched drawing has to go out before the state changes, otherwise it would be drawn with the
    // restored mode.
    renderer.Flush(kFlushAllLayers);
    renderer.SetBlendMode(1);
  }
  if (alpha_test_function != kNoAlphaTest) {
    renderer.Flush(kFlushAllLayers);
    renderer.SetAlphaTest(kNoAlphaTest, 0);
  }
}

float RenderableComponent::DrawAlpha() const {
  if (!mouse_highlight || !owner()) return abs_alpha;
  return abs_alpha * owner()->highlight;
}

ImageQuad RenderableComponent::PlacedQuad() const {
  Placement placement = GetPlacement();
  // Texture coordinates keep ImageQuad's defaults; a caller that needs others changes them
  // afterwards, as RectangleComponent does.
  return ImageQuad{.x = placement.x,
                   .y = placement.y,
                   .width = width,
                   .height = height,
                   .angle = placement.angle,
                   .alpha = DrawAlpha(),
                   .scale_x = placement.scale_x,
                   .scale_y = placement.scale_y,
                   .pivot_x = pivot_x,
                   .pivot_y = pivot_y};
}

}  // namespace brio
