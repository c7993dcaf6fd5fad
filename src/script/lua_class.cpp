// LuaClass and the object-table link: slots, binding, disowning, and engine-to-script calls.
#include "script/lua_class.h"

#include <cstdio>

#include "base/report_sources.h"
#include "script/call_description.h"
#include "script/script_arguments.h"
#include "script/script_call.h"
#include "script/script_class.h"
#include "script/script_state.h"

namespace brio {
namespace {

// The origin, like the source tag, is a user-visible text of the report.
constexpr ScriptCallSite kCallLuaFunctionSite{"LuaClass::CallLuaFunction", report_source::kBoundCall,
                                              __LINE__};

// Pushes t[0] of the table at `index` (an ordinary lookup, so tables that inherit an object
// through __index work like the object's own).
void PushObjectField(lua_State* L, int index) {
  lua_pushinteger(L, 0);
  lua_gettable(L, index < 0 ? index - 1 : index);
}

void DropRegistryLink(lua_State* L, const void* key) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Calls t[name](t, extra...) of a bound object with `results` results left on the stack for
// `use_results`; `push_extra` pushes the extra arguments and returns their count.
template <typename PushExtra, typename UseResults>
void CallBoundFunction(LuaClass* object, const char* name, const ScriptCallSite& site, int results,
                       PushExtra push_extra, UseResults use_results) {
  if (!object->bound_state()) return;
  lua_State* L = GetScriptState();
  PushBoundTable(L, object);
  if (lua_istable(L, -1) && PushFieldProtected(-1, name, site.origin, site.source, site.line)) {
    lua_pushvalue(L, -2);
    int nargs = 1 + push_extra(L);
    if (CallScript(nargs, results, site.origin, site.source, site.line) == 0) {
      use_results(L);
      lua_pop(L, results);
    }
  }
  lua_pop(L, 1);
}

void CallWithoutResults(LuaClass* object, const char* name, int (*push_extra)(lua_State*, const void*),
                        const void* extra) {
  CallBoundFunction(
      object, name, kCallLuaFunctionSite, 0, [&](lua_State* L) { return push_extra(L, extra); },
      [](lua_State*) {});
}

// Removes the metatable of the userdata at t[0] of the table at `index`; the registry keeps the
// userdata under its own address until the object goes (Unbind).
void DisownTableAt(lua_State* L, int index) {
  PushObjectField(L, index);
  if (SlotAt(L, -1)) {
    lua_pushnil(L);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, lua_touserdata(L, -1));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  } else {
    lua_pop(L, 1);
  }
}

}  // namespace

ScriptObjectSlot* SlotAt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  if (lua_objlen(L, index) != sizeof(ScriptObjectSlot)) return nullptr;
  auto* slot = static_cast<ScriptObjectSlot*>(lua_touserdata(L, index));
  return slot->tag == ScriptObjectSlot::kTag ? slot : nullptr;
}

const ScriptClassInfo LuaClass::kScriptClass{.name = "LuaClass", .base = nullptr};

// The slot outlives the object (see slot_), so clearing it here reaches every table that can
// lead to the object, however the script copied or inherited t[0].
LuaClass::~LuaClass() {
  Unbind(this);
  if (slot_) slot_->object = nullptr;
}

bool IsScriptClassKindOf(const ScriptClassInfo& info, const ScriptClassInfo& ancestor) {
  for (const ScriptClassInfo* level = &info; level; level = level->base) {
    if (level == &ancestor) return true;
  }
  return false;
}

int ScriptClassLevels(const ScriptClassInfo& info, const ScriptClassInfo* levels[], int capacity) {
  int count = 0;
  for (const ScriptClassInfo* level = &info; level && count < capacity; level = level->base) ++count;
  int index = count;
  for (const ScriptClassInfo* level = &info; level && index > 0; level = level->base) levels[--index] = level;
  return count;
}

const ScriptClassInfo* LiveObjectClassAt(lua_State* L, int index) {
  if (!lua_istable(L, index)) return nullptr;
  PushObjectField(L, index);
  ScriptObjectSlot* slot = SlotAt(L, -1);
  lua_pop(L, 1);
  return slot && slot->object ? slot->script_class : nullptr;
}

