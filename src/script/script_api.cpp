// Registration of script classes, function families and tables.
#include "script/script_api.h"

#include "script/native_entry.h"

namespace brio {
namespace {

// Every registered global function is a closure of this, upvalue 1 pointing at its table entry.
int CallScriptFunction(lua_State* L) {
  auto* entry = static_cast<const ScriptFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
  return EnterNative(L, entry->function);
}

}  // namespace

void RegisterScriptFunctions(lua_State* L, ScriptFunctionFamily family) {
  for (const ScriptFunction& entry : family) {
    lua_pushlightuserdata(L, const_cast<ScriptFunction*>(&entry));
    lua_pushcclosure(L, &CallScriptFunction, 1);
    lua_setglobal(L, entry.name);
  }
}

void RegisterScriptApi(lua_State* L, const ScriptApi& api) {
  for (ScriptRegistration register_class : api.classes) register_class(L);
  for (ScriptFunctionFamily family : api.families) RegisterScriptFunctions(L, family);
  for (ScriptRegistration register_table : api.tables) register_table(L);
}

bool IsEngineFunction(lua_State* L, int index) {
  return lua_tocfunction(L, index) == &CallScriptFunction;
}

}  // namespace brio
