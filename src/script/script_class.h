// The binding of script classes: the NewCpp constructor and registry metatable of each class,
// the door through which a script method reaches its binding, the field getters and setters,
// and the level-by-level layout hooks.
//
// A class keeps its engine code free of Lua; its binding file (`sprite_lua.cpp`) holds free
// functions that take the object and the script state, its method table with each method's
// reference text (arguments after self → results, and what it does) and its class record:
//   int SpriteSetFrame(Sprite& self, lua_State* L) {      // reads arguments, calls the core,
//     self.SetFrame(CheckNumberArgument(L, 2));           // returns the number of results
//     return 0;
//   }
//   constexpr auto kSpriteMethods = std::to_array<ScriptMethod>({
//       {"SetFrame", Method<&SpriteSetFrame>, {"number", "shows that frame"}},
//       {"Frame", FieldGetter<&Sprite::frame>, {"→ number", "the frame shown"}},
//       {"SetLooping", FieldSetter<&Sprite::looping>, {"boolean", "the frames loop"}},
//   });
//   const ScriptClassInfo Sprite::kScriptClass{.name = "Sprite", .base = &Base::kScriptClass,
//       .about = "A frame of a sprite sheet.", .methods = kSpriteMethods,
//       .read_layout = LayoutHook<&ReadSpriteLayout>, .layout_keys = "`frame`, `looping`."};
// and ClassRegistration<Sprite> is its entry in the start-up registration (script_api.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "script/lua_class.h"
#include "script/native_entry.h"
#include "script/script_api.h"
#include "script/script_arguments.h"