LuaClass* LiveObjectAt(lua_State* L, int index, const ScriptClassInfo& kind) {
  if (!lua_istable(L, index)) return nullptr;
  PushObjectField(L, index);
  ScriptObjectSlot* slot = SlotAt(L, -1);
  lua_pop(L, 1);
  if (!slot || !slot->object || !IsScriptClassKindOf(*slot->script_class, kind)) return nullptr;
  return slot->object;
}

ObjectState ObjectStateAt(lua_State* L, int index, const ScriptClassInfo** made_as) {
  *made_as = nullptr;
  if (!lua_istable(L, index)) return ObjectState::kNotAnObject;
  PushObjectField(L, index);
  ObjectState state = ObjectState::kNotAnObject;
  if (ScriptObjectSlot* slot = SlotAt(L, -1)) {
    *made_as = slot->script_class;
    state = slot->object ? ObjectState::kLive : ObjectState::kDeleted;
  } else if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == 0) {
    state = ObjectState::kDeleted;
  }
  lua_pop(L, 1);
  return state;
}

void PushNewObjectTable(lua_State* L, LuaClass* object, const ScriptClassInfo& script_class) {
  auto* slot = static_cast<ScriptObjectSlot*>(lua_newuserdata(L, sizeof(ScriptObjectSlot)));
  *slot = ScriptObjectSlot{ScriptObjectSlot::kTag, &script_class, object};
  object->slot_ = slot;
  luaL_getmetatable(L, script_class.name);
  lua_setmetatable(L, -2);
  PushObjectTable(L, script_class);
}

void RaiseObjectArgumentError(lua_State* L, int index, const ScriptClassInfo& kind) {
  char expected[64];
  if (&kind == &LuaClass::kScriptClass)
    std::snprintf(expected, sizeof expected, "an engine object");
  else
    std::snprintf(expected, sizeof expected, "%s %s", ArticleFor(kind.name), kind.name);
  RaiseArgumentError(L, index, expected);
}

LuaClass* CheckObjectArgument(lua_State* L, const ScriptClassInfo& kind) {
  LuaClass* object = LiveObjectAt(L, 2, kind);
  if (!object) RaiseObjectArgumentError(L, 2, kind);
  return object;
}

void Disown(lua_State* L) {
  CheckObjectArgument(L, LuaClass::kScriptClass);
  DisownTableAt(L, 2);
}

void Adopt(LuaClass* object, lua_State* L, int index) {
  DisownTableAt(L, index);
  Bind(object, L, index);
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
    lua_pushinteger(L, 0);
    lua_rawseti(L, -2, 0);
  }
  lua_pop(L, 1);
  DropRegistryLink(L, object);
  if (object->slot_) {
    object->slot_->object = nullptr;
    DropRegistryLink(L, object->slot_);
    object->slot_ = nullptr;
  }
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
  const ScriptCallSite& site = kCallLuaFunctionSite;
  if (lua_istable(L, -1) && PushFieldProtected(-1, name, site.origin, site.source, site.line)) {
    found = lua_isfunction(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return found;
}

void CallLuaFunction(LuaClass* object, const char* name) {
  CallWithoutResults(
      object, name, [](lua_State*, const void*) { return 0; }, nullptr);
}

void CallLuaFunction(LuaClass* object, const char* name, double number) {
  CallWithoutResults(
      object, name,
      [](lua_State* L, const void* extra) {
        lua_pushnumber(L, *static_cast<const double*>(extra));
        return 1;
      },
      &number);
}

void CallLuaFunction(LuaClass* object, const char* name, const LuaClass* argument) {
  CallWithoutResults(
      object, name,
      [](lua_State* L, const void* extra) {
        PushBoundTable(L, static_cast<const LuaClass*>(extra));
        return 1;
      },
      argument);
}

bool CallLuaFunctionForTrue(LuaClass* object, const char* name, const ScriptCallSite& site) {
  bool is_true = false;
  CallBoundFunction(
      object, name, site, 1, [](lua_State*) { return 0; },
      [&](lua_State* L) { is_true = lua_isboolean(L, -1) && lua_toboolean(L, -1); });
  return is_true;
}

}  // namespace brio
