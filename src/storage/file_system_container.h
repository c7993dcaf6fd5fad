// FileSystemContainer: a directory on disk as a storage container, and the only kind of
// container the engine writes to (saves, log, screenshots, console history).
#pragma once

#include <cstdio>
#include <string>

#include "storage/container.h"

namespace brio {

// Every relative path is appended to the root as it is (no normalising, case kept), so the
// operating system's own rules apply. No operation consults the chain, and no file stays open
// between calls, which makes concurrent reads safe.
// How Save writes. The log appends as text (all false); a script's save overwrites in binary.
struct SaveOptions {
  bool overwrite = true;  // false: append
  bool binary = true;     // false: text mode
  bool scramble = false;
  bool flush = false;  // out to the disk before Save returns
};

class FileSystemContainer final : public StorageContainer {
 public:
  // With `create`, missing directories along `path` are made first. False (logged) when `path`
  // is absent or not a directory.
  bool Init(const std::string& path, bool create);
  const std::string& GetRootPath() const { return root_; }

  bool GetFileInfo(const std::string& path, FileInfo* out) override;
  int List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) override;
  // Null when the path is absent or names a directory; scrambled files come back unscrambled.
  char* LoadFile(const std::string& path, int* size) override;
  bool IsFileSystem() const override { return true; }
  bool Query(const std::string& path, FileDescription* out) override;

  // Creates the parent directories first; I/O failures are fatal.
  void Save(const std::string& path, const char* data, int length, SaveOptions options);
  // Replaces the whole file at `path` (parents made first) so that it holds either its old bytes
  // or all of the new ones, whatever happens meanwhile: the new bytes go to a temporary file
  // beside it (the name followed by kSavingSuffix), which is flushed to disk and then renamed over
  // the old file. A failure removes the temporary file, leaves the old file as it was, and is fatal.
  void SaveAtomically(const std::string& path, const char* data, int length, bool scramble);
  static constexpr const char* kSavingSuffix = ".saving";

  // The caller owns and closes the handle; null when it cannot be opened (or, for reading, is absent).
  std::FILE* OpenFile(const std::string& path, bool for_writing);
  // False for "" and for a directory that already exists.
  bool CreateDirectory(const std::string& path);
  bool RemoveDirectory(const std::string& path, bool recursive);
  bool RemoveFile(const std::string& path);
  int RemoveFiles(const std::string& pattern);  // how many were removed
  bool Rename(const std::string& old_path, const std::string& new_path);

 private:
  std::string root_;  // absolute directory path followed by one '/'
};

}  // namespace brio
