// AnimatedGridComponent: grid construction, the bend, water and skew deformations, and drawing
// as one indexed triangle list.
#include "scene/animated_grid_component.h"

#include <cmath>
#include <cstring>

#include "render/renderer.h"

namespace brio {
namespace {

// Draws an image as a grid of triangles and moves its vertices over time. Rebuild lays out the
// resting grid and its indices, Update copies the rest positions and bends, ripples or skews the
// copy, and Render places that copy on the screen and draws it. The three vertex arrays have the
// same length and order, row by row, which the indices rely on. Empty arrays mean there is nothing
// to draw, so a change of image or cell counts needs a Rebuild.
constexpr float kPi = 3.1415927f;
constexpr float kDegreesToRadians = 0.017453292f;
// 16-bit indices reach this many vertices.
constexpr int kMaxGridVertices = 65536;

// Read both ways: name to effect in SetEffect and effect to name in EffectName.
struct NamedEffect {
  const char* name;
  GridEffect effect;
};

// clang-format off
constexpr NamedEffect kEffectNames[] = {
    {"none", GridEffect::kNone},         {"bend", GridEffect::kBend},
    {"water", GridEffect::kWater},       {"skewl", GridEffect::kSkewLeft},
    {"skewt", GridEffect::kSkewTop},     {"skewr", GridEffect::kSkewRight},
    {"skewb", GridEffect::kSkewBottom},
};
// clang-format on

bool IsSkew(GridEffect effect) { return effect >= GridEffect::kSkewLeft; }

}  // namespace

int CellCountFromNumber(float value) {
  // NaN fails the test and gives 0. A count at the upper limit is accepted here, but Rebuild then
  // builds no grid.
  if (!(value >= 0)) return 0;
  return value >= float(kMaxGridVertices) ? kMaxGridVertices : int(value);
}

void AnimatedGridComponent::SetBitmap(const std::string& name) {
  BitmapComponent::SetBitmap(name);
  Rebuild();
}

void AnimatedGridComponent::SetRows(int count) {
  rows = count;
  Rebuild();
}

void AnimatedGridComponent::SetColumns(int count) {
  columns = count;
  Rebuild();
}

void AnimatedGridComponent::SetEffect(const char* name) {
  if (!name) {
    range = 5;
    speed = 3;
    effect = GridEffect::kBend;
  } else {
    for (const NamedEffect& entry : kEffectNames) {
      // The "none" entry serves EffectName only; as an argument it keeps the effect, like an
      // unknown name.
      if (entry.effect == GridEffect::kNone || std::strcmp(name, entry.name) != 0) continue;
      effect = entry.effect;
      // With one cell the grid is just its four corners, so moving two of them moves a whole edge.
      if (IsSkew(effect)) rows = columns = 1;
    }
  }
  // Two zeros mean "not saved yet" to Skew.
  skew_saved_a = skew_saved_b = 0;
  Rebuild();
}

const char* AnimatedGridComponent::EffectName() const {
  for (const NamedEffect& entry : kEffectNames) {
    if (entry.effect == effect) return entry.name;
  }
  return "none";
}

void AnimatedGridComponent::Rebuild() {
  base_.clear();
  rest_.clear();
  draw_.clear();
  indices_.clear();
  if (!image() || !IsDrawable(*image().get())) return;
  // The product is taken in 64 bits because two counts at their limit would overflow an int. 255 ×
  // 255 cells just fit, with 65536 vertices.
  if (rows < 1 || columns < 1 || int64_t(rows + 1) * (columns + 1) > kMaxGridVertices) return;
  const Image& picture = *image().get();
  const Texture& texture = *picture.texture;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // The cell's top left vertex. With 1 column, row 1 has g = 2 and the triangles 2, 3, 5 and
      // 2, 5, 4.
      int g = (columns + 1) * i + j;
      for (int index : {g, g + 1, g + columns + 2, g, g + columns + 2, g + columns + 1}) {
        indices_.push_back(uint16_t(index));
      }
    }
  }
  float u0 = float(picture.left) / float(texture.width), u1 = float(picture.right) / float(texture.width);
  float v0 = float(picture.top) / float(texture.height), v1 = float(picture.bottom) / float(texture.height);
  float step_x = width / float(columns), step_y = height / float(rows);
  // Positions are relative to the pivot, so Render can scale and turn them about the origin.
  float py = -pivot_y;
  for (int i = 0; i <= rows; ++i, py += step_y) {
    float px = -pivot_x;
    for (int j = 0; j <= columns; ++j, px += step_x) {
      base_.push_back({.x = px,
                       .y = py,
                       .u = u0 + (u1 - u0) * float(j) / float(columns),
                       .v = v0 + (v1 - v0) * float(i) / float(rows)});
    }
  }
  rest_ = base_;
  draw_ = base_;
  time = 0;
}

