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
  int64_t size = 0;      // -1 for a directory
  int64_t time = 0;      // last write, seconds since 1970 UTC
  bool regular = false;  // a plain file: the only kind that is ever opened for reading
};

// What tells one state of a file from another: a file replaced, rewritten or grown has another.
struct OsFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;  // last write, nanoseconds since 1970 UTC
  bool operator==(const OsFileIdentity&) const = default;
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
// False when nothing exists at `path`; links are followed.
bool GetOsFileIdentity(const std::string& path, OsFileIdentity* out);
// The entries of the directory part of `pattern_path` whose names match its last component
// ('*' and '?' only); "." and ".." never come back.
std::vector<OsDirectoryEntry> ScanDirectory(const std::string& pattern_path, EntryKinds kinds);
// Modes "rb", "wb", "ab", "wt", "at"; text and binary are the same on this system. Null for a
// directory, whatever the mode. For reading, only a regular file opens (a named pipe or a device
// would block or never end): anything else is null, checked on the opened file without waiting.
std::FILE* OpenOsFile(const std::string& path, const char* mode);
// Creates a new file for writing ("wb") where nothing is yet, not even a link; null when that
// fails, with `*name_taken` telling whether something was already there.
std::FILE* CreateNewOsFile(const std::string& path, bool* name_taken);
// The bytes the open file holds now.
int64_t GetOpenOsFileSize(std::FILE* file);
// For a file that one thread at a time reads a byte per call (a decoder's input): stdio takes
// no lock around each call any more. Where the C library has no such switch, nothing changes.
void SetOsFileSingleThreaded(std::FILE* file);
// Moves a file or directory; false when something is already at `new_path`, which stays as it
// was (as a rename on Windows answers).
bool RenameOsFile(const std::string& old_path, const std::string& new_path);
// Moves a file over `new_path` in one step, replacing whatever was there.
bool ReplaceOsFile(const std::string& old_path, const std::string& new_path);
bool RemoveOsDirectory(const std::string& path);  // the directory must be empty
bool DeleteOsFile(const std::string& path);       // read-only files are deleted too
bool IsOsLink(const std::string& path);           // a symbolic link, whatever it leads to
// Creates every missing directory along `path`; true only when the last one was created here.
bool CreateDirectoryTree(const std::string& path);
// `path` resolved against the working directory, "." and ".." folded; it need not exist.
std::string GetFullPath(const std::string& path);
// Where `path` really leads: its longest existing part with every link followed (as the system
// resolves it), then the rest as written. Empty when not even "/" could be resolved.
std::string ResolveOsPath(const std::string& path);
// The stream's buffer, then the system's buffers of the file, out to the disk; false when either
// could not be written.
bool FlushOsFile(std::FILE* file);

}  // namespace brio
