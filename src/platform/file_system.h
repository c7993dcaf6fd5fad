// The file operations storage needs from the operating system: file facts, directory scans,
// opening, renaming, removing, creating directory trees, full paths and flushing to disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace brio {

// Paths here are UTF-8 with '/' as separator, as everywhere in the engine. A path of more than
// 260 UTF-16 units (Windows' limit, kept on every system) is out of reach: every operation
// below but GetFullPath fails on it as on a path that names nothing.
struct OsFileInfo {
  int32_t size = 0;  // -1 for a directory
  int64_t time = 0;  // last write, seconds since 1970 UTC
};

struct OsDirectoryEntry {
  std::string name;      // bare name, no directory part
  OsFileInfo info;       // of what the name leads to
  bool is_link = false;  // a symbolic link: removing it must not touch what it leads to
};

// Which kinds of entry a directory scan or a container listing takes.
struct EntryKinds {
  bool files = true;  // anything that is not a directory
  bool dirs = true;
};

// False when nothing exists at `path`.
bool GetPlatformFileInfo(const std::string& path, OsFileInfo* out);
// The entries of the directory part of `pattern_path` whose names match its last component
// ('*' and '?' only); "." and ".." never come back.
std::vector<OsDirectoryEntry> ScanDirectory(const std::string& pattern_path, EntryKinds kinds);
// Modes "rb", "wb", "ab", "wt", "at"; text and binary are the same on this system. Null for a
// directory, whatever the mode.
std::FILE* OpenOsFile(const std::string& path, const char* mode);
// Moves a file or directory; false when something is already at `new_path`, which stays as it
// was (as a rename on Windows answers).
bool RenameOsFile(const std::string& old_path, const std::string& new_path);
// Moves a file over `new_path` in one step, replacing whatever was there.
bool ReplaceOsFile(const std::string& old_path, const std::string& new_path);
bool RemoveOsDirectory(const std::string& path);  // the directory must be empty
bool DeleteOsFile(const std::string& path);       // read-only files are deleted too
// Creates every missing directory along `path`; true only when the last one was created here.
bool CreateDirectoryTree(const std::string& path);
// `path` resolved against the working directory, "." and ".." folded; it need not exist.
std::string GetFullPath(const std::string& path);
// The stream's buffer, then the system's buffers of the file, out to the disk; false when either
// could not be written.
bool FlushOsFile(std::FILE* file);

}  // namespace brio
