// The parts of class registration shared by every class: the finaliser and the dispatcher's
// fatal error.
#include "script/script_class.h"

#include "base/report.h"

namespace brio {

int FinaliseScriptObject(lua_State* L) {
  ScriptObjectSlot* slot = SlotAt(L, 1);
  // A disowned userdata has no metatable: its object belongs to the engine.
  if (!slot || !slot->object || !lua_getmetatable(L, 1)) return 0;
  lua_pop(L, 1);
  LuaClass* object = slot->object;
  slot->object = nullptr;
  delete object;
  return 0;
}

void ReportDeletedObjectCall(const char* method_name, const char* class_name) {
  ReportError("Luna", __LINE__, "Trying to call method '%s' from a deleted C++ object of %s type",
              method_name, class_name);
}

}  // namespace brio
