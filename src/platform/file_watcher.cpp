// The Linux file watcher: one inotify watch per folder that holds watched files, read without
// blocking once per call.
#include "platform/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace brio {
namespace {

constexpr uint32_t kChangeEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

}  // namespace

FileWatcher::FileWatcher() : inotify_fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatcher::~FileWatcher() {
  if (inotify_fd_ >= 0) close(inotify_fd_);
}

std::string FileWatcher::Watch(const std::string& path) {
  std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  std::string folder = absolute.parent_path().string(), name = absolute.filename().string();
  auto [entry, new_folder] = files_.try_emplace(folder);
  entry->second.insert(name);
  if (new_folder && inotify_fd_ >= 0) {
    int watch = inotify_add_watch(inotify_fd_, folder.c_str(), kChangeEvents);
    if (watch >= 0) folders_[watch] = folder;
  }
  return absolute.string();
}

void FileWatcher::ReadEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    ssize_t count = read(inotify_fd_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    for (ssize_t offset = 0; offset < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += ssize_t(sizeof(inotify_event) + event->len);
      auto folder = folders_.find(event->wd);
      if (folder == folders_.end() || event->len == 0) continue;
      const std::set<std::string>& names = files_[folder->second];
      if (names.count(event->name)) changed_.insert(folder->second + "/" + event->name);
    }
  }
}

std::vector<std::string> FileWatcher::TakeChangedFiles() {
  if (inotify_fd_ >= 0) ReadEvents();
  std::vector<std::string> changed(changed_.begin(), changed_.end());
  changed_.clear();
  return changed;
}

}  // namespace brio
