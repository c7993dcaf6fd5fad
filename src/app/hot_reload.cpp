// Hot reload: RunScriptFile and the sound registry tell it of the files they use; the folder
// container that serves a file first gives its place on disk, which the file watcher follows.
#include "app/hot_reload.h"

#include <vector>

#include "audio/sound_registry.h"
#include "audio/sound_thread.h"
#include "platform/file_watcher.h"
#include "render/texture_manager.h"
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
void OnImageFileLoaded(const std::string& path) { GetHotReload().WatchImage(path); }
void OnSoundFileRegistered(const std::string& key, const std::string& path) {
  GetHotReload().WatchSound(key, path);
}

}  // namespace

HotReload::HotReload() = default;
HotReload::~HotReload() = default;

void HotReload::Start() {
  watcher_ = std::make_unique<FileWatcher>();
  SetScriptFileObserver(OnScriptFileRun);
  SetSoundFileObserver(OnSoundFileRegistered);
  SetImageFileObserver(OnImageFileLoaded);
}

void HotReload::Stop() {
  SetScriptFileObserver(nullptr);
  SetSoundFileObserver(nullptr);
  SetImageFileObserver(nullptr);
  watcher_.reset();
  files_.clear();
  images_.clear();
  std::lock_guard<std::mutex> lock(sounds_mutex_);
  new_sounds_.clear();
}

void HotReload::WatchScript(const std::string& path) { Watch({Kind::kScript, path, path}); }

void HotReload::WatchImage(const std::string& path) {
  if (images_.insert(path).second) Watch({Kind::kImage, path, path});
}

void HotReload::WatchSound(const std::string& key, const std::string& path) {
  std::lock_guard<std::mutex> lock(sounds_mutex_);
  new_sounds_.push_back({Kind::kSound, key, path});
}

void HotReload::Watch(const Watched& watched) {
  if (!watcher_ || !HasStorage()) return;
  std::string file = FileOnDisk(watched.path);
  if (!file.empty()) files_[watcher_->Watch(file)] = watched;
}

void HotReload::ReloadChangedFiles() {
  if (!watcher_) return;
  std::vector<Watched> sounds;
  {
    std::lock_guard<std::mutex> lock(sounds_mutex_);
    sounds.swap(new_sounds_);
  }
  for (const Watched& sound : sounds) Watch(sound);
  for (const std::string& file : watcher_->TakeChangedFiles()) {
    auto found = files_.find(file);
    if (found == files_.end()) continue;
    Watched watched = found->second;                 // the map may change while a script runs
    if (FileOnDisk(watched.path).empty()) continue;  // removed: the old version stays
    Reload(watched);
  }
}

void HotReload::Reload(const Watched& watched) {
  switch (watched.kind) {
    case Kind::kScript:
      if (RunScriptFile(watched.name)) CallScriptOnReload(watched.name);
      break;
    case Kind::kImage:
      if (HasTextureManager()) GetTextureManager().ReloadImageFile(watched.path);
      break;
    case Kind::kSound:
      PostSoundCommand({.kind = SoundCommandKind::kReloadSound, .text = watched.name});
      break;
  }
}

HotReload& GetHotReload() {
  static HotReload reload;
  return reload;
}

}  // namespace brio