void AnimatedGridComponent::Update(float dt) {
  if (!image() || rest_.empty()) return;
  // Starting from rest each time keeps the deformations from adding up.
  base_ = rest_;
  switch (effect) {
    case GridEffect::kBend:
      Bend();
      break;
    case GridEffect::kWater:
      Water();
      break;
    case GridEffect::kNone:
      break;
    default:
      Skew();
      break;
  }
  time += dt;
}

void AnimatedGridComponent::Bend() {
  time = std::fmod(time, speed);
  float a = std::sin(time * 2 * kPi / speed) * range * kDegreesToRadians;
  for (int i = 0; i <= rows; ++i) {
    // The top row takes the full angle and the bottom row none: with 3 rows the shares are 1, 2/3,
    // 1/3 and 0.
    float turn = (1 - float(i) / float(rows)) * a;
    float c = std::cos(turn), s = std::sin(turn);
    for (int j = 0; j <= columns; ++j) {
      Vertex& v = base_[i * (columns + 1) + j];
      float dx = v.x - bend_pivot_x, dy = v.y - bend_pivot_y;
      v.x = c * dx - s * dy + bend_pivot_x;
      v.y = s * dx + c * dy + bend_pivot_y;
    }
  }
}

void AnimatedGridComponent::Water() {
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      Vertex& v = base_[i * (columns + 1) + j];
      // Row 0 stays still and the sway grows downwards: row 3 moves up to 2 pixels in x and 2.4 in
      // y.
      v.x += std::cos(time * 4 + float(i + j) * 2) * 4 * float(i) / 6;
      v.y += std::sin(time * 4 + float(i + j)) * 4 * float(i) / 5;
    }
  }
}

void AnimatedGridComponent::SkewedCorners(int* first, int* second, bool* moves_y) const {
  int top_left = 0, top_right = columns, bottom_left = rows * (columns + 1),
      bottom_right = bottom_left + columns;
  switch (effect) {
    case GridEffect::kSkewLeft:
      *first = top_left, *second = bottom_left, *moves_y = true;
      break;
    case GridEffect::kSkewTop:
      *first = top_left, *second = top_right, *moves_y = false;
      break;
    case GridEffect::kSkewRight:
      *first = top_right, *second = bottom_right, *moves_y = true;
      break;
    default:
      *first = bottom_left, *second = bottom_right, *moves_y = false;
      break;
  }
}

void AnimatedGridComponent::Skew() {
  int first, second;
  bool moves_y;
  SkewedCorners(&first, &second, &moves_y);
  float& a = moves_y ? base_[first].y : base_[first].x;
  float& b = moves_y ? base_[second].y : base_[second].x;
  if (skew_saved_a == 0 && skew_saved_b == 0) {
    skew_saved_a = a;
    skew_saved_b = b;
  }
  // Corners at -50 and 50 with range 5 give d = 5, so both slide together between -5 and +5 from
  // rest.
  float d = std::fabs(skew_saved_a - skew_saved_b) * range / 100;
  // Runs smoothly from 0 to 1 and back; with speed 5 it reaches 1 after half a second.
  float g = 0.5f - std::cos(time / (speed / 10) * kPi) * 0.5f;
  a = skew_saved_a - d + 2 * d * g;
  b = skew_saved_b - d + 2 * d * g;
}

void AnimatedGridComponent::Render() {
  if (!image() || base_.empty()) return;
  Placement place = GetPlacement();
  double theta = -(place.angle * kDegreesToRadians);
  float s = float(std::sin(theta)), c = float(std::cos(theta));
  uint32_t colour = PackColour(color, DrawAlpha());
  for (size_t k = 0; k < base_.size(); ++k) {
    float ax = base_[k].x * place.scale_x, ay = base_[k].y * place.scale_y;
    draw_[k] = base_[k];
    // With theta negated, this turns by +angle: at 90 degrees a point to the right of the pivot
    // goes below it.
    draw_[k].x = place.x + (ay * s + ax * c);
    draw_[k].y = place.y + (-s * ax + ay * c);
    draw_[k].colour = colour;
  }
  Renderer& renderer = GetRenderer();
  renderer.Flush(kFlushAllLayers);
  BeginRenderState();
  renderer.DrawPrimitives(draw_.data(), int(draw_.size()), indices_.data(), int(indices_.size()),
                          image()->texture, kAddressClamp);
  EndRenderState();
}

}  // namespace brio
