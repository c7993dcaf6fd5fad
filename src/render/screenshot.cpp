// Screenshots: the design area of the back buffer read back into a surface and written as the
// next "screenshots/screen%.3d.bmp" of the writable directory (F12), or as a PNG file of a given
// name (brio-headless), and the 32-bit BMP writer behind the first.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <stb_image_write.h>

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

// Writes `head` and then `size` bytes as the whole file `path` of the writable directory: a file
// that cannot be written whole is removed again (half a picture is no picture). Every failure is
// a warning naming `writer`.
bool WriteWritableFile(const char* writer, const std::string& path, std::string_view head,
                       const uint8_t* data, size_t size) {
  FileSystemContainer* writable = GetStorage().GetWritableContainer();
  std::FILE* file = writable ? writable->OpenFile(path, true) : nullptr;
  if (!file) {
    ReportWarning(kSource, __LINE__, "%s: %s - can't open the file for writing", writer, path.c_str());
    return false;
  }
  bool whole = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  if (size > 0) whole = whole && std::fwrite(data, 1, size, file) == size;
  whole = std::fflush(file) == 0 && whole;  // a full disk may only show when the data is flushed
  if (whole) FlushOsFile(file);
  whole = std::fclose(file) == 0 && whole;
  if (!whole) {
    writable->RemoveFile(path);
    ReportWarning(kSource, __LINE__, "%s: %s - not whole data saved", writer, path.c_str());
  }
  return whole;
}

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

// The frame's design area as B, G, R, A rows from the bottom up, opaque; false when the back end
// cannot read it back.
bool Renderer::ReadFrame(Surface* surface) {
  Flush(kFlushAllLayers);
  BackBufferRect rect = ScreenshotRect();
  surface->Create(rect.right - rect.left, rect.bottom - rect.top, true);
  if (!backend_->ReadBackBuffer(rect, surface)) return false;
  for (int y = 0; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x) surface->PixelBytes(x, y)[3] = 255;
  return true;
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
  LogMessage("TakeScreenshot: \"%s\", srcRect={%d, %d, %d, %d}, destSize={%d, %d}", path, rect.left, rect.top,
             rect.right, rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
  Surface surface;
  if (ReadFrame(&surface)) SaveSurfaceAsBMP(surface, path);
}

bool Renderer::SaveFrameAsPNG(const std::string& path) {
  Surface frame;
  if (!ReadFrame(&frame)) {
    ReportWarning(kSource, __LINE__, "SaveFrameAsPNG: %s - the frame cannot be read back", path.c_str());
    return false;
  }
  // PNG rows go from the top, in R, G, B, A.
  std::vector<uint8_t> rows(size_t(frame.width()) * frame.height() * 4);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const uint8_t* bgra = frame.PixelBytes(x, frame.height() - 1 - y);
      uint8_t* rgba = &rows[(size_t(y) * frame.width() + x) * 4];
      rgba[0] = bgra[2], rgba[1] = bgra[1], rgba[2] = bgra[0], rgba[3] = bgra[3];
    }
  }
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
  };
  stbi_write_png_to_func(append, &png, frame.width(), frame.height(), 4, rows.data(), frame.width() * 4);
  return WriteWritableFile("SaveFrameAsPNG", path, "", reinterpret_cast<const uint8_t*>(png.data()),
                           png.size());
}

bool SaveSurfaceAsBMP(const Surface& surface, const std::string& path) {
  std::string file_path = path, extension;
  if (FindFileExtension(path, &extension)) {
    if (!EqualsIgnoringCase(extension, "bmp"))
      ReportError(kSource, __LINE__, "WARNING: SaveSurfaceAsBMP(%s) - wrong file extension!", path.c_str());
  } else {
    file_path += ".bmp";
  }
  return WriteWritableFile("SaveSurfaceAsBMP", file_path, BmpHeader(surface.width(), surface.height()),
                           surface.bytes(), size_t(surface.width()) * surface.height() * 4);
}

}  // namespace brio
