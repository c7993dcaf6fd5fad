// The developer's hot reload (developer mode only): the script files the game runs, the image
// files its textures are made from and the sound files it registers are watched where a folder
// of the storage chain holds them. A changed script runs again at the start of the next frame,
// after which the script's optional global on_reload(path) is called; a changed image's textures
// are made again at once; a changed sound is decoded again at its next play.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace brio {

class FileWatcher;

class HotReload {
 public:
  HotReload();
  ~HotReload();

  // From now on script files that run, image files that are loaded and sound files that are
  // registered are watched.
  void Start();
  void Stop();
  // Serves the files changed since the last call. A script version that fails to load or run is
  // the usual warning, and what the old version defined stays.
  void ReloadChangedFiles();

  // The script file at `path` (a storage path) ran.
  void WatchScript(const std::string& path);
  // An image file a texture is made from (the first time only costs a lookup).
  void WatchImage(const std::string& path);
  // A sound of the sound thread's registry: called on that thread, watched from the next frame.
  void WatchSound(const std::string& key, const std::string& path);

 private:
  enum class Kind { kScript, kImage, kSound };
  struct Watched {
    Kind kind;
    std::string name;  // the script's storage path, or the sound's key
    std::string path;  // the storage path
  };
  void Watch(const Watched& watched);
  void Reload(const Watched& watched);

  std::unique_ptr<FileWatcher> watcher_;
  std::map<std::string, Watched> files_;  // operating-system path -> what it is
  std::set<std::string> images_;          // storage paths of the images already looked at
  std::mutex sounds_mutex_;
  std::vector<Watched> new_sounds_;  // registered on the sound thread, not watched yet
};

HotReload& GetHotReload();

}  // namespace brio
