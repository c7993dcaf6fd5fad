// The operations of the platform interface that every Linux platform shares: the monotonic clock,
// sleeping, debug output, the per-user place and the single-instance lock.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/platform.h"

namespace brio {

uint64_t GetSystemMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void SleepMilliseconds(uint32_t milliseconds) { usleep(milliseconds * 1000u); }

void WriteDebugOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

std::string GetUserDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  return {};
}

namespace {

// A file name for any product name: letters, digits, '-', '_' and '.' stay, every other byte is
// written as %XX (so no two names meet), and a name too long for the file system is cut and
// completed with a hash of the whole.
std::string LockFileName(std::string_view name) {
  std::string encoded;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      encoded.push_back(static_cast<char>(c));
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  constexpr size_t kLongestKept = 160;  // well below the 255 bytes of a file name
  if (encoded.size() > kLongestKept) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
    encoded = encoded.substr(0, kLongestKept) + suffix;
  }
  return "brio-instance-" + encoded + ".lock";
}

// The locks this process holds, their files removed as the process ends. Each is removed while
// still locked, so a process that opened the file before finds it gone once it gets the lock, and
// tries again with a new file.
struct HeldLock {
  std::string path;
  int descriptor;
};
std::vector<HeldLock> g_held_locks;

void RemoveLockFiles() {
  for (const HeldLock& lock : g_held_locks) {
    unlink(lock.path.c_str());
    close(lock.descriptor);
  }
  g_held_locks.clear();
}

bool IsStillNamed(int descriptor, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

bool AcquireSingleInstanceLock(std::string_view name) {
  // An advisory lock on a file named after the product in the runtime directory (or the system's
  // temporary directory); the kernel releases it when the process ends, however it ends.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = (runtime && *runtime) ? runtime : "/tmp";
  std::string path = dir + "/" + LockFileName(name);
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: do not keep the game from starting
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    if (!IsStillNamed(fd, path)) {  // its holder removed it meanwhile: lock the new one
      close(fd);
      continue;
    }
    static std::once_flag removal_registered;
    std::call_once(removal_registered, [] {
      std::atexit(RemoveLockFiles);
      std::at_quick_exit(RemoveLockFiles);
    });
    g_held_locks.push_back({path, fd});
    return true;
  }
  return true;  // the file kept being replaced under us: do not keep the game from starting
}

void ExitProcessNow(int code) { std::quick_exit(code); }

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// The sockets of this system need no start.
int StartSocketLibrary() { return 0; }

void StopSocketLibrary() {}

const char* GetPlatformName() { return "linux"; }

void SetCurrentThreadName(std::string_view name) {
  // The kernel keeps 15 characters of a thread's name.
  std::string shown(name.substr(0, 15));
  pthread_setname_np(pthread_self(), shown.c_str());
}

}  // namespace brio
