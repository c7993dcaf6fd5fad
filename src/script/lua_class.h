// LuaClass, the root of every script-visible engine class, its script class description (name,
// base, method list, layout-table hooks), and the link between an engine object and its script
// table: Bind, Unbind, Disown, ObjectFromArgument, and the calls from engine code into the
// table's script functions.
#pragma once

#include <cstdint>
#include <span>

#include "script/script_doc.h"

// The interpreter's state, known here by name only: engine classes that scripts see, and the core
// code that calls their script functions, never touch the interpreter themselves.
struct lua_State;

namespace brio {

// A C function as the interpreter calls it (ScriptCFunction).
using ScriptCFunction = int (*)(lua_State* L);

class LuaClass;
struct ScriptClassInfo;

// A script method's C function, made only by Method<&Binding> (script_class.h), so that a method
// table cannot list a bare function by mistake. `self_class` is the class the binding takes.
class MethodDoor {
 public:
  constexpr MethodDoor() = default;
  constexpr MethodDoor(ScriptCFunction door_entry, const ScriptClassInfo* binding_class)
      : entry_(door_entry), self_class_(binding_class) {}
  ScriptCFunction entry() const { return entry_; }
  const ScriptClassInfo& self_class() const { return *self_class_; }

 private:
  ScriptCFunction entry_ = nullptr;
  const ScriptClassInfo* self_class_ = nullptr;
};

// One script method of a class level: its name, the door that runs its binding and its reference
// text (arguments after self → results, and what it does), which every entry must give. The empty
// method only fills joined tables before they are copied into.
struct ScriptMethod {
  constexpr ScriptMethod() = default;
  constexpr ScriptMethod(const char* method_name, MethodDoor method_door, ScriptDoc reference)
      : name(method_name), door(method_door), doc(reference) {}
  const char* name = nullptr;
  MethodDoor door;
  ScriptDoc doc;
};

// How a class level reads its keys from a layout table, writes them into one (the table is on
// top of the stack either way) or looks up the optional script callbacks of an object after a
// layout was read. Made by LayoutHook<&Function> (script_class.h).
using LayoutHookFunction = void (*)(LuaClass& object, lua_State* L);

// A script class: the name of its NewCpp constructor and registry metatable, its base (so that a
// table can be checked to hold an object of a class or of one derived from it), the methods this
// level adds, and this level's layout hooks (null when it has none). An object gets the methods
// of every level from the root down, so a later level's method replaces an earlier one's; its
// layout is read and written level by level in the same order. `about` (one line of what the
// class is) and `layout_keys` (the keys this level's layout reader takes, in markdown) are the
// class's text in the reference.
struct ScriptClassInfo {
  const char* name;
  const ScriptClassInfo* base;  // null for LuaClass
  const char* about = nullptr;
  std::span<const ScriptMethod> methods = {};
  LayoutHookFunction read_layout = nullptr;
  LayoutHookFunction write_layout = nullptr;
  LayoutHookFunction find_callbacks = nullptr;
  const char* layout_keys = nullptr;
};

bool IsScriptClassKindOf(const ScriptClassInfo& info, const ScriptClassInfo& ancestor);

// The levels of a class from the root (LuaClass) down to the class itself.
int ScriptClassLevels(const ScriptClassInfo& info, const ScriptClassInfo* levels[], int capacity);

struct ScriptObjectSlot;

class LuaClass {
 public:
  static const ScriptClassInfo kScriptClass;

  LuaClass() = default;
  LuaClass(const LuaClass&) = delete;
  LuaClass& operator=(const LuaClass&) = delete;
  // Unbinds the object, so that every later method call through any table that reaches it is a
  // fatal error.
  virtual ~LuaClass();

  // The script state while the object is bound to its table, else null.
  lua_State* bound_state() const { return bound_state_; }

