// DirectoryFiles: the render library's file access over real directories on disk, searched in
// the order given, with one of them as the writable location; what storage does, for tests.
#pragma once

#include <string>
#include <vector>

#include "render/render_files.h"

namespace brio::testing {

class DirectoryFiles final : public RenderFiles {
 public:
  DirectoryFiles(std::vector<std::string> directories, std::string writable);
  char* TryLoadFile(const std::string& path, int* size) override;
  char* LoadFile(const std::string& path, int* size) override;
  bool Exists(const std::string& path) override;
  int Search(const std::string& pattern, FileInfoMap* out) override;
  std::FILE* OpenWritableFile(const std::string& path) override;
  void FlushToDisk(std::FILE* file) override;

 private:
  std::vector<std::string> directories_;
  std::string writable_;
};

// '*' for any run of characters, '?' for one.
bool MatchesPattern(const std::string& pattern, const std::string& name);

}  // namespace brio::testing
