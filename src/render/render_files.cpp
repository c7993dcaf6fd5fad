// The installed RenderFiles (an empty default until the app or a test sets one) and the path
// helpers of the render library.
#include "render/render_files.h"

#include "base/report.h"

namespace brio {
namespace {

// Behaves like an empty storage chain.
class NoFiles final : public RenderFiles {
 public:
  char* TryLoadFile(const std::string&, int*) override { return nullptr; }
  char* LoadFile(const std::string& path, int*) override {
    ReportError("storage", __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
  }
  bool Exists(const std::string&) override { return false; }
  int Search(const std::string&, FileInfoMap*) override { return 0; }
  std::FILE* OpenWritableFile(const std::string&) override { return nullptr; }
  void FlushToDisk(std::FILE* file) override { std::fflush(file); }
};

NoFiles g_no_files;
RenderFiles* g_files = nullptr;

}  // namespace

void SetRenderFiles(RenderFiles* files) { g_files = files; }

RenderFiles& GetRenderFiles() { return g_files ? *g_files : g_no_files; }

namespace render_paths {

std::string NormalizePath(std::string_view path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  size_t first = text.find_first_not_of(" \n\t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \n\t/");
  if (last == std::string::npos || last < first) return {};
  return text.substr(first, last - first + 1);
}

std::string GetPathWithoutExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string GetExtensionFromPath(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

}  // namespace render_paths
}  // namespace brio
