// The parts of class binding shared by every class: method registration, the layout walk, the
// finaliser and the dispatcher's fatal error.
#include "script/script_class.h"

#include <cstdio>
#include <string>

#include "base/report.h"
#include "base/report_sources.h"
#include "script/call_description.h"

namespace brio {
namespace {

// Deeper than any class of the engine.
constexpr int kMaxClassLevels = 16;

// Runs one kind of layout hook of every level of `info`, from the root down.
void RunLayoutLevels(LuaClass& object, const ScriptClassInfo& info, LayoutHookFunction ScriptClassInfo::*hook,
                     lua_State* L) {
  const ScriptClassInfo* levels[kMaxClassLevels];
  int count = ScriptClassLevels(info, levels, kMaxClassLevels);
  for (int level = 0; level < count; ++level) {
    if (LayoutHookFunction run = levels[level]->*hook) run(object, L);
  }
}

// How many methods the levels of `info` list together (names listed twice counted twice).
int ScriptMethodCount(const ScriptClassInfo& info) {
  int count = 0;
  for (const ScriptClassInfo* level = &info; level; level = level->base) count += int(level->methods.size());
  return count;
}

// The methods of every level of `info` as one table (name → closure), a later level's method
// replacing an earlier one of the same name.
void PushClassMethods(lua_State* L, const ScriptClassInfo& info) {
  lua_createtable(L, 0, ScriptMethodCount(info));
  const ScriptClassInfo* levels[kMaxClassLevels];
  int count = ScriptClassLevels(info, levels, kMaxClassLevels);
  for (int level = 0; level < count; ++level) {
    std::span<const ScriptMethod> methods = levels[level]->methods;
    for (size_t i = 0; i < methods.size(); ++i) {
      lua_pushlightuserdata(L, const_cast<ScriptMethod*>(&methods[i]));
      lua_pushcclosure(L, methods[i].door.entry(), 1);
      lua_setfield(L, -2, methods[i].name);
    }
  }
}

// The maker of the tables of `info`'s objects: a script function of the slot userdata returning
// {[0] = slot, Name = closure, ...}, compiled from one table constructor at the first object of
// the class and kept in the registry under the class record. Every object of the class shares
// the class's closures, so making an object allocates none and a call site sees one function
// whichever object it calls (LuaJIT's traces then stay on one path); the constructor fills a
// table sized for its fields at once, where copying them one by one through the C API cost an
// object some microseconds.
void PushObjectTableMaker(lua_State* L, const ScriptClassInfo& info) {
  lua_pushlightuserdata(L, const_cast<ScriptClassInfo*>(&info));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isfunction(L, -1)) return;
  lua_pop(L, 1);
  PushClassMethods(L, info);
  std::string source = "local m = ...\nreturn function(slot) return {[0] = slot";
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    std::string name = lua_tostring(L, -2);  // the engine's own method names: no quotes in them
    source += ", [\"" + name + "\"] = m[\"" + name + "\"]";
    lua_pop(L, 1);
  }
  source += "} end";
  if (luaL_loadbuffer(L, source.data(), source.size(), "=object table") != 0)
    ReportError(report_source::kClassBinding, __LINE__, "The tables of %s cannot be made: %s", info.name,
                lua_tostring(L, -1));
  lua_insert(L, -2);
  lua_call(L, 1, 1);
  lua_pushlightuserdata(L, const_cast<ScriptClassInfo*>(&info));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void PushObjectTable(lua_State* L, const ScriptClassInfo& info) {
  PushObjectTableMaker(L, info);
  lua_insert(L, -2);
  lua_call(L, 1, 1);
}

void ReadLayout(LuaClass& object, const ScriptClassInfo& info, lua_State* L) {
  if (lua_istable(L, -1)) RunLayoutLevels(object, info, &ScriptClassInfo::read_layout, L);
}

void WriteLayout(LuaClass& object, const ScriptClassInfo& info, lua_State* L) {
  if (lua_istable(L, -1)) RunLayoutLevels(object, info, &ScriptClassInfo::write_layout, L);
}

void FindScriptCallbacks(LuaClass& object, const ScriptClassInfo& info, lua_State* L) {
  RunLayoutLevels(object, info, &ScriptClassInfo::find_callbacks, L);
}

void CheckMethodLevels(const ScriptClassInfo& info) {
  for (const ScriptClassInfo* level = &info; level; level = level->base) {
    for (const ScriptMethod& method : level->methods) {
      if (method.door.entry() && &method.door.self_class() == level) continue;
      ReportError(report_source::kClassBinding, __LINE__, "Method '%s' of %s is bound to another class",
                  method.name ? method.name : "?", level->name);
    }
  }
}

// The collector only sees the small tables of engine objects. A scene the script drops holds its
// layers and entities, whose tables the registry keeps until the scene's finaliser deletes them,
// so they count as live for one more cycle; left to its own pace (the next cycle when the heap has
// doubled) the collector then waits longer each cycle, and dropped scenes pile up. Steps in
// proportion to the engine bytes made keep the cycles coming, whatever the tables weigh.
void StepCollectorForEngineBytes(lua_State* L, size_t engine_bytes) {
  static size_t owed = 0;  // bytes not yet paid for, less than a step's kilobyte
  owed += engine_bytes;
  if (owed < 1024) return;
  lua_gc(L, LUA_GCSTEP, static_cast<int>(owed / 1024));
  owed %= 1024;
}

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

// The first line is the text every such report has carried; the next says what the first argument
// really was, since a method called with a dot, e.SetXY(10, 20), gets no object at all.
void ReportDeletedObjectCall(lua_State* L, const ScriptClassInfo& level) {
  const auto* method = static_cast<const ScriptMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
  const char* name = method && method->name ? method->name : "?";
  char given[96], where[256], at[272] = "", detail[640];
  DescribeScriptValue(L, 1, given, sizeof given);
  DescribeCallerPosition(L, where, sizeof where);
  if (where[0]) std::snprintf(at, sizeof at, " at %s", where);
  const ScriptClassInfo* made_as = nullptr;
  ObjectState state = ObjectStateAt(L, 1, &made_as);
  if (state == ObjectState::kDeleted) {
    std::snprintf(detail, sizeof detail,
                  "%s was called%s on %s: the engine had deleted it (killed and pruned, or with its owner).",
                  name, at, given);
  } else if (state == ObjectState::kLive) {
    std::snprintf(detail, sizeof detail,
                  "%s was called%s on %s, which is no %s: the method was taken from another object.", name,
                  at, given, level.name);
  } else {
    std::snprintf(detail, sizeof detail,
                  "%s was called%s without its object, given %s in its place. Call a method with a "
                  "colon, object:%s(...), not with a dot, object.%s(...).",
                  name, at, given, name, name);
  }
  ReportError(report_source::kClassBinding, __LINE__,
              "Trying to call method '%s' from a deleted C++ object of %s type\n%s", name, level.name,
              detail);
}

}  // namespace brio
