// Surface painting: rectangles, tints, gradients, compositing one surface over another, the
// directional smear of text shadows and glows, anti-aliased lines and stroked glyph contours.
#include <algorithm>
#include <cmath>

#include "render/surface.h"

namespace brio {
namespace {

// Turns 0xAARRGGBB into the R, G, B, A byte order of a pixel, so 0x80FF4000 becomes 255, 64, 0,
// 128.
void UnpackColour(uint32_t colour, uint8_t rgba[4]) {
  rgba[0] = uint8_t(colour >> 16);
  rgba[1] = uint8_t(colour >> 8);
  rgba[2] = uint8_t(colour);
  rgba[3] = uint8_t(colour >> 24);
}

// Scaling by a little more than 255 keeps a byte that was divided by 255 from truncating to one
// less on the way back; 1.0 still gives 255.
uint8_t ToByte(float c) {
  if (!(c > 0)) return 0;  // also NaN
  return uint8_t(std::min(c, 1.0f) * 255.001f);
}

}  // namespace

// Overwrites all four bytes, alpha included, without blending. The right and bottom edges are
// summed in 64 bits, so a huge width cannot overflow; x = -5 with width 20 fills columns 0 to 14.
void Surface::FillRect(int x, int y, int width, int height, uint32_t colour) {
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = int(std::min<int64_t>(int64_t(x) + width, width_));
  int bottom = int(std::min<int64_t>(int64_t(y) + height, height_));
  uint8_t rgba[4];
  UnpackColour(colour, rgba);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) std::copy(rgba, rgba + 4, PixelBytes(column, row));
}

void Surface::Tint(uint32_t colour) { Gradient(colour, colour); }

void Surface::Gradient(uint32_t top_colour, uint32_t bottom_colour) {
  uint8_t top[4], bottom[4];
  UnpackColour(top_colour, top);
  UnpackColour(bottom_colour, bottom);
  for (int y = 0; y < height_; ++y) {
    // Dividing by the height means the bottom colour is approached but not reached: over 4 rows, 0
    // to 200 gives 0, 50, 100, 150.
    float t = float(y) / float(height_);
    uint8_t row[3];
    for (int c = 0; c < 3; ++c) row[c] = uint8_t(top[c] + (bottom[c] - top[c]) * t);
    // Copies three bytes only, so each pixel keeps its own alpha and the alpha of the colours is
    // ignored.
    for (int x = 0; x < width_; ++x) std::copy(row, row + 3, PixelBytes(x, y));
  }
}

// Composites with alpha not multiplied into the colours, hence the division by the resulting
// alpha. White at opacity 0.5 over a fully transparent pixel stays 255 in colour and gets alpha
// 127. The caller must have checked that (x, y) lies inside the surface.
void Surface::BlendPixel(int x, int y, const uint8_t rgba[4], float opacity) {
  uint8_t* d = PixelBytes(x, y);
  float source_alpha = rgba[3] / 255.0f * opacity;
  float dest_alpha = d[3] / 255.0f;
  float out_alpha = source_alpha + dest_alpha * (1 - source_alpha);
  for (int c = 0; c < 3; ++c) {
    float mixed =
        out_alpha > 0
            ? (rgba[c] / 255.0f * source_alpha + d[c] / 255.0f * dest_alpha * (1 - source_alpha)) / out_alpha
            : 0.0f;
    d[c] = ToByte(mixed);
  }
  d[3] = ToByte(out_alpha);
}

void Surface::BlendOver(const Surface& source, int x, int y, float opacity) {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  // The bounds are in source coordinates: x = -3 skips the source's first three columns, and x = 8
  // on a surface 10 wide stops after two.
  int left = std::max(0, -x), top = std::max(0, -y);
  int right = std::min(source.width_, width_ - x), bottom = std::min(source.height_, height_ - y);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column)
      BlendPixel(x + column, y + row, source.PixelBytes(column, row), opacity);
}

// Lays 2 * count + 1 shifted copies over each other, the unshifted one weighing most. The weights
// add up to `opacity`: a count of 1 gives 0.25, 0.5 and 0.25 of it. The copies gather in a scratch
// surface because every one of them must read the unchanged pixels.
void Surface::Smear(int dx, int dy, int count, float opacity) {
  if (empty() || count < 0) return;
  Surface scratch;
  scratch.Create(width_, height_, true);
  for (int i = -count; i <= count; ++i) {
    float weight = (1.0f - float(std::abs(i)) / float(count + 1)) / float(count + 1) * opacity;
    scratch.BlendOver(*this, i * dx, i * dy, weight);
  }
  // Copying back, rather than moving the scratch surface in, keeps the present buffer in use,
  // which may be a borrowed one.
  std::copy(scratch.pixels_, scratch.pixels_ + size_t(width_) * height_, pixels_);
  has_alpha_ = true;
}

