// RenderFiles: the one door through which the render library reaches storage (image reads, the
// image database listing, the screenshot files), and the path helpers it needs on the way.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "storage/container.h"

namespace brio {

// The app installs an adapter over the process-wide storage (GetStorage()); tests install one
// over directories of their own. Buffers are array-new allocations owned by the caller.
class RenderFiles {
 public:
  virtual ~RenderFiles() = default;
  // The first container of the chain that holds `path`; null when none does.
  virtual char* TryLoadFile(const std::string& path, int* size) = 0;
  // The same, but a path no container holds is the storage layer's fatal "file not found".
  virtual char* LoadFile(const std::string& path, int* size) = 0;
  // Whether any container of the chain holds `path`.
  virtual bool Exists(const std::string& path) = 0;
  // Files (not directories) matching `pattern` over the whole chain, frontmost first.
  virtual int Search(const std::string& pattern, FileInfoMap* out) = 0;
  // Opens `path` for binary writing in the writable location, creating missing directories;
  // null when it cannot be opened.
  virtual std::FILE* OpenWritableFile(const std::string& path) = 0;
  // Flushes the stream, then asks the operating system to put the file's buffers on disk.
  virtual void FlushToDisk(std::FILE* file) = 0;
};

// Installs `files` (not owned); nullptr restores the default, which holds no file at all.
void SetRenderFiles(RenderFiles* files);
RenderFiles& GetRenderFiles();

// Path helpers with storage's rules: '\' becomes '/', surrounding blanks go, and extensions are
// found at the last '.' of the whole path.
namespace render_paths {
std::string NormalizePath(std::string_view path);
std::string GetPathWithoutExtension(std::string_view path);
std::string GetExtensionFromPath(std::string_view path);
}  // namespace render_paths

}  // namespace brio
