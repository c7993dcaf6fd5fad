// Watching files on disk for changes (the developer's hot reload). On Linux inotify watches the
// files' folders, so editors that save by writing a new file and renaming it over the old one are
// seen too; on Windows the watched files' states are compared a few times a second.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brio {

class FileWatcher {
 public:
  FileWatcher();
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // Starts watching the file at `path` (an operating-system path); watching it twice is once.
  // Returns the path as TakeChangedFiles gives it (absolute and normalised).
  std::string Watch(const std::string& path);
  // The watched files written, replaced, created or removed since the last call, each once,
  // without waiting.
  std::vector<std::string> TakeChangedFiles();

 private:
  struct State;  // the system's own: inotify's watches, or the polled files' last states
  std::unique_ptr<State> state_;
};

}  // namespace brio
