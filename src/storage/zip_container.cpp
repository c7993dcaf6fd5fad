// ZipContainer over libzip: the central directory is read once at Init (exact names by hash,
// wildcard keys by an ordered scan), read again when the archive changes on disk; entries are
// opened by index under one lock.
#include "storage/zip_container.h"

#include <zip.h>

#include <limits>
#include <new>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

std::string DescribeZipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

bool IsWildcardKey(const std::string& key) { return key.find_first_of("*?") != std::string::npos; }

// Whether libzip can decode the entry. It is asked before opening because libzip leaks memory
// when it refuses an entry for an unsupported method.
bool IsOpenable(const zip_stat_t& stat) {
  bool compression_known =
      (stat.valid & ZIP_STAT_COMP_METHOD) && zip_compression_method_supported(stat.comp_method, 0);
  bool encryption_known =
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && zip_encryption_method_supported(stat.encryption_method, 0);
  return compression_known && encryption_known;
}

}  // namespace

ZipContainer::~ZipContainer() { CloseArchive(); }

bool ZipContainer::Init(const std::string& path, const std::string& password, const std::string& prefix) {
  path_ = path;
  std::string reason;
  if (!OpenArchive(&reason)) {
    // Whatever kept the archive from opening, the skip is logged in the one way; the reason
    // goes before it when the file is there.
    if (!reason.empty())
      LogMessage("Storage: %s is not a valid ZIP archive (%s)", path.c_str(), reason.c_str());
    LogMessage("Storage: %s not found, skipping ZIP container.", path.c_str());
    return false;
  }
  password_ = password;
  prefix_ = prefix;
  LogMessage("Storage: Adding ZIP container %s [prefix = %s]", path.c_str(), prefix.c_str());
  return true;
}

// The reason is empty when there is no archive to read at all.
bool ZipContainer::OpenArchive(std::string* reason) {
  CloseArchive();
  reason->clear();
  if (!GetOsFileIdentity(path_, &identity_)) return false;
  int error_code = 0;
  archive_ = zip_open(path_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code);
  if (!archive_) {
    if (error_code != ZIP_ER_NOENT && error_code != ZIP_ER_OPEN) *reason = DescribeZipError(error_code);
    return false;
  }
  if (!ReadDirectory(reason)) {
    CloseArchive();
    return false;
  }
  return true;
}

void ZipContainer::CloseArchive() {
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
  entries_.clear();
  first_entry_named_.clear();
}

bool ZipContainer::IsCurrent() {
  OsFileIdentity now;
  if (!GetOsFileIdentity(path_, &now)) {
    CloseArchive();  // gone: nothing to find until it is back
    identity_ = {};
    return false;
  }
  if (now == identity_) return archive_ != nullptr;  // unchanged, readable or not
  std::string reason;
  if (OpenArchive(&reason)) {
    LogMessage("Storage: %s has changed, its ZIP directory was read again.", path_.c_str());
    return true;
  }
  LogMessage("Storage: %s has changed and is not a valid ZIP archive any more (%s); it finds nothing.",
             path_.c_str(), reason.empty() ? "it can't be opened" : reason.c_str());
  return false;
}

// Names are taken as stored (no code-page guessing), so they compare byte by byte.
bool ZipContainer::ReadDirectory(std::string* reason) {
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  entries_.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive_, i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      *reason = "entry " + std::to_string(i) + " unreadable";
      return false;
    }
    if (stat.size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      *reason = std::string("entry ") + stat.name + " larger than 2 GB";
      return false;
    }
    entries_.push_back(
        Entry{stat.name, static_cast<uint64_t>(i), static_cast<int32_t>(stat.size), IsOpenable(stat)});
    first_entry_named_.emplace(stat.name, entries_.size() - 1);
  }
  return true;
}

// The first entry in directory order that the key, taken as a wildcard pattern, matches.
const ZipContainer::Entry* ZipContainer::Find(const std::string& path) const {
  const std::string key = prefix_ + path;
  if (!IsWildcardKey(key)) {  // such a pattern matches only the identical name
    auto found = first_entry_named_.find(key);
    return found == first_entry_named_.end() ? nullptr : &entries_[found->second];
  }
  for (const Entry& entry : entries_) {
    if (MatchWildcard(key, entry.name)) return &entry;
  }
  return nullptr;
}

bool ZipContainer::GetFileInfo(const std::string& path, FileInfo* out) {
  std::lock_guard<std::mutex> lock(archive_mutex_);
  if (!IsCurrent()) return false;
  const Entry* entry = Find(path);
  if (!entry) return false;
  out->size = entry->size;
  out->time = 0;
  return true;
}

char* ZipContainer::LoadFile(const std::string& path, int* size) {
  std::lock_guard<std::mutex> lock(archive_mutex_);
  if (!IsCurrent()) return nullptr;
  const Entry* entry = Find(path);
  if (!entry) return nullptr;
  char* data = ReadEntry(*entry, prefix_ + path);
  if (size) *size = entry->size;
  return data;
}

// Reads past the end as well: libzip checks the entry's CRC only once the data is exhausted.
char* ZipContainer::ReadEntry(const Entry& entry, const std::string& key) {
  const char* password = password_.empty() ? nullptr : password_.c_str();
  zip_file_t* file = entry.openable ? zip_fopen_index_encrypted(archive_, entry.index, 0, password) : nullptr;
  if (!file) ReportError(report_source::kStorage, __LINE__, "Storage:Zip: Can't open file %s", key.c_str());
  char* data = new (std::nothrow) char[entry.size];
  if (!data) {
    zip_fclose(file);
    ReportError(report_source::kStorage, __LINE__, "Storage:Zip: Can't allocate memory for %s", key.c_str());
  }
  char past_end = 0;
  bool read_whole = zip_fread(file, data, entry.size) == entry.size && zip_fread(file, &past_end, 1) == 0;
  zip_fclose(file);
  if (!read_whole) {
    delete[] data;
    ReportError(report_source::kStorage, __LINE__, "Storage:Zip: Can't read from file %s", key.c_str());
  }
  return data;
}

int ZipContainer::List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) {
  std::lock_guard<std::mutex> lock(archive_mutex_);
  if (!IsCurrent()) return 0;
  const std::string full_pattern = prefix_ + pattern;
  int count = 0;
  for (const Entry& entry : entries_) {
    if (!MatchWildcard(full_pattern, entry.name)) continue;
    bool is_directory = !entry.name.empty() && entry.name.back() == '/';
    if (is_directory ? !kinds.dirs : !kinds.files) continue;
    std::string name = is_directory ? entry.name.substr(0, entry.name.size() - 1) : entry.name;
    std::string key = GetFilenameFromPath(name);
    if (!key.empty() && out->emplace(key, FileInfo{is_directory ? -1 : entry.size, 0}).second) ++count;
  }
  return count;
}

// Every archive the engine mounts shares the one zip password of the configuration.
std::unique_ptr<StorageContainer> OpenZipContainer(const std::string& path, const std::string& prefix) {
  auto container = std::make_unique<ZipContainer>();
  if (!container->Init(path, GetEngineConfig().zip_password, prefix)) return nullptr;
  return container;
}

}  // namespace brio
