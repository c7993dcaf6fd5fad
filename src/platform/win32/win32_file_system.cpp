// The Windows realisation of the storage file operations: wide-character CRT and Win32 calls on
// UTF-16 paths of at most 260 units, the system's own wildcard matching, and FlushFileBuffers.
#include <windows.h>  // first: the other system headers build on it

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>

#include "platform/file_system.h"
#include "platform/win32/win32_text.h"

namespace brio {
namespace {

int64_t FileTimeToUnixSeconds(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  constexpr uint64_t kTicksPerSecond = 10000000, kUnixEpochTicks = 116444736000000000ull;
  return int64_t((value.QuadPart - kUnixEpochTicks) / kTicksPerSecond);
}

OsFileInfo InfoFromAttributes(DWORD attributes, uint64_t size, const FILETIME& written) {
  OsFileInfo info;
  bool directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
  info.size = directory ? -1 : int64_t(size);
  info.time = FileTimeToUnixSeconds(written);
  info.regular = !directory && !(attributes & FILE_ATTRIBUTE_DEVICE);
  return info;
}

bool GetAttributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  std::wstring wide;
  if (path.empty() || !PathToWide(path, &wide)) return false;
  return GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, data) != 0;
}

std::FILE* OpenWide(const std::wstring& path, const char* mode) {
  std::wstring wide_mode = Utf8ToWide(mode);
  return _wfsopen(path.c_str(), wide_mode.c_str(), _SH_DENYNO);
}

}  // namespace

bool GetPlatformFileInfo(const std::string& path, OsFileInfo* out) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetAttributes(path, &data)) return false;
  *out = InfoFromAttributes(data.dwFileAttributes, (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                            data.ftLastWriteTime);
  return true;
}

bool GetOsFileIdentity(const std::string& path, OsFileIdentity* out) {
  std::wstring wide;
  if (path.empty() || !PathToWide(path, &wide)) return false;
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return false;
  out->device = info.dwVolumeSerialNumber;
  out->inode = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out->size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  ULARGE_INTEGER written;
  written.LowPart = info.ftLastWriteTime.dwLowDateTime;
  written.HighPart = info.ftLastWriteTime.dwHighDateTime;
  out->modified_ns = int64_t(written.QuadPart - 116444736000000000ull) * 100;
  return true;
}

std::vector<OsDirectoryEntry> ScanDirectory(const std::string& pattern_path, EntryKinds kinds) {
  std::vector<OsDirectoryEntry> entries;
  std::wstring pattern;
  // Engine wildcards are '*' and '?', which the system's matching has too.
  if (!PathToWide(pattern_path, &pattern, /*search_pattern=*/true)) return entries;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    OsFileInfo info =
        InfoFromAttributes(found.dwFileAttributes, (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                           found.ftLastWriteTime);
    if (info.size == -1 ? !kinds.dirs : !kinds.files) continue;
    bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back({WideToUtf8(name, 1023), info, link});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

std::FILE* OpenOsFile(const std::string& path, const char* mode) {
  std::wstring wide;
  if (path.empty() || !PathToWide(path, &wide)) return nullptr;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  // A directory is no file, whatever the mode; for reading, only a plain disk file opens (a
  // device name such as "CON" or a pipe would wait for input that never comes).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  std::FILE* file = OpenWide(wide, mode);
  if (!file) return nullptr;
  if (mode[0] == 'r' && GetFileType(HANDLE(_get_osfhandle(_fileno(file)))) != FILE_TYPE_DISK) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* CreateNewOsFile(const std::string& path, bool* name_taken) {
  *name_taken = false;
  std::wstring wide;
  if (path.empty() || !PathToWide(path, &wide)) return nullptr;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    *name_taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return nullptr;
  }
  int descriptor = _open_osfhandle(intptr_t(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (!file) _close(descriptor);
  return file;
}

int64_t GetOpenOsFileSize(std::FILE* file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HANDLE(_get_osfhandle(_fileno(file))), &size)) return 0;
  return size.QuadPart;
}

// The C runtime locks every stream call and has no switch to stop it for one stream.
void SetOsFileSingleThreaded(std::FILE*) {}

bool RenameOsFile(const std::string& old_path, const std::string& new_path) {
  std::wstring from, to;
  if (!PathToWide(old_path, &from) || !PathToWide(new_path, &to)) return false;
  return _wrename(from.c_str(), to.c_str()) == 0;
}

bool ReplaceOsFile(const std::string& old_path, const std::string& new_path) {
  std::wstring from, to;
  if (!PathToWide(old_path, &from) || !PathToWide(new_path, &to)) return false;
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveOsDirectory(const std::string& path) {
  std::wstring wide;
  return PathToWide(path, &wide) && RemoveDirectoryW(wide.c_str()) != 0;
}

// Read-only files are made normal first, so they are deleted too.
bool DeleteOsFile(const std::string& path) {
  std::wstring wide;
  if (!PathToWide(path, &wide)) return false;
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != 0;
}

bool IsOsLink(const std::string& path) {
  std::wstring wide;
  if (!PathToWide(path, &wide)) return false;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Every '/' or '\' after the first character, and not right after a ':', ends a prefix that is
// created on the way (failures ignored); the last creation gives the answer.
bool CreateDirectoryTree(const std::string& path) {
  auto make = [](const std::string& directory) {
    std::wstring wide;
    return PathToWide(directory, &wide) && CreateDirectoryW(wide.c_str(), nullptr) != 0;
  };
  for (size_t i = 1; i < path.size(); ++i) {
    if ((path[i] == '/' || path[i] == '\\') && path[i - 1] != ':') make(path.substr(0, i));
  }
  return !path.empty() && make(path);
}

std::string GetFullPath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  wchar_t full[1024];
  if (!_wfullpath(full, wide.c_str(), 1023)) return {};
  std::string utf8 = WideToUtf8(full, 1023);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return utf8;
}

// The system resolves links itself on every call; the engine's checks compare full paths.
std::string ResolveOsPath(const std::string& path) { return GetFullPath(path); }

bool FlushOsFile(std::FILE* file) {
  bool flushed = std::fflush(file) == 0;
  return FlushFileBuffers(HANDLE(_get_osfhandle(_fileno(file)))) != 0 && flushed;
}

}  // namespace brio
