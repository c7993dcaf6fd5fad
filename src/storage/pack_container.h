// PackContainer: serves the engine's own pack files (an index of sorted names at the front, the
// entries' bytes behind it, some entries scrambled) through the storage container interface.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "storage/container.h"
#include "storage/pack_index.h"

namespace brio {

class PackContainer : public StorageContainer {
 public:
  // Opens the pack and reads its whole index; false (logged) when the file is missing or its
  // index does not fit the file. The file stays open for the container's life.
  bool Init(const std::string& file_name, const std::string& prefix);

  bool GetFileInfo(const std::string& path, FileInfo* out) override;
  int List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) override;
  char* LoadFile(const std::string& path, int* size) override;
  bool Query(const std::string& path, FileDescription* out) override;

  // The index in file order, for tools that show a pack's contents.
  const std::vector<PackEntry>& Entries() const { return entries_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  const PackEntry* Find(const std::string& path) const;
  char* ReadStoredBytes(const PackEntry& entry);

  std::unique_ptr<std::FILE, FileCloser> file_;  // shared by every load: one thread at a time
  std::vector<PackEntry> entries_;
  std::string prefix_;     // prepended to every requested path
  std::string pack_path_;  // as given to Init
};

}  // namespace brio