void Surface::DrawLine(float x0, float y0, float x1, float y1, uint32_t colour) {
  // Xiaolin Wu: step along the major axis, splitting each step's coverage between the two pixels
  // that straddle the line.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  uint8_t rgba[4];
  UnpackColour(colour, rgba);
  // Undoes the axis swap made for steep lines and drops pixels outside the surface, which
  // BlendPixel does not check.
  auto plot = [&](int x, int y, float coverage, bool steep) {
    if (steep) std::swap(x, y);
    if (x >= 0 && y >= 0 && x < width_ && y < height_ && coverage > 0) BlendPixel(x, y, rgba, coverage);
  };
  bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // After the swap the x values are equal only when both ends coincide; the fixed slope then
  // avoids 0 / 0.
  float gradient = (x1 - x0) == 0 ? 1.0f : (y1 - y0) / (x1 - x0);
  // Clip the walk to the surface so a far-away line costs nothing.
  float limit = float(steep ? height_ : width_);
  // Steps at -1 and at the limit fall outside and are dropped by `plot`. Clamping before the cast
  // also keeps far coordinates within int range.
  int start = int(std::clamp(std::round(x0), -1.0f, limit));
  int end = int(std::clamp(std::round(x1), -1.0f, limit));
  for (int x = start; x <= end; ++x) {
    float y = y0 + gradient * (float(x) - x0);
    // Such a y is far off the surface or not a number, and converting it to int could be
    // undefined.
    if (!(std::fabs(y) < 1e7f)) continue;
    float base = std::floor(y);
    float fraction = y - base;
    // A line at y = 3.25 gives pixel 3 a coverage of 0.75 and pixel 4 the other 0.25.
    plot(x, int(base), 1.0f - fraction, steep);
    plot(x, int(base) + 1, fraction, steep);
  }
}

// The index wraps round, so the last point joins the first; a contour of one point becomes a
// segment of no length, drawn as a round dot.
void Surface::StrokeContours(const std::vector<SurfaceContour>& contours, float thickness) {
  if (empty() || !(thickness > 0)) return;
  for (const SurfaceContour& contour : contours)
    for (size_t i = 0; i < contour.size(); ++i)
      StrokeSegment(contour[i], contour[(i + 1) % contour.size()], thickness * 0.5f);
  has_alpha_ = true;
}

void Surface::StrokeSegment(SurfacePoint a, SurfacePoint b, float half_width) {
  // Coverage of a pixel falls from 1 to 0 over the pixel's width around the stroke's edge,
  // measured from the pixel centre to the nearest point of the segment.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  // Coverage ends half a pixel beyond the stroke's edge, so one extra pixel on each side takes in
  // every pixel it can touch.
  float reach = half_width + 1.0f;
  int left = int(std::clamp(std::floor(std::min(a.x, b.x) - reach), 0.0f, float(width_)));
  int right = int(std::clamp(std::ceil(std::max(a.x, b.x) + reach), 0.0f, float(width_)));
  int top = int(std::clamp(std::floor(std::min(a.y, b.y) - reach), 0.0f, float(height_)));
  int bottom = int(std::clamp(std::ceil(std::max(a.y, b.y) + reach), 0.0f, float(height_)));
  float dx = b.x - a.x, dy = b.y - a.y, length_squared = dx * dx + dy * dy;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      float px = float(x) + 0.5f - a.x, py = float(y) + 0.5f - a.y;
      // Clamping t to the segment's ends gives the stroke round caps.
      float t = length_squared > 0 ? std::clamp((px * dx + py * dy) / length_squared, 0.0f, 1.0f) : 0.0f;
      float distance = std::hypot(px - t * dx, py - t * dy);
      float coverage = std::clamp(half_width + 0.5f - distance, 0.0f, 1.0f);
      uint8_t* p = PixelBytes(x, y);
      // Every pixel of the bounding box turns white, even where coverage is 0; the alpha alone
      // carries the shape.
      p[0] = p[1] = p[2] = 255;
      p[3] = std::max(p[3], ToByte(coverage));
    }
  }
}

}  // namespace brio
