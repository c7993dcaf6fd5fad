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

  // Whether `path` stays under the root where the system really takes it, links followed (the
  // root resolved the same way, so a root that is itself a link to elsewhere works). Deleting and
  // renaming act on the last component itself, a link included: for them only the way to it counts.
  enum class Reach { kThroughLastComponent, kUpToLastComponent };
  bool Contains(const std::string& path, Reach reach) const;

  bool GetFileInfo(const std::string& path, FileInfo* out) override;
  int List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) override;
  // Null when the path is absent or names no regular file (a directory, a pipe, a device);
  // scrambled files come back unscrambled. A file of kMaxLoadSize bytes or more is fatal.
  char* LoadFile(const std::string& path, int* size) override;
  static constexpr int64_t kMaxLoadSize = 0x7FFFFFFF;
  bool IsFileSystem() const override { return true; }
  bool Query(const std::string& path, FileDescription* out) override;

  // Creates the parent directories first; I/O failures are fatal.
  void Save(const std::string& path, const char* data, int length, SaveOptions options);
  // Replaces the whole file at `path` (parents made first) so that it holds either its old bytes
  // or all of the new ones, whatever happens meanwhile: the new bytes go to a temporary file
  // beside it (the name followed by kSavingSuffix, or a fresh name when anything has that one),
  // made new so that no planted file or link is written through, flushed to disk and then renamed
  // over the old file. A failure removes the temporary file, leaves the old file as it was, and
  // is fatal.
  void SaveAtomically(const std::string& path, const char* data, int length, bool scramble);
  static constexpr const char* kSavingSuffix = ".saving";

  // The caller owns and closes the handle; null when it cannot be opened (or, for reading, is absent).
  std::FILE* OpenFile(const std::string& path, bool for_writing);
  // False for "" and for a directory that already exists.
  bool CreateDirectory(const std::string& path);
  // A recursive removal never follows a link: a link is removed as a link, here or further down.
  bool RemoveDirectory(const std::string& path, bool recursive);
  bool RemoveFile(const std::string& path);
  int RemoveFiles(const std::string& pattern);  // how many were removed
  bool Rename(const std::string& old_path, const std::string& new_path);

 private:
  std::string root_;  // absolute directory path followed by one '/'
};

}  // namespace brio
