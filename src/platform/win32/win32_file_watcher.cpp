// The Windows file watcher of the developer's hot reload: not realised yet, so nothing is ever
// reported as changed and scripts are run again only when the game starts again.
#include "platform/file_watcher.h"

#include <filesystem>

namespace brio {

FileWatcher::FileWatcher() = default;

FileWatcher::~FileWatcher() = default;

std::string FileWatcher::Watch(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().generic_string();
}

std::vector<std::string> FileWatcher::TakeChangedFiles() { return {}; }

}  // namespace brio
