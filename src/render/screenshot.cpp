// Screenshots: the design area of the back buffer read back into a surface and written as
// "screenshots/screen%.3d.bmp", and the 32-bit BMP writer behind it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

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
  char path[64];
  std::snprintf(path, sizeof path, "screenshots/screen%.3d.bmp", screenshot_counter_++);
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

void SaveSurfaceAsBMP(const Surface& surface, const std::string& path) {
  std::string file_path = path, extension;
  if (FindFileExtension(path, &extension)) {
    if (!EqualsIgnoringCase(extension, "bmp"))
      ReportError(kSource, __LINE__, "WARNING: SaveSurfaceAsBMP(%s) - wrong file extension!", path.c_str());
  } else {
    file_path += ".bmp";
  }
  FileSystemContainer* writable = GetStorage().GetWritableContainer();
  std::FILE* file = writable ? writable->OpenFile(file_path, true) : nullptr;
  if (!file)
    ReportError(kSource, __LINE__, "SaveSurfaceAsBMP: %s - can't open the file for writing",
                file_path.c_str());
  std::string header = BmpHeader(surface.width(), surface.height());
  size_t pixel_bytes = size_t(surface.width()) * surface.height() * 4;
  bool whole = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  if (pixel_bytes > 0) whole = whole && std::fwrite(surface.bytes(), 1, pixel_bytes, file) == pixel_bytes;
  if (!whole) {
    std::fclose(file);
    ReportError(kSource, __LINE__, "SaveSurfaceAsBMP: %s - not whole data saved", file_path.c_str());
  }
  FlushOsFile(file);
  std::fclose(file);
}

}  // namespace brio
