// DirectoryFiles over std::filesystem and stdio: reads walk the directories in order, writes go
// to the writable one.
#include "directory_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/report.h"

namespace brio::testing {

namespace fs = std::filesystem;

// Serves reads by trying each directory in the order given, so a file in an earlier directory
// hides one of the same path in a later one. Writes go only under `writable_`, and what is written
// there can be read back only if that directory is also in the list. LoadFile adds an error report
// to TryLoadFile, and Search filters names through MatchesPattern.
DirectoryFiles::DirectoryFiles(std::vector<std::string> directories, std::string writable)
    : directories_(std::move(directories)), writable_(std::move(writable)) {}

// The caller owns the new[] buffer, which has no terminating zero. An empty file gives a non-null
// buffer and size 0; null means that no directory has the file, and `size` is then left untouched.
char* DirectoryFiles::TryLoadFile(const std::string& path, int* size) {
  for (const std::string& directory : directories_) {
    fs::path full = fs::path(directory) / path;
    std::error_code error;
    if (!fs::is_regular_file(full, error)) continue;
    std::ifstream in(full, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char* buffer = new char[content.size()];
    std::copy(content.begin(), content.end(), buffer);
    if (size) *size = int(content.size());
    return buffer;
  }
  return nullptr;
}

char* DirectoryFiles::LoadFile(const std::string& path, int* size) {
  char* data = TryLoadFile(path, size);
  if (!data) ReportError("storage", __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
  return data;
}

bool DirectoryFiles::Exists(const std::string& path) {
  std::error_code error;
  for (const std::string& directory : directories_)
    if (fs::exists(fs::path(directory) / path, error)) return true;
  return false;
}

int DirectoryFiles::Search(const std::string& pattern, FileInfoMap* out) {
  fs::path relative(pattern);
  int inserted = 0;
  for (const std::string& directory : directories_) {
    std::error_code error;
    fs::path folder = fs::path(directory) / relative.parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !MatchesPattern(relative.filename().string(), name)) continue;
      // Keys are bare file names, and emplace keeps the first, so duplicates in later directories
      // are neither stored nor counted.
      if (out->emplace(name, FileInfo{int32_t(entry.file_size()), 0}).second) ++inserted;
    }
  }
  return inserted;
}

std::FILE* DirectoryFiles::OpenWritableFile(const std::string& path) {
  fs::path full = fs::path(writable_) / path;
  std::error_code error;
  fs::create_directories(full.parent_path(), error);
  return std::fopen(full.c_str(), "wb");
}

void DirectoryFiles::FlushToDisk(std::FILE* file) { std::fflush(file); }

bool MatchesPattern(const std::string& pattern, const std::string& name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star takes 0 characters, then 1, up to the whole name: "*.png" matches "a.png" once one
    // character is skipped.
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (MatchesPattern(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty() || (pattern[0] != '?' && pattern[0] != name[0])) return false;
  return MatchesPattern(pattern.substr(1), name.substr(1));
}

}  // namespace brio::testing
