// LuaClass and the object-table link: slots, binding, disowning, and engine-to-script calls.
#include "script/lua_class.h"

#include "script/script_arguments.h"
#include "script/script_call.h"
#include "script/script_state.h"

namespace brio {
namespace {

constexpr const char* kCallOrigin = "LuaClass::CallLuaFunction";
constexpr const char* kCallSource = "src\\lua_bound";

// Pushes t[0] of the table at `index` (an ordinary lookup, so tables that inherit an object
// through __index work like the object's own).
void PushObjectField(lua_State* L, int index) {
  lua_pushinteger(L, 0);
  lua_gettable(L, index < 0 ? index - 1 : index);
}

void DropRegistryLink(lua_State* L, const LuaClass* object) {
  lua_pushlightuserdata(L, const_cast<LuaClass*>(object));
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Calls t[name](t, extra...) of a bound object; `push_extra` pushes the extra arguments.
template <typename PushExtra>
void CallBoundFunction(LuaClass* object, const char* name, PushExtra push_extra) {
  if (!object->bound_state()) return;
  lua_State* L = GetScriptState();
  PushBoundTable(L, object);
  if (lua_istable(L, -1) && PushFieldProtected(-1, name, kCallOrigin, kCallSource, __LINE__)) {
    lua_pushvalue(L, -2);
    int nargs = 1 + push_extra(L);
    CallScript(nargs, 0, kCallOrigin, kCallSource, __LINE__);
  }
  lua_pop(L, 1);
}

}  // namespace

ScriptObjectSlot* SlotAt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  if (lua_objlen(L, index) != sizeof(ScriptObjectSlot)) return nullptr;
  auto* slot = static_cast<ScriptObjectSlot*>(lua_touserdata(L, index));
  return slot->tag == ScriptObjectSlot::kTag ? slot : nullptr;
}

const ScriptClassInfo LuaClass::kScriptClass{"LuaClass", nullptr};

LuaClass::~LuaClass() { Unbind(this); }

bool IsScriptClassKindOf(const ScriptClassInfo& info, const ScriptClassInfo& ancestor) {
  for (const ScriptClassInfo* level = &info; level; level = level->base) {
    if (level == &ancestor) return true;
  }
  return false;
}

LuaClass* LiveObjectAt(lua_State* L, int index, const ScriptClassInfo& kind) {
  if (!lua_istable(L, index)) return nullptr;
  PushObjectField(L, index);
  ScriptObjectSlot* slot = SlotAt(L, -1);
  lua_pop(L, 1);
  if (!slot || !slot->object || !IsScriptClassKindOf(*slot->script_class, kind)) return nullptr;
  return slot->object;
}

void PushNewObjectTable(lua_State* L, LuaClass* object, const ScriptClassInfo& script_class) {
  lua_newtable(L);
  auto* slot = static_cast<ScriptObjectSlot*>(lua_newuserdata(L, sizeof(ScriptObjectSlot)));
  *slot = ScriptObjectSlot{ScriptObjectSlot::kTag, &script_class, object};
  luaL_getmetatable(L, script_class.name);
  lua_setmetatable(L, -2);
  lua_rawseti(L, -2, 0);
  object->RegisterMethods(L);
}

LuaClass* CheckObjectArgument(lua_State* L, const ScriptClassInfo& kind) {
  LuaClass* object = LiveObjectAt(L, 2, kind);
  if (!object) RaiseScriptError(L, "%s", kWrongArgumentText);
  return object;
}

void Disown(lua_State* L) {
  CheckObjectArgument(L, LuaClass::kScriptClass);
  PushObjectField(L, 2);
  lua_pushnil(L);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void Bind(LuaClass* object, lua_State* L, int index) {
  int table = index < 0 ? lua_gettop(L) + index + 1 : index;
  // Adopting a bound object again only moves its link: its table must stay usable.
  if (object->bound_state_) DropRegistryLink(object->bound_state_, object);
  lua_pushlightuserdata(L, object);
  lua_pushvalue(L, table);
  lua_rawset(L, LUA_REGISTRYINDEX);
  // The main state, never a coroutine's thread that may die before the object.
  object->bound_state_ = GetScriptState();
}

void Unbind(LuaClass* object) {
  lua_State* L = object->bound_state_;
  if (!L) return;
  PushBoundTable(L, object);
  if (lua_istable(L, -1)) {
    lua_rawgeti(L, -1, 0);
    ScriptObjectSlot* slot = SlotAt(L, -1);
    if (slot && slot->object == object) slot->object = nullptr;  // copies of t[0] die too
    lua_pop(L, 1);
    lua_pushinteger(L, 0);
    lua_rawseti(L, -2, 0);
  }
  lua_pop(L, 1);
  DropRegistryLink(L, object);
  object->bound_state_ = nullptr;
}

void PushBoundTable(lua_State* L, const LuaClass* object) {
  if (!object || !object->bound_state()) {
    lua_pushnil(L);
    return;
  }
  lua_pushlightuserdata(L, const_cast<LuaClass*>(object));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

bool HasLuaFunction(LuaClass* object, const char* name) {
  if (!object->bound_state()) return false;
  lua_State* L = GetScriptState();
  PushBoundTable(L, object);
  bool found = false;
  if (lua_istable(L, -1) && PushFieldProtected(-1, name, kCallOrigin, kCallSource, __LINE__)) {
    found = lua_isfunction(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return found;
}

void CallLuaFunction(LuaClass* object, const char* name) {
  CallBoundFunction(object, name, [](lua_State*) { return 0; });
}

void CallLuaFunction(LuaClass* object, const char* name, double number) {
  CallBoundFunction(object, name, [number](lua_State* L) {
    lua_pushnumber(L, number);
    return 1;
  });
}

void CallLuaFunction(LuaClass* object, const char* name, const LuaClass* argument) {
  CallBoundFunction(object, name, [argument](lua_State* L) {
    PushBoundTable(L, argument);
    return 1;
  });
}

}  // namespace brio
