// Surface: an in-memory rectangle of 32-bit pixels (bytes R, G, B, A; screenshots hold B, G, R, A)
// with the pixel operations the texture manager, the screenshot writer and the glyph cache use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brio {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct SurfacePoint {
  float x = 0, y = 0;  // pixels; (0, 0) is the top-left corner of the top-left pixel
};
using SurfaceContour = std::vector<SurfacePoint>;  // a closed polyline

class Surface {
 public:
  Surface() = default;
  Surface(const Surface&) = delete;  // copying is explicit: ResizedCopy, SubSurface
  Surface& operator=(const Surface&) = delete;
  Surface(Surface&&) noexcept;
  Surface& operator=(Surface&&) noexcept;
  ~Surface() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_ == nullptr; }
  bool has_alpha() const { return has_alpha_; }
  void set_has_alpha(bool has_alpha) { has_alpha_ = has_alpha; }
  bool owns_pixels() const { return owns_pixels_; }
  uint32_t* pixels() { return pixels_; }
  const uint32_t* pixels() const { return pixels_; }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels_); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_); }
  uint8_t* PixelBytes(int x, int y) { return bytes() + (size_t(y) * width_ + x) * 4; }
  const uint8_t* PixelBytes(int x, int y) const { return bytes() + (size_t(y) * width_ + x) * 4; }

  // Allocates width × height zeroed pixels, reusing the buffer when the size is unchanged. A size
  // that is not positive leaves the surface empty.
  void Create(int width, int height, bool has_alpha);
  void Release();
  // Release, then the image file at `path` through storage; empty when it cannot be loaded.
  void Load(const std::string& path);
  // Takes over decoded pixels (width × height, bytes R, G, B, A).
  void Adopt(int width, int height, std::vector<uint32_t> pixels, bool has_alpha);
  // Each pixel (255, 255, 255, alpha byte).
  void CreateFromAlphaMap(int width, int height, const uint8_t* alpha);
  // Uses `shared` (grown to width × height pixels when smaller) instead of pixels of its own.
  void Borrow(int width, int height, std::vector<uint32_t>* shared);

  std::unique_ptr<Surface> ResizedCopy(int width, int height) const;
  // The rectangle clamped to this surface; null when nothing of it lies inside.
  std::unique_ptr<Surface> SubSurface(const PixelRect& rect) const;
  // Alpha byte of each pixel = byte 2 of the other's pixel (blue, or the grey level), over the
  // overlapping area.
  bool CopyAlphaFrom(const Surface& other);
  // Fills every pixel row by row; `bytes_per_pixel` bytes are copied, the rest kept.
  void FillFromRows(const uint8_t* source, int row_stride, int bytes_per_pixel);
  void RotateClockwise();
  void RotateCounterClockwise();

  // Colours below are 0xAARRGGBB.
  void FillRect(int x, int y, int width, int height, uint32_t colour);
  void Tint(uint32_t colour);
  void Gradient(uint32_t top_colour, uint32_t bottom_colour);
  void BlendOver(const Surface& source, int x, int y, float opacity);
  void Smear(int dx, int dy, int count, float opacity);
  void DrawLine(float x0, float y0, float x1, float y1, uint32_t colour);
  // The outline of each closed contour, `thickness` pixels wide and anti-aliased, as white with
  // the coverage as alpha (the strongest coverage wins where strokes meet).
  void StrokeContours(const std::vector<SurfaceContour>& contours, float thickness);

 private:
  void ReplacePixels(int width, int height, std::vector<uint32_t> pixels);
  void BlendPixel(int x, int y, const uint8_t rgba[4], float opacity);
  void StrokeSegment(SurfacePoint a, SurfacePoint b, float half_width);

  int width_ = 0;
  int height_ = 0;
  uint32_t* pixels_ = nullptr;
  bool has_alpha_ = false;
  bool owns_pixels_ = true;
  std::vector<uint32_t> owned_;
};

}  // namespace brio
