// The engine's registration lists. Each subsystem offers its classes, function families and
// tables; this file only puts them in the order scripts see them registered.
#include "app/script_registration.h"

#include "app/file_lua.h"
#include "script/script_api.h"

namespace brio {

const ScriptApi& GetEngineScriptApi() {
  static const ScriptFunctionFamily families[] = {
      FileScriptFunctions(),
  };
  static const ScriptApi api{{}, families, {}};
  return api;
}

}  // namespace brio