namespace brio {

// The object type a binding `int Binding(Self& self, lua_State* L)` (or a layout hook
// `void Hook(Self& self, lua_State* L)`) takes.
template <class Function>
struct BindingSelfOf;
template <class Self, class Result>
struct BindingSelfOf<Result (*)(Self&, lua_State*)> {
  using Type = Self;
};
template <auto Binding>
using BindingSelf = typename BindingSelfOf<decltype(Binding)>::Type;

// "Trying to call method '%s' from a deleted C++ object of %s type", with the name of the method
// being called (its closure's upvalue) and its class level.
[[noreturn]] void ReportDeletedObjectCall(lua_State* L, const ScriptClassInfo& level);

// The engine side of a method call: the first argument must be a live object of the class level
// that lists the method (the class its binding takes, or one derived from it), else the call is
// fatal.
template <auto Binding>
int MethodBody(lua_State* L) {
  using Self = BindingSelf<Binding>;
  LuaClass* object = LiveObjectAt(L, 1, Self::kScriptClass);
  if (!object) ReportDeletedObjectCall(L, Self::kScriptClass);
  return Binding(static_cast<Self&>(*object), L);
}

// The door of a method binding, a C function of its own entered through the native entry (the
// fatal-error catch and, in debug builds, the stack check). A class level lists only bindings
// that take the level's own class.
template <auto Binding>
inline constexpr MethodDoor Method{&NativeEntry<&MethodBody<Binding>>, &BindingSelf<Binding>::kScriptClass};

// Getters and setters of a field: the value is pushed as a script value, and set from the first
// argument after self with the checked reader of its type (a boolean must be a boolean).
template <class MemberPointer>
struct MemberPointerOf;
template <class Owner, class Value>
struct MemberPointerOf<Value Owner::*> {
  using OwnerType = Owner;
  using ValueType = Value;
};
template <auto Field>
using FieldOwner = typename MemberPointerOf<decltype(Field)>::OwnerType;
template <auto Field>
using FieldValue = typename MemberPointerOf<decltype(Field)>::ValueType;

inline int PushScriptValue(lua_State* L, bool value) { return PushBool(L, value); }
inline int PushScriptValue(lua_State* L, float value) { return PushNumber(L, value); }
inline int PushScriptValue(lua_State* L, const std::string& value) { return PushString(L, value.c_str()); }

inline void ReadScriptArgument(lua_State* L, bool* value) { *value = CheckBoolArgument(L); }
inline void ReadScriptArgument(lua_State* L, float* value) { *value = CheckNumberArgument(L, 2); }
inline void ReadScriptArgument(lua_State* L, std::string* value) { *value = CheckStringArgument(L, 2); }

template <auto Field>
int GetField(FieldOwner<Field>& self, lua_State* L) {
  return PushScriptValue(L, self.*Field);
}

template <auto Field>
int SetField(FieldOwner<Field>& self, lua_State* L) {
  FieldValue<Field> value{};
  ReadScriptArgument(L, &value);
  self.*Field = value;
  return 0;
}

template <auto Field>
inline constexpr MethodDoor FieldGetter = Method<&GetField<Field>>;
template <auto Field>
inline constexpr MethodDoor FieldSetter = Method<&SetField<Field>>;

// One method table made of several (a class's own methods and a shared piece).
template <size_t... Sizes>
constexpr std::array<ScriptMethod, (Sizes + ...)> JoinMethods(
    const std::array<ScriptMethod, Sizes>&... lists) {
  std::array<ScriptMethod, (Sizes + ...)> joined{};
  size_t next = 0;
  ((std::copy(lists.begin(), lists.end(), joined.begin() + next), next += Sizes), ...);
  return joined;
}

template <auto Hook>
void RunLayoutHook(LuaClass& object, lua_State* L) {
  Hook(static_cast<BindingSelf<Hook>&>(object), L);
}
// A layout hook `void Hook(Self& self, lua_State* L)` as a class record's entry.
template <auto Hook>
inline constexpr LayoutHookFunction LayoutHook = &RunLayoutHook<Hook>;

// Every level's layout reader (or writer), from the root down, when the value on top of the stack
// is a table; anything else is left alone. `info` is the class the object was made as.
void ReadLayout(LuaClass& object, const ScriptClassInfo& info, lua_State* L);
void WriteLayout(LuaClass& object, const ScriptClassInfo& info, lua_State* L);
// Every level's lookup of the optional script callbacks the object's table defines.
void FindScriptCallbacks(LuaClass& object, const ScriptClassInfo& info, lua_State* L);

// Replaces the slot userdata on top of the stack by a new object table for it: t[0] = the slot and
// t[name] = the method's closure for every method of every level of `info` (a later level's method
// replacing an earlier one of the same name). The closures are the class's own, shared by all its
// objects.
void PushObjectTable(lua_State* L, const ScriptClassInfo& info);

// The __gc of every registry metatable: deletes the object of a script-owned userdata.
int FinaliseScriptObject(lua_State* L);

// A fatal error when a level lists a method whose binding takes another class than the level's:
// the door checks the object against the binding's class and names it in its fatal error.
void CheckMethodLevels(const ScriptClassInfo& info);

// Tells the collector that a new script-owned object holds `engine_bytes` of memory it cannot
// see: it does that much collector work, as if the script had allocated those bytes.
void StepCollectorForEngineBytes(lua_State* L, size_t engine_bytes);

// NewCpp<T>: a new T with its default constructor, returned as a script-owned table.
template <class T>
int ConstructScriptObject(lua_State* L) {
  PushNewObjectTable(L, new T(), T::kScriptClass);
  StepCollectorForEngineBytes(L, sizeof(T));
  return 1;
}

// Sets the global "NewCpp" + name to T's constructor and creates the registry metatable named
// after the class with the finaliser as its one field.
template <class T>
void RegisterClass(lua_State* L) {
  CheckMethodLevels(T::kScriptClass);
  lua_pushfstring(L, "NewCpp%s", T::kScriptClass.name);
  lua_pushcfunction(L, &NativeEntry<&ConstructScriptObject<T>>);
  lua_settable(L, LUA_GLOBALSINDEX);
  luaL_newmetatable(L, T::kScriptClass.name);
  lua_pushcfunction(L, &NativeEntry<&FinaliseScriptObject>);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}

// T's entry in the start-up registration (ScriptApi::classes).
template <class T>
inline constexpr ScriptClassRegistration ClassRegistration{&T::kScriptClass, &RegisterClass<T>};

}  // namespace brio
