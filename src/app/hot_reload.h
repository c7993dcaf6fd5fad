// The developer's hot reload (developer mode only): every script file the game runs from a folder
// is watched, and when one changes on disk it runs again at the start of the next frame, after
// which the script's optional global on_reload(path) is called.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace brio {

class FileWatcher;

class HotReload {
 public:
  HotReload();
  ~HotReload();

  // From now on script files that run are watched.
  void Start();
  void Stop();
  // Runs the changed scripts again; a version that fails to load or run is the usual warning,
  // and what the old version defined stays.
  void RunChangedScripts();

  // The script file at `path` (a storage path) ran: watch it when a folder of the chain holds it.
  void WatchScript(const std::string& path);

 private:
  std::unique_ptr<FileWatcher> watcher_;
  std::map<std::string, std::string> scripts_;  // operating-system path -> storage path
};

HotReload& GetHotReload();

}  // namespace brio
