// Registration of script classes: the NewCpp constructor and registry metatable of each class,
// the static method list of each class level, and the dispatcher that calls a level's methods.
//
// A class level declares, beside its engine code (LÖVE-style, one table per level):
//   class Sprite : public LuaClass {
//    public:
//     static const ScriptClassInfo kScriptClass;                 // {"Sprite", &LuaClass::kScriptClass}
//     static const std::span<const ScriptMethod<Sprite>> kScriptMethods;
//     void RegisterMethods(lua_State* L) override {              // ancestors first, then this level
//       LuaClass::RegisterMethods(L);
//       RegisterMethodLevel<Sprite>(L);
//     }
//     int LuaSetX(lua_State* L);                                 // reads arguments, returns results
//   };
// and RegisterClass<Sprite> is one step of the start-up registration (script_api.h).
#pragma once

#include <cstddef>
#include <span>

#include "script/lua_class.h"
#include "script/native_entry.h"

namespace brio {

// One script method of a class level: its name and the member that runs it, which reads its
// arguments from the script state and returns how many results it pushed.
template <class T>
struct ScriptMethod {
  const char* name;
  int (T::*method)(lua_State* L);
};

// The __gc of every registry metatable: deletes the object of a script-owned userdata.
int FinaliseScriptObject(lua_State* L);

[[noreturn]] void ReportDeletedObjectCall(const char* method_name, const char* class_name);

// Dispatcher of the class level T: upvalue 1 is the method's index in T::kScriptMethods, the
// first argument the object's table.
template <class T>
int DispatchMethod(lua_State* L) {
  const std::span<const ScriptMethod<T>>& methods = T::kScriptMethods;
  auto index = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(1)));
  LuaClass* object = LiveObjectAt(L, 1, T::kScriptClass);
  if (!object || index >= methods.size()) {
    ReportDeletedObjectCall(index < methods.size() ? methods[index].name : "?", T::kScriptClass.name);
  }
  return (static_cast<T*>(object)->*methods[index].method)(L);
}

// Sets t[name] = a closure of T's dispatcher for every method of the level T, into the table on
// top of the stack. A later level's method replaces an earlier one of the same name.
template <class T>
void RegisterMethodLevel(lua_State* L) {
  const std::span<const ScriptMethod<T>>& methods = T::kScriptMethods;
  for (size_t i = 0; i < methods.size(); ++i) {
    lua_pushnumber(L, static_cast<lua_Number>(i));
    lua_pushcclosure(L, &NativeEntry<&DispatchMethod<T>>, 1);
    lua_setfield(L, -2, methods[i].name);
  }
}

// NewCpp<T>: a new T with its default constructor, returned as a script-owned table.
template <class T>
int ConstructScriptObject(lua_State* L) {
  PushNewObjectTable(L, new T(), T::kScriptClass);
  return 1;
}

// Sets the global "NewCpp" + name to T's constructor and creates the registry metatable named
// after the class with the finaliser as its one field.
template <class T>
void RegisterClass(lua_State* L) {
  lua_pushfstring(L, "NewCpp%s", T::kScriptClass.name);
  lua_pushcfunction(L, &NativeEntry<&ConstructScriptObject<T>>);
  lua_settable(L, LUA_GLOBALSINDEX);
  luaL_newmetatable(L, T::kScriptClass.name);
  lua_pushcfunction(L, &NativeEntry<&FinaliseScriptObject>);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}

}  // namespace brio
