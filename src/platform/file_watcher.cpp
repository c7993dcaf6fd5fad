// The Linux file watcher: one inotify watch per folder that holds watched files, read without
// blocking once per call.
#include "platform/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

namespace brio {
namespace {

// A writer is reported when it closes the file, not at each write, so a save in several writes
// counts once it is complete. IN_MOVED_TO catches a finished file renamed over the old one.
constexpr uint32_t kChangeEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

}  // namespace

struct FileWatcher::State {
  void ReadEvents();

  // Stays -1 when inotify cannot start. Watch then still records names and returns paths, and
  // TakeChangedFiles gives an empty list.
  int inotify_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  std::map<int, std::string> folders;                  // watch descriptor -> folder
  std::map<std::string, std::set<std::string>> files;  // folder -> watched names in it
  // Being a set, it folds repeats: a file created and then closed after writing raises two events
  // but is listed once.
  std::set<std::string> changed;
};

FileWatcher::FileWatcher() : state_(std::make_unique<State>()) {}

FileWatcher::~FileWatcher() {
  if (state_->inotify_fd >= 0) close(state_->inotify_fd);
}

std::string FileWatcher::Watch(const std::string& path) {
  std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  std::string folder = absolute.parent_path().string(), name = absolute.filename().string();
  auto [entry, new_folder] = state_->files.try_emplace(folder);
  entry->second.insert(name);
  // Only the first file of a folder adds a watch; a second one there just joins the folder's set
  // of names.
  if (new_folder && state_->inotify_fd >= 0) {
    int watch = inotify_add_watch(state_->inotify_fd, folder.c_str(), kChangeEvents);
    if (watch >= 0) state_->folders[watch] = folder;
  }
  return absolute.string();
}

void FileWatcher::State::ReadEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    ssize_t count = read(inotify_fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // With the descriptor non-blocking, an empty queue gives -1 with EAGAIN, which is the normal
    // way out.
    if (count <= 0) return;
    for (ssize_t offset = 0; offset < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Moves on before the checks below, so that their `continue` cannot meet the same event
      // again. `len` counts the name's padding too.
      offset += ssize_t(sizeof(inotify_event) + event->len);
      auto folder = folders.find(event->wd);
      // An event without a name concerns the folder itself, and a queue overflow carries
      // descriptor -1, which no folder has.
      if (folder == folders.end() || event->len == 0) continue;
      const std::set<std::string>& names = files[folder->second];
      if (names.count(event->name)) changed.insert(folder->second + "/" + event->name);
    }
  }
}

std::vector<std::string> FileWatcher::TakeChangedFiles() {
  if (state_->inotify_fd >= 0) state_->ReadEvents();
  std::vector<std::string> changed(state_->changed.begin(), state_->changed.end());
  state_->changed.clear();
  return changed;
}

}  // namespace brio
