// The parts of class binding shared by every class: method registration, the layout walk, the
// finaliser and the dispatcher's fatal error.
#include "script/script_class.h"

#include "base/report.h"
#include "base/report_sources.h"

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

}  // namespace

void RegisterScriptMethods(lua_State* L, const ScriptClassInfo& info) {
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

void ReportDeletedObjectCall(lua_State* L, const ScriptClassInfo& level) {
  const auto* method = static_cast<const ScriptMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
  ReportError(report_source::kClassBinding, __LINE__,
              "Trying to call method '%s' from a deleted C++ object of %s type",
              method && method->name ? method->name : "?", level.name);
}

}  // namespace brio
