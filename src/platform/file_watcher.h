// Watching files on disk for changes (the developer's hot reload): inotify on the files' folders,
// so that editors that save by writing a new file and renaming it over the old one are seen too.
#pragma once

#include <map>
#include <memory>
#include <set>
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
  void ReadEvents();

  int inotify_fd_ = -1;
  std::map<int, std::string> folders_;                  // watch descriptor -> folder
  std::map<std::string, std::set<std::string>> files_;  // folder -> watched names in it
  std::set<std::string> changed_;
};

}  // namespace brio
