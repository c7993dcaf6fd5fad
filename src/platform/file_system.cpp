// The POSIX realisation of the storage file operations: stat, opendir with fnmatch, stdio,
// rename, rmdir, unlink, mkdir, a lexical full path and fsync.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace brio {
namespace {

OsFileInfo InfoFromStat(const struct stat& status) {
  OsFileInfo info;
  info.size = S_ISDIR(status.st_mode) ? -1 : static_cast<int64_t>(status.st_size);
  info.time = static_cast<int64_t>(status.st_mtime);
  info.regular = S_ISREG(status.st_mode);
  return info;
}

// Only '*' and '?' are wildcards for the engine, so fnmatch must take '[', ']' and '\' literally.
std::string EscapeForFnmatch(const std::string& name_pattern) {
  std::string escaped;
  for (char c : name_pattern) {
    if (c == '[' || c == ']' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

// Both separators are accepted in engine paths; this system knows only '/'.
std::string UnifySeparators(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Paths reach the system the way they would on Windows, through a conversion to at most 260
// UTF-16 units: a longer path is out of reach, whatever this system's own limit.
constexpr size_t kMaxPathUnits = 260;

bool FitsPathLimit(const std::string& path) {
  size_t units = 0;
  for (unsigned char byte : path) {
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte adds no unit
    units += byte >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
  }
  return units <= kMaxPathUnits;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return "/";
  return buffer;
}

// Folds "", "." and ".." components of an absolute path; ".." at the top stays at the top.
std::string FoldComponents(const std::string& absolute) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= absolute.size()) {
    size_t end = absolute.find('/', start);
    if (end == std::string::npos) end = absolute.size();
    std::string part = absolute.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace

bool GetPlatformFileInfo(const std::string& path, OsFileInfo* out) {
  struct stat status {};
  if (path.empty() || !FitsPathLimit(path) || stat(path.c_str(), &status) != 0) return false;
  *out = InfoFromStat(status);
  return true;
}

bool GetOsFileIdentity(const std::string& path, OsFileIdentity* out) {
  struct stat status {};
  if (path.empty() || !FitsPathLimit(path) || stat(path.c_str(), &status) != 0) return false;
  out->device = status.st_dev;
  out->inode = status.st_ino;
  out->size = status.st_size;
  out->modified_ns = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}

std::vector<OsDirectoryEntry> ScanDirectory(const std::string& pattern_path, EntryKinds kinds) {
  size_t separator = pattern_path.find_last_of("/\\");
  std::string directory = separator == std::string::npos ? "." : pattern_path.substr(0, separator);
  if (directory.empty()) directory = "/";
  std::string name_pattern =
      EscapeForFnmatch(separator == std::string::npos ? pattern_path : pattern_path.substr(separator + 1));
  std::vector<OsDirectoryEntry> entries;
  if (!FitsPathLimit(pattern_path)) return entries;
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return entries;
  while (dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || fnmatch(name_pattern.c_str(), name.c_str(), 0) != 0) continue;
    std::string full = directory + "/" + name;
    struct stat status {
    }, link_status{};
    if (lstat(full.c_str(), &link_status) != 0) continue;
    bool is_link = S_ISLNK(link_status.st_mode);
    if (stat(full.c_str(), &status) != 0) status = link_status;  // a dangling link is a plain entry
    OsFileInfo info = InfoFromStat(status);
    if (info.size == -1 ? !kinds.dirs : !kinds.files) continue;
    entries.push_back({name, info, is_link});
  }
  return entries;
}

// Opening a named pipe for reading waits for a writer, so the file is opened without waiting and
// looked at before anything is read from it.
std::FILE* OpenRegularFileForReading(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (!file) close(descriptor);
  return file;
}

std::FILE* OpenOsFile(const std::string& path, const char* mode) {
  if (!FitsPathLimit(path)) return nullptr;
  std::string posix_mode;
  for (const char* c = mode; *c; ++c) {
    if (*c != 't') posix_mode.push_back(*c);
  }
  if (posix_mode == "rb") return OpenRegularFileForReading(path);
  std::FILE* file = std::fopen(path.c_str(), posix_mode.c_str());
  // This system lets a directory be opened for reading; a directory is no file to read, so the
  // open fails as it does on Windows, and the caller looks elsewhere.
  struct stat status {};
  if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* CreateNewOsFile(const std::string& path, bool* name_taken) {
  *name_taken = false;
  if (!FitsPathLimit(path)) return nullptr;
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    *name_taken = errno == EEXIST;
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) close(descriptor);
  return file;
}

int64_t GetOpenOsFileSize(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;
}

void SetOsFileSingleThreaded(std::FILE* file) { __fsetlocking(file, FSETLOCKING_BYCALLER); }

bool RenameOsFile(const std::string& old_path, const std::string& new_path) {
  struct stat status {};
  if (!FitsPathLimit(old_path) || !FitsPathLimit(new_path)) return false;
  if (lstat(new_path.c_str(), &status) == 0) return false;
  return std::rename(old_path.c_str(), new_path.c_str()) == 0;
}

bool ReplaceOsFile(const std::string& old_path, const std::string& new_path) {
  if (!FitsPathLimit(old_path) || !FitsPathLimit(new_path)) return false;
  return std::rename(old_path.c_str(), new_path.c_str()) == 0;
}

bool RemoveOsDirectory(const std::string& path) { return FitsPathLimit(path) && rmdir(path.c_str()) == 0; }

// Makes a read-only regular file writable first, the equivalent of "normal" attributes; links
// are removed themselves and what they lead to is left alone.
bool DeleteOsFile(const std::string& path) {
  struct stat status {};
  if (!FitsPathLimit(path)) return false;
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR)) {
    chmod(path.c_str(), status.st_mode | S_IWUSR);
  }
  return unlink(path.c_str()) == 0;
}

bool IsOsLink(const std::string& path) {
  struct stat status {};
  return FitsPathLimit(path) && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Every '/' or '\' after the first character, and not right after a ':', ends a prefix that is
// created on the way; failures there are ignored, the last creation gives the answer.
bool CreateDirectoryTree(const std::string& path) {
  std::string unified = UnifySeparators(path);
  auto make = [](const std::string& directory) {
    return FitsPathLimit(directory) && mkdir(directory.c_str(), 0777) == 0;
  };
  for (size_t i = 1; i < unified.size(); ++i) {
    if (unified[i] == '/' && unified[i - 1] != ':') make(unified.substr(0, i));
  }
  return !unified.empty() && make(unified);
}

std::string GetFullPath(const std::string& path) {
  std::string unified = UnifySeparators(path);
  if (unified.empty() || unified[0] != '/') unified = CurrentDirectory() + "/" + unified;
  return FoldComponents(unified);
}

std::string ResolveOsPath(const std::string& path) {
  std::string rest;
  std::string existing = GetFullPath(path);
  // Walks up until a part exists; "/" always does.
  for (;;) {
    char resolved[PATH_MAX];
    if (realpath(existing.c_str(), resolved)) {
      std::string result = resolved;
      if (rest.empty()) return result;
      return result == "/" ? rest : result + rest;
    }
    if (existing == "/") return {};
    size_t cut = existing.find_last_of('/');
    rest = existing.substr(cut) + rest;
    existing = cut == 0 ? "/" : existing.substr(0, cut);
  }
}

bool FlushOsFile(std::FILE* file) {
  bool flushed = std::fflush(file) == 0;
  return fsync(fileno(file)) == 0 && flushed;
}

}  // namespace brio
