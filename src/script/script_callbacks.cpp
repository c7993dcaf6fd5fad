// The engine callbacks: one global lookup and one CallScript each.
#include "script/script_callbacks.h"

#include <string>

#include "base/report_sources.h"
#include "script/call_description.h"
#include "script/script_call.h"
#include "script/script_state.h"

namespace brio {
namespace {

enum class WhenAbsent { kCallAnyway, kSkip };

struct Callback {
  const char* global;
  const char* origin;
  WhenAbsent when_absent;
  // For the callbacks every game defines: when the engine calls it, and the least definition.
  const char* when = nullptr;
  const char* definition = nullptr;
};

constexpr Callback kBoot{"boot", "LuaBoot", WhenAbsent::kCallAnyway,
                         "once after running init.lua, before the window opens", "function boot() end"};
constexpr Callback kInit{"init", "LuaInit", WhenAbsent::kCallAnyway, "once at the end of start-up",
                         "function init() end"};
constexpr Callback kUpdate{"update", "LuaUpdate", WhenAbsent::kCallAnyway,
                           "every frame with the frame's time step", "function update(dt) end"};
constexpr Callback kMusicStopped{"music_stopped", "LuaUpdate", WhenAbsent::kSkip};
constexpr Callback kRender{"render", "LuaRender", WhenAbsent::kCallAnyway, "every frame to draw it",
                           "function render() end"};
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

// Why init.lua stopped before its end, when it did (file, line and message).
std::string g_init_script_failure;

// What the report of a callback that is not a function (on top of the stack) adds: which one
// init.lua left undefined, and why when init.lua stopped at an error.
std::string MissingCallbackNote(const Callback& callback) {
  lua_State* L = GetScriptState();
  if (!lua_isnil(L, -1)) {
    char given[96];
    DescribeScriptValue(L, -1, given, sizeof given);
    return "init.lua sets " + std::string(callback.global) + " to " + given +
           ": a callback must be a function.\n";
  }
  if (!g_init_script_failure.empty()) {
    return "The callback " + std::string(callback.global) +
           " is not defined: init.lua stopped at an error before its end:\n" + g_init_script_failure + "\n";
  }
  return "init.lua does not define the callback " + std::string(callback.global) +
         ", which the engine calls " + callback.when +
         ". Define it, even as an empty function: " + callback.definition + "\n";
}

// Calls the callback with the arguments `push_arguments` pushes; returns whether it was called.
template <typename PushArguments>
bool RunCallback(const Callback& callback, PushArguments push_arguments) {
  if (!PushCallback(callback)) return false;
  lua_State* L = GetScriptState();
  std::string note = lua_isfunction(L, -1) ? "" : MissingCallbackNote(callback);
  int nargs = push_arguments(L);
  CallScript(nargs, 0, callback.origin, report_source::kScriptBase, __LINE__, note.c_str());
  return true;
}

bool RunCallback(const Callback& callback) {
  return RunCallback(callback, [](lua_State*) { return 0; });
}

}  // namespace

void RunInitScript() {
  g_init_script_failure.clear();
  RunScriptFile("init.lua", &g_init_script_failure);
}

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
