// The directory container: file facts, listing, loading (with unscrambling), saving (with
// scrambling and flushing), opening, and creating and removing directories under its root.
#include "storage/file_system_container.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/report.h"
#include "base/report_sources.h"
#include "platform/file_system.h"
#include "storage/path.h"
#include "storage/scramble.h"

namespace brio {
namespace {

FileInfo ToFileInfo(const OsFileInfo& os) { return {os.size, os.time}; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool IsScrambled(const char* data, int size) { return size > 1 && data[0] == 0x00 && data[1] == 0x0F; }

// Writes the content (scrambled when asked) to `file`; a short write is fatal.
void WriteContent(std::FILE* file, const std::string& full_path, const char* data, int length,
                  bool scramble) {
  std::unique_ptr<char[]> scrambled;
  if (scramble) {
    scrambled.reset(ScrambleBuffer(data, length));
    data = scrambled.get();
    length += 2;
  }
  size_t written = std::fwrite(data, 1, length, file);
  if (written != static_cast<size_t>(length)) {
    ReportError(report_source::kStorage, __LINE__, "Storage:File: Saving %s - %d bytes written, expected %d",
                full_path.c_str(), static_cast<int>(written), length);
  }
}

// Empties `directory`: subdirectories first (each removed once its own tree is gone), then the
// files. Every entry is attempted even after a failure; true only if everything went.
bool RemoveDirectoryTree(const std::string& directory) {
  bool complete = true;
  std::string pattern = directory + "/*";
  for (const OsDirectoryEntry& entry : ScanDirectory(pattern, {.files = false})) {
    std::string subdirectory = directory + "/" + entry.name;
    if (entry.is_link) {
      // A link to a directory goes as a link; the tree it leads to is not ours to empty.
      complete = DeleteOsFile(subdirectory) && complete;
    } else if (RemoveDirectoryTree(subdirectory)) {
      complete = RemoveOsDirectory(subdirectory) && complete;
    } else {
      complete = false;
    }
  }
  for (const OsDirectoryEntry& entry : ScanDirectory(pattern, {.dirs = false})) {
    complete = DeleteOsFile(directory + "/" + entry.name) && complete;
  }
  return complete;
}

// The facts of what `full_path` names or, when nothing has that very name and its last component
// holds a wildcard, of the first entry that component matches (the byte-wise smallest name), as
// a search-based file query answers on Windows: Exists("saves/*.sav") tells whether any save is
// there. Loading and opening keep to the literal name, since a pattern names no file to read.
bool FindFileInfo(const std::string& full_path, OsFileInfo* out) {
  if (GetPlatformFileInfo(full_path, out)) return true;
  if (GetFilenameFromPath(full_path).find_first_of("*?") == std::string::npos) return false;
  std::vector<OsDirectoryEntry> matches = ScanDirectory(full_path, {});
  if (matches.empty()) return false;
  auto by_name = [](const OsDirectoryEntry& a, const OsDirectoryEntry& b) { return a.name < b.name; };
  auto first = std::min_element(matches.begin(), matches.end(), by_name);
  *out = first->info;
  return true;
}

// A new file beside `full_path` for its next content, under the name followed by kSavingSuffix or,
// when anything already has that name (a file left by a crash, a directory, a planted link), under
// a fresh one. On failure the path names the first name tried.
FileHandle CreateTemporaryFile(const std::string& full_path, std::string* temporary_path) {
  const std::string first_name = full_path + FileSystemContainer::kSavingSuffix;
  constexpr int kNamesTried = 100;
  for (int attempt = 1; attempt <= kNamesTried; ++attempt) {
    *temporary_path = attempt == 1 ? first_name : first_name + std::to_string(attempt);
    bool name_taken = false;
    FileHandle file(CreateNewOsFile(*temporary_path, &name_taken));
    if (file) return file;
    if (!name_taken) break;
  }
  *temporary_path = first_name;
  return nullptr;
}

}  // namespace

bool FileSystemContainer::Init(const std::string& path, bool create) {
  if (create) CreateDirectoryTree(path);
  OsFileInfo info;
  if (!GetPlatformFileInfo(path, &info)) {
    LogMessage("Storage: Can't find directory %s, skipping FILE container.", path.c_str());
    return false;
  }
  if (info.size >= 0) {
    LogMessage("Storage: %s is not a directory, skipping FILE container.", path.c_str());
    return false;
  }
  root_ = path + "/";
  LogMessage("Storage: Adding FILE container %s", root_.c_str());
  return true;
}

bool FileSystemContainer::GetFileInfo(const std::string& path, FileInfo* out) {
  OsFileInfo info;
  if (!FindFileInfo(root_ + path, &info)) return false;
  *out = ToFileInfo(info);
  return true;
}

int FileSystemContainer::List(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) {
  int inserted = 0;
  for (const OsDirectoryEntry& entry : ScanDirectory(root_ + pattern, kinds)) {
    if (out->emplace(entry.name, ToFileInfo(entry.info)).second) ++inserted;
  }
  return inserted;
}

bool FileSystemContainer::Contains(const std::string& path, Reach reach) const {
  std::string root = ResolveOsPath(root_);
  std::string full_path = NormalizePath(root_ + path);
  std::string resolved =
      reach == Reach::kThroughLastComponent
          ? ResolveOsPath(full_path)
          : ResolveOsPath(GetDirectoryFromPath(full_path)) + "/" + GetFilenameFromPath(full_path);
  if (root.empty()) return false;
  return resolved == root || resolved.starts_with(root == "/" ? root : root + "/");
}

char* FileSystemContainer::LoadFile(const std::string& path, int* size) {
  std::string full_path = root_ + path;
  OsFileInfo info;
  // A directory has no content to load: it is "not here", and the chain goes on.
  if (!GetPlatformFileInfo(full_path, &info) || info.size < 0) return nullptr;
  FileHandle file(OpenOsFile(full_path, "rb"));
  if (!file) {
    if (!info.regular) return nullptr;  // a pipe, a device, a socket: no file to load either
    ReportError(report_source::kStorage, __LINE__, "Storage:File: LoadFile - can't open %s",
                full_path.c_str());
  }
  // The size of what was opened, not of what the name showed a moment before.
  int64_t file_size = GetOpenOsFileSize(file.get());
  if (file_size >= kMaxLoadSize) {
    ReportError(report_source::kStorage, __LINE__,
                "Storage:File: LoadFile - %s is too large to load (%lld bytes)", full_path.c_str(),
                static_cast<long long>(file_size));
  }
  std::unique_ptr<char[]> content(new (std::nothrow) char[file_size]);
  if (!content) {
    ReportError(report_source::kStorage, __LINE__, "Storage:File: LoadFile - can't allocate memory for %s",
                full_path.c_str());
  }
  size_t received = std::fread(content.get(), 1, file_size, file.get());
  if (received != static_cast<size_t>(file_size)) {
    ReportError(report_source::kStorage, __LINE__,
                "Storage:File: Loading %s - received %d bytes, expected %d", full_path.c_str(),
                static_cast<int>(received), static_cast<int>(file_size));
  }
  file.reset();
  int content_size = static_cast<int>(file_size);
  if (IsScrambled(content.get(), content_size)) {
    size_t plain_size = 0;
    content.reset(UnscrambleBuffer(content.get(), content_size, &plain_size));
    content_size = static_cast<int>(plain_size);
  }
  if (size) *size = content_size;
  return content.release();
}

bool FileSystemContainer::Query(const std::string& path, FileDescription* out) {
  std::string full_path = root_ + path;
  std::string real_path = GetFullPath(full_path);
  LogMessage("Query Filesystem: '%s','%s' -> '%s' -> '%s'", root_.c_str(), path.c_str(), full_path.c_str(),
             real_path.c_str());
  OsFileInfo info;
  if (!GetPlatformFileInfo(full_path, &info)) return false;
  out->name = path;
  out->file = real_path;
  out->offset = 0;
  out->length = info.size;
  return true;
}

void FileSystemContainer::Save(const std::string& path, const char* data, int length, SaveOptions options) {
  CreateDirectory(GetDirectoryFromPath(path));
  char mode[3] = {options.overwrite ? 'w' : 'a', options.binary ? 'b' : 't', '\0'};
  std::string full_path = root_ + path;
  FileHandle file(OpenOsFile(full_path, mode));
  if (!file)
    ReportError(report_source::kStorage, __LINE__, "Storage:File: Save - can't open %s", full_path.c_str());
  WriteContent(file.get(), full_path, data, length, options.scramble);
  if (options.flush) FlushOsFile(file.get());
}

void FileSystemContainer::SaveAtomically(const std::string& path, const char* data, int length,
                                         bool scramble) {
  CreateDirectory(GetDirectoryFromPath(path));
  std::string full_path = root_ + path;
  std::string temporary_path;
  FileHandle file = CreateTemporaryFile(full_path, &temporary_path);
  if (!file)
    ReportError(report_source::kStorage, __LINE__, "Storage:File: Save - can't open %s",
                temporary_path.c_str());
  // Until the rename, the old file is untouched: any failure only has the temporary file to undo.
  struct TemporaryFile {
    const std::string& path;
    bool kept = false;
    ~TemporaryFile() {
      if (!kept) DeleteOsFile(path);
    }
  } temporary{temporary_path};
  WriteContent(file.get(), temporary_path, data, length, scramble);
  // Buffered bytes meet a full disk only here, at the flush or the close.
  bool flushed = FlushOsFile(file.get()) && !std::ferror(file.get());
  if (std::fclose(file.release()) != 0 || !flushed) {
    ReportError(report_source::kStorage, __LINE__, "Storage:File: Save - can't write %s",
                temporary_path.c_str());
  }
  if (!ReplaceOsFile(temporary_path, full_path)) {
    ReportError(report_source::kStorage, __LINE__, "Storage:File: Save - can't replace %s",
                full_path.c_str());
  }
  temporary.kept = true;
}

std::FILE* FileSystemContainer::OpenFile(const std::string& path, bool for_writing) {
  std::string full_path = root_ + path;
  if (for_writing) {
    CreateDirectory(GetDirectoryFromPath(path));
    return OpenOsFile(full_path, "wb");
  }
  OsFileInfo info;
  if (!GetPlatformFileInfo(full_path, &info)) return nullptr;
  return OpenOsFile(full_path, "rb");
}

bool FileSystemContainer::CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  return CreateDirectoryTree(root_ + NormalizePath(path));
}

bool FileSystemContainer::RemoveDirectory(const std::string& path, bool recursive) {
  if (path.empty()) return false;
  std::string full_path = root_ + NormalizePath(path);
  if (recursive && IsOsLink(full_path)) return DeleteOsFile(full_path);
  if (recursive && !RemoveDirectoryTree(full_path)) return false;
  return RemoveOsDirectory(full_path);
}

bool FileSystemContainer::RemoveFile(const std::string& path) { return DeleteOsFile(root_ + path); }

int FileSystemContainer::RemoveFiles(const std::string& pattern) {
  std::string normalized = NormalizePath(pattern);
  std::string directory = GetDirectoryFromPath(normalized);
  FileInfoMap names;
  List(normalized, &names, {.dirs = false});
  int removed = 0;
  for (const auto& [name, info] : names) {
    if (RemoveFile(directory + "/" + name)) ++removed;
  }
  return removed;
}

bool FileSystemContainer::Rename(const std::string& old_path, const std::string& new_path) {
  return RenameOsFile(root_ + old_path, root_ + new_path);
}

}  // namespace brio
