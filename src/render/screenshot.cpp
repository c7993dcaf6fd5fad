// Screenshots: the design area of the back buffer read back into a surface and written as the
// next "screenshots/screen%.3d.bmp" of the writable directory, and the 32-bit BMP writer behind it.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/report.h"
#include "base/report_sources.h"
#include "platform/file_system.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kRender;
constexpr uint32_t kBmpHeaderSize = 54;

// The text after the last '.' of the file name (not crossing '/' or '\'); none when no '.'.
bool FindFileExtension(const std::string& path, std::string* extension) {
  size_t dot = path.find_last_of("./\\");
  if (dot == std::string::npos || path[dot] != '.') return false;
  *extension = path.substr(dot + 1);
  return true;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
  return std::equal(text.begin(), text.end(), word, word + std::char_traits<char>::length(word),
                    [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
}

void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(char((value >> (8 * i)) & 0xFF));
}

std::string BmpHeader(int width, int height) {
  uint32_t image_size = uint32_t(width) * uint32_t(height) * 4;
  std::string header = "BM";
  PutLittleEndian(&header, image_size + kBmpHeaderSize, 4);
  PutLittleEndian(&header, 0, 2);
  PutLittleEndian(&header, 0, 2);
  PutLittleEndian(&header, kBmpHeaderSize, 4);
  PutLittleEndian(&header, 40, 4);
  PutLittleEndian(&header, uint32_t(width), 4);
  PutLittleEndian(&header, uint32_t(height), 4);  // positive: rows are bottom-up
  PutLittleEndian(&header, 1, 2);
  PutLittleEndian(&header, 32, 2);
  PutLittleEndian(&header, 0, 4);
  PutLittleEndian(&header, image_size, 4);
  for (int i = 0; i < 4; ++i) PutLittleEndian(&header, 0, 4);
  return header;
}

int RoundToPixel(float value) { return int(value + 0.5f); }

// One more than the highest number of a "screen<digits>.bmp" in the writable directory's
// screenshots/, so that a new run never overwrites the pictures of the last one; 0 when none.
int NextScreenshotNumber(FileSystemContainer& writable) {
  FileInfoMap taken;
  writable.List("screenshots/screen*.bmp", &taken, {.dirs = false});
  int next = 0;
  for (const auto& [name, info] : taken) {
    std::string_view digits = std::string_view(name).substr(6, name.size() - 10);  // "screen", ".bmp"
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && number >= 0 &&
        number < INT_MAX)
      next = std::max(next, number + 1);
  }
  return next;
}

}  // namespace

BackBufferRect Renderer::ScreenshotRect() const {
  const ScreenGeometry& g = geometry_;
  float width = float(g.design_width) * g.scale_x, height = float(g.design_height) * g.scale_y;
  return BackBufferRect{
      RoundToPixel(std::min(0.0f, width) + g.offset_x), RoundToPixel(std::min(0.0f, height) + g.offset_y),
      RoundToPixel(std::max(0.0f, width) + g.offset_x), RoundToPixel(std::max(0.0f, height) + g.offset_y)};
}

void Renderer::TakeScreenshot() {
  Flush(kFlushAllLayers);
  // A player's key must never end the game: what keeps a screenshot from being written is a
  // warning, and the game goes on.
  FileSystemContainer* writable = GetStorage().GetWritableContainer();
  if (!writable) {
    ReportWarning(kSource, __LINE__, "TakeScreenshot: there is no writable directory to save screenshots in");
    return;
  }
  char path[64];
  std::snprintf(path, sizeof path, "screenshots/screen%.3d.bmp", NextScreenshotNumber(*writable));
  BackBufferRect rect = ScreenshotRect();
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  LogMessage("TakeScreenshot: \"%s\", srcRect={%d, %d, %d, %d}, destSize={%d, %d}", path, rect.left, rect.top,
             rect.right, rect.bottom, width, height);
  Surface surface;
  surface.Create(width, height, true);
  if (!backend_->ReadBackBuffer(rect, &surface)) return;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) surface.PixelBytes(x, y)[3] = 255;
  SaveSurfaceAsBMP(surface, path);
}

bool SaveSurfaceAsBMP(const Surface& surface, const std::string& path) {
  std::string file_path = path, extension;
  if (FindFileExtension(path, &extension)) {
    if (!EqualsIgnoringCase(extension, "bmp"))
      ReportError(kSource, __LINE__, "WARNING: SaveSurfaceAsBMP(%s) - wrong file extension!", path.c_str());
  } else {
    file_path += ".bmp";
  }
  FileSystemContainer* writable = GetStorage().GetWritableContainer();
  std::FILE* file = writable ? writable->OpenFile(file_path, true) : nullptr;
  if (!file) {
    ReportWarning(kSource, __LINE__, "SaveSurfaceAsBMP: %s - can't open the file for writing",
                  file_path.c_str());
    return false;
  }
  std::string header = BmpHeader(surface.width(), surface.height());
  size_t pixel_bytes = size_t(surface.width()) * surface.height() * 4;
  bool whole = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  if (pixel_bytes > 0) whole = whole && std::fwrite(surface.bytes(), 1, pixel_bytes, file) == pixel_bytes;
  whole = std::fflush(file) == 0 && whole;  // a full disk may only show when the data is flushed
  if (whole) FlushOsFile(file);
  whole = std::fclose(file) == 0 && whole;
  if (!whole) {
    writable->RemoveFile(file_path);  // half a picture is no picture
    ReportWarning(kSource, __LINE__, "SaveSurfaceAsBMP: %s - not whole data saved", file_path.c_str());
  }
  return whole;
}

}  // namespace brio
