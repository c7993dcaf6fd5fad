// The Windows file watcher of the developer's hot reload: each watched file's state (volume, file
// index, size, last write) is compared with the one seen before, at most four times a second, so
// a file rewritten, replaced by a rename, created or removed is reported.
#include <filesystem>
#include <map>
#include <optional>

#include "platform/file_system.h"
#include "platform/file_watcher.h"
#include "platform/platform.h"

namespace brio {
namespace {

constexpr uint64_t kPollInterval = 250;  // milliseconds

std::optional<OsFileIdentity> CurrentState(const std::string& path) {
  OsFileIdentity identity;
  if (!GetOsFileIdentity(path, &identity)) return std::nullopt;
  return identity;
}

}  // namespace

struct FileWatcher::State {
  std::map<std::string, std::optional<OsFileIdentity>> files;  // path -> its state when last seen
  uint64_t next_poll = 0;                                      // on the system's millisecond clock
};

FileWatcher::FileWatcher() : state_(std::make_unique<State>()) {}

FileWatcher::~FileWatcher() = default;

std::string FileWatcher::Watch(const std::string& path) {
  std::string absolute = std::filesystem::absolute(path).lexically_normal().generic_string();
  state_->files.try_emplace(absolute, CurrentState(absolute));
  return absolute;
}

std::vector<std::string> FileWatcher::TakeChangedFiles() {
  std::vector<std::string> changed;
  uint64_t now = GetSystemMilliseconds();
  if (now < state_->next_poll) return changed;
  state_->next_poll = now + kPollInterval;
  for (auto& [path, seen] : state_->files) {
    std::optional<OsFileIdentity> current = CurrentState(path);
    if (current == seen) continue;
    seen = current;
    changed.push_back(path);
  }
  return changed;
}

}  // namespace brio
