// Start-up registration of everything scripts reach besides the standard libraries: the script
// classes, the families of global functions, then the global tables and values, each family one
// declarative table.
//
// A family of global functions is a static table beside its bindings:
//   const ScriptFunction kTimerFunctions[] = {
//       {"timer_time", Native<&TimerTime>},
//       {"timer_fps", Native<&TimerFps>},
//   };
// and one entry in the app's ScriptApi. Each function reads its arguments with the readers of
// script_arguments.h and returns the number of results it pushed.
#pragma once

#include <span>

#include "script/lua_headers.h"
#include "script/native_entry.h"

namespace brio {

// A binding already wrapped in the native door, made only by Native<&Binding>: a table entry
// cannot name a bare binding by mistake.
class NativeFunction {
 public:
  constexpr explicit NativeFunction(lua_CFunction door) : entry_(door) {}
  lua_CFunction entry() const { return entry_; }

 private:
  lua_CFunction entry_;
};

// Each binding gets a door of its own, so a script call reaches the body without a dispatcher.
template <lua_CFunction Body>
inline constexpr NativeFunction Native{&NativeEntry<Body>};

struct ScriptFunction {
  const char* name;
  NativeFunction function;
};
using ScriptFunctionFamily = std::span<const ScriptFunction>;

// One registration step that needs more than a table of functions: a class (RegisterClass<T>)
// or a global table or value.
using ScriptRegistration = void (*)(lua_State* L);

// Everything to register, in the order it is registered.
struct ScriptApi {
  std::span<const ScriptRegistration> classes;
  std::span<const ScriptFunctionFamily> families;
  std::span<const ScriptRegistration> tables;
};

// Sets each function as a global, entered through the engine's one native door. The family's
// table must outlive the state (a static table).
void RegisterScriptFunctions(lua_State* L, ScriptFunctionFamily family);
void RegisterScriptApi(lua_State* L, const ScriptApi& api);

// True when the value at `index` is a global function registered by RegisterScriptFunctions.
bool IsEngineFunction(lua_State* L, int index);
// The name the function at `index` was registered under, when it is such a function; else null.
const char* EngineFunctionName(lua_State* L, int index);

}  // namespace brio
