// Registration of script classes, function families and tables.
#include "script/script_api.h"

namespace brio {
namespace {

// Every registered global function is a closure whose upvalue 1 is the address of this marker:
// how an engine function is told from a script's or a library's. Its upvalue 2 is its entry in
// the family's table, which names it in error texts. Calls never read either.
const char kEngineFunctionMarker = 0;

}  // namespace

void RegisterScriptFunctions(lua_State* L, const ScriptFunctionFamily& family) {
  for (const ScriptFunction& entry : family.functions) {
    lua_pushlightuserdata(L, const_cast<char*>(&kEngineFunctionMarker));
    lua_pushlightuserdata(L, const_cast<ScriptFunction*>(&entry));
    lua_pushcclosure(L, entry.function.entry(), 2);
    lua_setglobal(L, entry.name);
  }
}

void RegisterScriptApi(lua_State* L, const ScriptApi& api) {
  for (const ScriptClassRegistration& script_class : api.classes) script_class.registration(L);
  for (const ScriptFunctionFamily& family : api.families) RegisterScriptFunctions(L, family);
  for (const ScriptGlobal& global : api.globals) global.registration(L);
}

const char* EngineFunctionName(lua_State* L, int index) {
  if (!IsEngineFunction(L, index)) return nullptr;
  lua_getupvalue(L, index, 2);
  const auto* entry = static_cast<const ScriptFunction*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return entry ? entry->name : nullptr;
}

bool IsEngineFunction(lua_State* L, int index) {
  if (!lua_iscfunction(L, index)) return false;
  if (!lua_getupvalue(L, index, 1)) return false;
  bool marked = lua_touserdata(L, -1) == &kEngineFunctionMarker;
  lua_pop(L, 1);
  return marked;
}

}  // namespace brio
