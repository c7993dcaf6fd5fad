// Surface storage and the operations that move pixels around (creation, borrowing, copies,
// sub-rectangles, alpha transfer, strided fills and rotations).
#include "render/surface.h"

#include <algorithm>
#include <cstring>

#include "render/image_loader.h"

namespace brio {

// Holds a grid of 32-bit pixels that the surface either owns in a vector or borrows from a
// caller's vector, and offers operations to fill, copy, crop and rotate it. Code that touches
// pixels goes through one pointer, so whatever changes the storage must set that pointer, the size
// and the ownership flag together. Loading decodes an image and adopts its pixels; creation,
// adoption and borrowing treat a non-positive size as a request for an empty surface. Copies and
// crops come back as separate surfaces that own their pixels.
Surface::Surface(Surface&& other) noexcept { *this = std::move(other); }

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  has_alpha_ = other.has_alpha_;
  owns_pixels_ = other.owns_pixels_;
  owned_ = std::move(other.owned_);
  // An owning surface takes its pointer from the vector it has just received, while a borrowing
  // one keeps the pointer into the shared buffer, since its own vector holds nothing.
  pixels_ = owns_pixels_ ? (owned_.empty() ? nullptr : owned_.data()) : other.pixels_;
  other.width_ = other.height_ = 0;
  other.pixels_ = nullptr;
  other.has_alpha_ = false;
  other.owns_pixels_ = true;
  other.owned_.clear();
  return *this;
}

void Surface::Create(int width, int height, bool has_alpha) {
  if (width <= 0 || height <= 0) {
    Release();
    return;
  }
  size_t count = size_t(width) * size_t(height);
  // The vector is reused when the pixel count matches, whatever the shape: going from 4x2 to 2x4
  // only clears the 8 pixels. Either branch leaves every pixel zero.
  if (!owns_pixels_ || owned_.size() != count) {
    owns_pixels_ = true;
    owned_.assign(count, 0);
  } else {
    std::fill(owned_.begin(), owned_.end(), 0u);
  }
  pixels_ = owned_.data();
  width_ = width;
  height_ = height;
  has_alpha_ = has_alpha;
}

void Surface::Release() {
  owned_.clear();
  owned_.shrink_to_fit();
  pixels_ = nullptr;
  width_ = height_ = 0;
  has_alpha_ = false;
  owns_pixels_ = true;
}

void Surface::Load(const std::string& path) {
  // Releasing first means a failed load leaves the surface empty rather than showing the old
  // picture.
  Release();
  DecodedImage image;
  if (LoadImage(path, &image)) Adopt(image.width, image.height, std::move(image.pixels), image.has_alpha);
}

// Takes the size on trust, so callers must pass width * height pixels; the alpha flag is left as
// it was.
void Surface::ReplacePixels(int width, int height, std::vector<uint32_t> pixels) {
  owned_ = std::move(pixels);
  owns_pixels_ = true;
  width_ = width;
  height_ = height;
  pixels_ = owned_.empty() ? nullptr : owned_.data();
}

void Surface::Adopt(int width, int height, std::vector<uint32_t> pixels, bool has_alpha) {
  // A pixel count that doesn't match the size empties the surface, because later row arithmetic
  // would run past the vector.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
    Release();
    return;
  }
  ReplacePixels(width, height, std::move(pixels));
  has_alpha_ = has_alpha;
}

// Makes white pixels whose fourth byte comes from the map, which must hold width * height bytes.
void Surface::CreateFromAlphaMap(int width, int height, const uint8_t* alpha) {
  Create(width, height, true);
  if (empty()) return;
  for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
    uint8_t* p = bytes() + i * 4;
    p[0] = p[1] = p[2] = 255;
    p[3] = alpha[i];
  }
}

void Surface::Borrow(int width, int height, std::vector<uint32_t>* shared) {
  Release();
  if (width <= 0 || height <= 0) return;
  size_t count = size_t(width) * size_t(height);
  // The shared vector only grows, and old contents are not cleared. It must outlive this surface,
  // and a later reallocation leaves the pointer here dangling.
  if (shared->size() < count) shared->resize(count);
  pixels_ = shared->data();
  width_ = width;
  height_ = height;
  has_alpha_ = true;
  owns_pixels_ = false;
}

// Crops or pads at the right and bottom without scaling; added pixels stay zero from Create.
std::unique_ptr<Surface> Surface::ResizedCopy(int width, int height) const {
  auto copy = std::make_unique<Surface>();
  copy->Create(width, height, has_alpha_);
  int columns = std::min(width, width_), rows = std::min(height, height_);
  for (int y = 0; y < rows && columns > 0; ++y)
    std::memcpy(copy->PixelBytes(0, y), PixelBytes(0, y), size_t(columns) * 4);
  return copy;
}

std::unique_ptr<Surface> Surface::SubSurface(const PixelRect& rect) const {
  int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  // The sum is done in 64 bits so a huge rectangle can't overflow. With x = -2 and width 5 on a
  // 10-wide surface, columns 0 to 2 remain.
  int right = int(std::min<int64_t>(int64_t(rect.x) + rect.width, width_));
  int bottom = int(std::min<int64_t>(int64_t(rect.y) + rect.height, height_));
  if (right <= left || bottom <= top) return nullptr;
  auto part = std::make_unique<Surface>();
  part->Create(right - left, bottom - top, has_alpha_);
  for (int y = top; y < bottom; ++y)
    std::memcpy(part->PixelBytes(0, y - top), PixelBytes(left, y), size_t(right - left) * 4);
  return part;
}

// Byte 2 of the other surface's pixels becomes byte 3 here, over the overlapping area only.
bool Surface::CopyAlphaFrom(const Surface& other) {
  int columns = std::min(width_, other.width_), rows = std::min(height_, other.height_);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) PixelBytes(x, y)[3] = other.PixelBytes(x, y)[2];
  return true;
}

void Surface::FillFromRows(const uint8_t* source, int row_stride, int bytes_per_pixel) {
  // At most four bytes fit a pixel; with three per source pixel, the fourth byte keeps its value.
  int copied = std::clamp(bytes_per_pixel, 0, 4);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = source + size_t(y) * row_stride;
    for (int x = 0; x < width_; ++x) std::memcpy(PixelBytes(x, y), row + size_t(x) * bytes_per_pixel, copied);
  }
}

void Surface::RotateClockwise() {
  // Rotation needs a second buffer, so a borrowing surface ends up owning the result and the
  // shared pixels stay unchanged. In a 3x2 surface, (0, 0) goes to (1, 0), index 1.
  std::vector<uint32_t> rotated(size_t(width_) * height_);
  // The new surface is height_ wide: source (x, y) lands at (height_ − 1 − y, x).
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      rotated[size_t(x) * height_ + (height_ - 1 - y)] = pixels_[size_t(y) * width_ + x];
  bool alpha = has_alpha_;
  ReplacePixels(height_, width_, std::move(rotated));
  has_alpha_ = alpha;
}

void Surface::RotateCounterClockwise() {
  // For the same 3x2 surface, (0, 0) goes to (0, 2), index 4 of the 2-wide result.
  std::vector<uint32_t> rotated(size_t(width_) * height_);
  // Source (x, y) lands at (y, width_ − 1 − x) of the height_-wide result.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      rotated[size_t(width_ - 1 - x) * height_ + y] = pixels_[size_t(y) * width_ + x];
  bool alpha = has_alpha_;
  ReplacePixels(height_, width_, std::move(rotated));
  has_alpha_ = alpha;
}

}  // namespace brio
