// The engine callbacks: one global lookup and one CallScript each.
#include "script/script_callbacks.h"

#include "base/report_sources.h"
#include "script/script_call.h"
#include "script/script_state.h"

namespace brio {
namespace {

enum class WhenAbsent { kCallAnyway, kSkip };

struct Callback {
  const char* global;
  const char* origin;
  WhenAbsent when_absent;
};

constexpr Callback kBoot{"boot", "LuaBoot", WhenAbsent::kCallAnyway};
constexpr Callback kInit{"init", "LuaInit", WhenAbsent::kCallAnyway};
constexpr Callback kUpdate{"update", "LuaUpdate", WhenAbsent::kCallAnyway};
constexpr Callback kMusicStopped{"music_stopped", "LuaUpdate", WhenAbsent::kSkip};
constexpr Callback kRender{"render", "LuaRender", WhenAbsent::kCallAnyway};
constexpr Callback kRecreate{"recreate", "LuaRecreate", WhenAbsent::kSkip};
constexpr Callback kOnLostFocus{"on_lost_focus", "LuaOnLostFocus", WhenAbsent::kSkip};
constexpr Callback kOnRegainedFocus{"on_regained_focus", "LuaOnRegainedFocus", WhenAbsent::kSkip};
constexpr Callback kExit{"exit", "LuaOnExit", WhenAbsent::kSkip};
constexpr Callback kDestroy{"destroy", "LuaDestroy", WhenAbsent::kSkip};
constexpr Callback kOnReload{"on_reload", "LuaOnReload", WhenAbsent::kSkip};

// Pushes the callback's global unless it is to be skipped; returns whether it was pushed.
bool PushCallback(const Callback& callback) {
  if (!PushFieldProtected(LUA_GLOBALSINDEX, callback.global, callback.origin, report_source::kScriptBase,
                          __LINE__)) {
    return false;
  }
  if (callback.when_absent == WhenAbsent::kSkip && lua_isnil(GetScriptState(), -1)) {
    lua_pop(GetScriptState(), 1);
    return false;
  }
  return true;
}

// Calls the callback with the arguments `push_arguments` pushes; returns whether it was called.
template <typename PushArguments>
bool RunCallback(const Callback& callback, PushArguments push_arguments) {
  if (!PushCallback(callback)) return false;
  int nargs = push_arguments(GetScriptState());
  CallScript(nargs, 0, callback.origin, report_source::kScriptBase, __LINE__);
  return true;
}

bool RunCallback(const Callback& callback) {
  return RunCallback(callback, [](lua_State*) { return 0; });
}

}  // namespace

void CallScriptBoot() { RunCallback(kBoot); }
void CallScriptInit() { RunCallback(kInit); }

void CallScriptUpdate(float dt) {
  RunCallback(kUpdate, [dt](lua_State* L) {
    lua_pushnumber(L, dt);
    return 1;
  });
}

void CallScriptRender() { RunCallback(kRender); }

void CallScriptMusicStopped(std::string_view music_name) {
  RunCallback(kMusicStopped, [music_name](lua_State* L) {
    lua_pushlstring(L, music_name.data(), music_name.size());
    return 1;
  });
}

void CallScriptOnReload(std::string_view path) {
  RunCallback(kOnReload, [path](lua_State* L) {
    lua_pushlstring(L, path.data(), path.size());
    return 1;
  });
}

void CallScriptRecreate() { RunCallback(kRecreate); }
void CallScriptOnLostFocus() { RunCallback(kOnLostFocus); }
void CallScriptOnRegainedFocus() { RunCallback(kOnRegainedFocus); }
bool CallScriptExit() { return RunCallback(kExit); }

void CallScriptDestroy() {
  if (HasScriptState()) RunCallback(kDestroy);
}

}  // namespace brio