 private:
  friend void Bind(LuaClass* object, lua_State* L, int index);
  friend void Unbind(LuaClass* object);
  friend void PushNewObjectTable(lua_State* L, LuaClass* object, const ScriptClassInfo& script_class);
  lua_State* bound_state_ = nullptr;
  // The object's userdata, made with its table; null for objects no script has seen. It stays
  // alive as long as the object: the script's table holds it while the script owns the object,
  // the registry once the engine does.
  ScriptObjectSlot* slot_ = nullptr;
};

// The full userdata at t[0] of an object's table. The tag and the class let engine code tell a
// live engine table from anything a script can build; `object` is cleared when the engine
// object is deleted, whichever table (or copy of t[0], or table inheriting it) reached it.
struct ScriptObjectSlot {
  static constexpr uint32_t kTag = 0x4c756e61;
  uint32_t tag;
  const ScriptClassInfo* script_class;
  LuaClass* object;
};

// The slot of the value at `index` when it is one of the engine's object userdata, else null.
ScriptObjectSlot* SlotAt(lua_State* L, int index);

// The engine object of the table at `index` when it is a live object of class `kind` (or of a
// class derived from it); null otherwise. t[0] is an ordinary lookup, so a table inheriting an
// object through __index works like the object's own. Leaves the stack as it was.
LuaClass* LiveObjectAt(lua_State* L, int index, const ScriptClassInfo& kind);
// The same, with the class the object was made as (the most derived one), or null.
const ScriptClassInfo* LiveObjectClassAt(lua_State* L, int index);

// What the value at `index` is to the engine: no object table at all, a table of a live object,
// or one whose object was deleted (its slot cleared, or the number 0 that unbinding leaves at
// t[0]). `made_as` receives the object's class when its slot tells it, else null.
enum class ObjectState { kNotAnObject, kLive, kDeleted };
ObjectState ObjectStateAt(lua_State* L, int index, const ScriptClassInfo** made_as);

// Pushes a new object table for `object`, which the script then owns (its registry metatable
// gives the userdata the class finaliser), with the methods of every level registered into it.
void PushNewObjectTable(lua_State* L, LuaClass* object, const ScriptClassInfo& script_class);

// The engine object of the table given as the second script argument (the first after self).
// Anything that is not a live engine table of class T raises "Wrong argument for function".
LuaClass* CheckObjectArgument(lua_State* L, const ScriptClassInfo& kind);
// "Wrong argument for function" for the argument at `index`, which should be a live object of
// class `kind`.
[[noreturn]] void RaiseObjectArgumentError(lua_State* L, int index, const ScriptClassInfo& kind);
template <class T>
T* ObjectFromArgument(lua_State* L) {
  return static_cast<T*>(CheckObjectArgument(L, T::kScriptClass));
}

// Takes the second script argument's table and removes its userdata's metatable, so that
// collecting the table no longer deletes the engine object; the registry keeps the userdata
// for as long as the object lives.
void Disown(lua_State* L);
// Takes ownership of `object` through its table at `index`: disowned (as Disown does) and bound.
// Adopting an object again through the same or another table is no error.
void Adopt(LuaClass* object, lua_State* L, int index);
// Unbind(object), then registry[object] = the table at `index`; the object is bound.
void Bind(LuaClass* object, lua_State* L, int index);
// When bound: t[0] = 0, registry[object] = nil, unbound.
void Unbind(LuaClass* object);
// Pushes the object's table, or nil when the object is not bound.
void PushBoundTable(lua_State* L, const LuaClass* object);

// Where an engine-to-script call is reported from when it fails (CallScript's origin, source
// tag and line): user-visible texts of the report.
struct ScriptCallSite {
  const char* origin;
  const char* source;
  int line;
};

// True when the object is bound and t[name] (metatables honoured) is a function.
bool HasLuaFunction(LuaClass* object, const char* name);
// When bound: t[name](t [, argument]) with no results through CallScript, origin
// "LuaClass::CallLuaFunction"; nothing when unbound. An object argument is passed as its table
// (nil when that object is not bound).
void CallLuaFunction(LuaClass* object, const char* name);
void CallLuaFunction(LuaClass* object, const char* name, double number);
void CallLuaFunction(LuaClass* object, const char* name, const LuaClass* argument);
// When bound: t[name](t) with one result, reported as `site`; true when the function returned
// the boolean true. False when unbound or when the call failed.
bool CallLuaFunctionForTrue(LuaClass* object, const char* name, const ScriptCallSite& site);

}  // namespace brio
