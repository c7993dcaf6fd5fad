// StorageContainer: the interface shared by directory, pack and zip containers, with the records
// its queries fill (FileInfo, FileDescription).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/file_system.h"

namespace brio {

struct FileInfo {
  int64_t size = 0;  // bytes as LoadFile returns them; -1 for a directory
  int64_t time = 0;  // last write, seconds since 1970 UTC; 0 from packs and zips
};

struct FileDescription {
  std::string name;    // the relative path as requested
  std::string file;    // the operating-system file holding the bytes
  int64_t offset = 0;  // first byte within `file`
  int64_t length = 0;
};

// Names ordered byte-wise, as List and Search fill them.
using FileInfoMap = std::map<std::string, FileInfo>;

class StorageContainer {
 public:
  virtual ~StorageContainer() = default;
  virtual bool GetFileInfo(const std::string& path, FileInfo* out) { return false; }
  // Inserts the names matching `pattern` that the map does not hold yet; returns how many.
  virtual int List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) { return 0; }
  bool Exists(const std::string& path) {
    FileInfo scratch;
    return GetFileInfo(path, &scratch);
  }
  // A buffer of exactly the file's size (array new, no terminating zero, owned by the caller),
  // or null when this container does not hold the path.
  virtual char* LoadFile(const std::string& path, int* size) { return nullptr; }
  virtual bool IsFileSystem() const { return false; }
  virtual bool Query(const std::string& path, FileDescription* out) { return false; }
};

}  // namespace brio
