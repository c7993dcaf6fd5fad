// The loader hook of RunScriptFile.
#include "script/script_file_loader.h"

namespace brio {
namespace {

ScriptFileLoader g_loader = nullptr;

}  // namespace

void SetScriptFileLoader(ScriptFileLoader loader) { g_loader = loader; }

char* LoadScriptFile(const std::string& path, int* size) {
  return (g_loader ? g_loader : LoadScriptFileFromStorage)(path, size);
}

}  // namespace brio
