// PackContainer: lookups by binary search over the index read at Init, loads by one seek and
// one read from the pack file, scrambled entries unscrambled on the way out.
#include "storage/pack_container.h"

#include "base/report.h"
#include "base/report_sources.h"
#include "platform/file_system.h"
#include "storage/path.h"
#include "storage/scramble.h"
#include "storage/storage.h"

namespace brio {
namespace {

// The length of an open file, or false when it cannot be told.
bool GetOpenFileSize(std::FILE* file, uint64_t* size) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
  *size = static_cast<uint64_t>(end);
  return true;
}

// The part of a name before its last '/'; empty when it has none.
std::string DirectoryPart(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

}  // namespace

bool PackContainer::Init(const std::string& file_name, const std::string& prefix) {
  prefix_ = prefix;
  pack_path_ = file_name;
  LogMessage("PackContainer::Init(fileName = [%s], offset = [%d], length = [%d], prefix = [%s]",
             file_name.c_str(), 0, -1, prefix.c_str());
  file_.reset(OpenOsFile(file_name, "rb"));
  if (!file_) {
    LogMessage("Storage: %s not found, skipping pack container.", file_name.c_str());
    return false;
  }
  uint64_t file_size = 0;
  std::string reason = "its size cannot be read";
  if (!GetOpenFileSize(file_.get(), &file_size) ||
      !ReadPackIndex(file_.get(), file_size, &entries_, &reason)) {
    LogMessage("Storage: %s is not a valid pack (%s), skipping pack container.", file_name.c_str(),
               reason.c_str());
    file_.reset();
    entries_.clear();
    return false;
  }
  LogMessage("Storage: Adding Pack container %s", file_name.c_str());
  return true;
}

const PackEntry* PackContainer::Find(const std::string& path) const {
  return FindPackEntry(entries_, prefix_ + path);
}

bool PackContainer::GetFileInfo(const std::string& path, FileInfo* out) {
  const PackEntry* entry = Find(path);
  if (!entry) return false;
  out->size = static_cast<int32_t>(entry->size);
  return true;
}

char* PackContainer::LoadFile(const std::string& path, int* size) {
  const PackEntry* entry = Find(path);
  if (!entry) {
    if (size) *size = 0;
    return nullptr;
  }
  char* data = ReadStoredBytes(*entry);
  size_t length = entry->stored_length;
  if (entry->scrambled) {
    size_t plain_length = 0;
    if (char* plain = UnscrambleBuffer(data, length, &plain_length)) {
      delete[] data;
      data = plain;
      length = plain_length;
    }
  }
  if (size) *size = static_cast<int>(length);
  return data;
}

// The entry's bytes as they lie in the file. The index was checked against the file's size, so
// the range is inside the file; should the file have shrunk since, the missing bytes stay zero.
char* PackContainer::ReadStoredBytes(const PackEntry& entry) {
  char* data = new char[entry.stored_length]();
  if (std::fseek(file_.get(), static_cast<long>(entry.data_offset), SEEK_SET) == 0) {
    size_t ignored = std::fread(data, 1, entry.stored_length, file_.get());
    (void)ignored;
  }
  return data;
}

// A file is listed by its bare name; a directory only through the entries lying directly in it.
int PackContainer::List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) {
  const std::string full_pattern = prefix_ + pattern;
  int count = 0;
  auto insert = [&](const std::string& name, int32_t size) {
    if (!name.empty() && out->emplace(name, FileInfo{size, 0}).second) ++count;
  };
  for (const PackEntry& entry : entries_) {
    if (kinds.files && MatchWildcard(full_pattern, entry.name)) {
      insert(GetFilenameFromPath(entry.name), static_cast<int32_t>(entry.size));
    }
    if (!kinds.dirs) continue;
    const std::string directory = DirectoryPart(entry.name);
    if (MatchWildcard(full_pattern, directory)) insert(GetFilenameFromPath(directory), -1);
  }
  return count;
}

bool PackContainer::Query(const std::string& path, FileDescription* out) {
  const std::string key = prefix_ + path;
  LogMessage("Query Packfile '%s','%s' -> '%s'", prefix_.c_str(), path.c_str(), key.c_str());
  const PackEntry* entry = FindPackEntry(entries_, key);
  if (!entry) return false;
  if (entry->scrambled) {
    ReportError(report_source::kStorage, __LINE__, "Cannot query file description (%s), file is encrypted",
                key.c_str());
  }
  out->name = path;
  out->file = pack_path_;
  out->offset = static_cast<int32_t>(entry->data_offset);
  out->length = static_cast<int32_t>(entry->stored_length);
  return true;
}

std::unique_ptr<StorageContainer> OpenPackContainer(const std::string& path, const std::string& prefix) {
  auto container = std::make_unique<PackContainer>();
  if (!container->Init(path, prefix)) return nullptr;
  return container;
}

}  // namespace brio
