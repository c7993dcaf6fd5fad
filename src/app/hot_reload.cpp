// Hot reload of scripts: RunScriptFile tells it of every file it runs; the folder container that
// serves the file first gives its place on disk, which the file watcher follows.
#include "app/hot_reload.h"

#include <vector>

#include "platform/file_watcher.h"
#include "script/script_call.h"
#include "script/script_callbacks.h"
#include "script/script_file_loader.h"
#include "storage/storage.h"

namespace brio {
namespace {

// The operating-system file behind `path` when the first container holding it is a folder; a
// file served by a pack or an archive cannot change under the game.
std::string FileOnDisk(const std::string& path) {
  for (const std::unique_ptr<StorageContainer>& container : GetStorage().Chain()) {
    FileInfo info;
    if (!container->GetFileInfo(path, &info) || info.size < 0) continue;
    FileDescription description;
    if (!container->IsFileSystem() || !container->Query(path, &description)) return "";
    return description.file;
  }
  return "";
}

void OnScriptFileRun(const std::string& path) { GetHotReload().WatchScript(path); }

}  // namespace

HotReload::HotReload() = default;
HotReload::~HotReload() = default;

void HotReload::Start() {
  watcher_ = std::make_unique<FileWatcher>();
  SetScriptFileObserver(OnScriptFileRun);
}

void HotReload::Stop() {
  SetScriptFileObserver(nullptr);
  watcher_.reset();
  scripts_.clear();
}

void HotReload::WatchScript(const std::string& path) {
  if (!watcher_ || !HasStorage()) return;
  std::string file = FileOnDisk(path);
  if (file.empty()) return;
  scripts_[watcher_->Watch(file)] = path;
}

void HotReload::RunChangedScripts() {
  if (!watcher_) return;
  for (const std::string& file : watcher_->TakeChangedFiles()) {
    auto script = scripts_.find(file);
    if (script == scripts_.end()) continue;
    std::string path = script->second;       // the map may change while the script runs
    if (FileOnDisk(path).empty()) continue;  // removed: the old version keeps running
    if (RunScriptFile(path)) CallScriptOnReload(path);
  }
}

HotReload& GetHotReload() {
  static HotReload reload;
  return reload;
}

}  // namespace brio
