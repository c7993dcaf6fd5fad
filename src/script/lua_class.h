// LuaClass, the root of every script-visible engine class, and the link between an engine object
// and its script table: Bind, Unbind, Disown, ObjectFromArgument, and the calls from engine code
// into the table's script functions.
#pragma once

#include <cstdint>

#include "script/lua_headers.h"

namespace brio {

// Identity of a script class: its name (of the NewCpp constructor and the registry metatable)
// and its base, so that a table can be checked to hold an object of a given class or a derived one.
struct ScriptClassInfo {
  const char* name;
  const ScriptClassInfo* base;  // null for LuaClass
};

bool IsScriptClassKindOf(const ScriptClassInfo& info, const ScriptClassInfo& ancestor);

class LuaClass {
 public:
  static const ScriptClassInfo kScriptClass;

  LuaClass() = default;
  LuaClass(const LuaClass&) = delete;
  LuaClass& operator=(const LuaClass&) = delete;
  // Unbinds the object, so that its table's later method calls are fatal errors.
  virtual ~LuaClass();
  // Puts the object's script methods into the table on top of the stack: every class level
  // registers its ancestors' levels first, then its own. LuaClass has none.
  virtual void RegisterMethods(lua_State* L) {}

  // The script state while the object is bound to its table, else null.
  lua_State* bound_state() const { return bound_state_; }

 private:
  friend void Bind(LuaClass* object, lua_State* L, int index);
  friend void Unbind(LuaClass* object);
  lua_State* bound_state_ = nullptr;
};

// The full userdata at t[0] of an object's table. The tag and the class let engine code tell a
// live engine table from anything a script can build; `object` is cleared when the engine
// object is deleted, for every table that still shares the userdata.
struct ScriptObjectSlot {
  static constexpr uint32_t kTag = 0x4c756e61;
  uint32_t tag;
  const ScriptClassInfo* script_class;
  LuaClass* object;
};

// The slot of the value at `index` when it is one of the engine's object userdata, else null.
ScriptObjectSlot* SlotAt(lua_State* L, int index);

// The engine object of the table at `index` when it is a live object of class `kind` (or of a
// class derived from it); null otherwise. Leaves the stack as it was.
LuaClass* LiveObjectAt(lua_State* L, int index, const ScriptClassInfo& kind);

// Pushes a new object table for `object`, which the script then owns (its registry metatable
// gives the userdata the class finaliser), with the object's methods registered into it.
void PushNewObjectTable(lua_State* L, LuaClass* object, const ScriptClassInfo& script_class);

// The engine object of the table given as the second script argument (the first after self).
// Anything that is not a live engine table of class T raises "Wrong argument for function".
LuaClass* CheckObjectArgument(lua_State* L, const ScriptClassInfo& kind);
template <class T>
T* ObjectFromArgument(lua_State* L) {
  return static_cast<T*>(CheckObjectArgument(L, T::kScriptClass));
}

// Takes the second script argument's table and removes its userdata's metatable, so that
// collecting the table no longer deletes the engine object.
void Disown(lua_State* L);
// Unbind(object), then registry[object] = the table at `index`; the object is bound.
void Bind(LuaClass* object, lua_State* L, int index);
// When bound: t[0] = 0, registry[object] = nil, unbound.
void Unbind(LuaClass* object);
// Pushes the object's table, or nil when the object is not bound.
void PushBoundTable(lua_State* L, const LuaClass* object);

// True when the object is bound and t[name] (metatables honoured) is a function.
bool HasLuaFunction(LuaClass* object, const char* name);
// When bound: t[name](t [, argument]) with no results through CallScript, origin
// "LuaClass::CallLuaFunction"; nothing when unbound. An object argument is passed as its table
// (nil when that object is not bound).
void CallLuaFunction(LuaClass* object, const char* name);
void CallLuaFunction(LuaClass* object, const char* name, double number);
void CallLuaFunction(LuaClass* object, const char* name, const LuaClass* argument);

}  // namespace brio
