// The loader hook and the observer of RunScriptFile.
#include "script/script_file_loader.h"

namespace brio {
namespace {

ScriptFileLoader g_loader = nullptr;
ScriptFileObserver g_observer = nullptr;

}  // namespace

void SetScriptFileLoader(ScriptFileLoader loader) { g_loader = loader; }

void SetScriptFileObserver(ScriptFileObserver observer) { g_observer = observer; }

void NotifyScriptFileRun(const std::string& path) {
  if (g_observer) g_observer(path);
}

char* LoadScriptFile(const std::string& path, int* size) {
  return (g_loader ? g_loader : LoadScriptFileFromStorage)(path, size);
}

}  // namespace brio
