// ZipContainer: serves a ZIP archive (.pak), whose entries may be protected with the traditional
// PKWARE encryption under the engine's zip password, through the storage container interface.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "storage/container.h"

struct zip;

namespace brio {

class ZipContainer : public StorageContainer {
 public:
  ZipContainer() = default;
  ~ZipContainer() override;
  ZipContainer(const ZipContainer&) = delete;
  ZipContainer& operator=(const ZipContainer&) = delete;

  // Opens the archive and reads its central directory; false (logged) when the archive is
  // missing, corrupt or truncated. An empty password opens entries without one.
  bool Init(const std::string& path, const std::string& password, const std::string& prefix);

  // Every operation first looks at the archive's identity (device, inode, size, modification
  // time: one stat): an archive replaced or rewritten since it was read is read again, and one
  // that has gone (or no longer reads as an archive) finds nothing until it is back.
  bool GetFileInfo(const std::string& path, FileInfo* out) override;
  int List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) override;
  // Fatal when the entry cannot be opened (wrong password), allocated or read (corrupt data).
  char* LoadFile(const std::string& path, int* size) override;

 private:
  struct Entry {
    std::string name;  // as stored in the archive
    uint64_t index;    // position in the central directory
    int32_t size;      // uncompressed
    bool openable;     // compression and encryption methods that libzip can read
  };

  bool OpenArchive(std::string* reason);  // archive_ and its index, for the archive at path_ now
  void CloseArchive();
  bool IsCurrent();  // the index is that of the archive at path_ now, read again if need be
  bool ReadDirectory(std::string* reason);
  const Entry* Find(const std::string& path) const;
  char* ReadEntry(const Entry& entry, const std::string& key);

  std::string path_;
  std::string password_;
  std::string prefix_;
  OsFileIdentity identity_;     // of the archive the index was read from (or last failed to read)
  std::vector<Entry> entries_;  // central-directory order
  std::unordered_map<std::string, size_t> first_entry_named_;  // exact name -> entries_ position
  std::mutex archive_mutex_;  // guards the archive and its index between threads
  zip* archive_ = nullptr;    // null while the archive is gone or unreadable
};

}  // namespace brio
