// Start-up registration of everything scripts reach besides the standard libraries: the script
// classes, the families of global functions, then the global tables and values, each family one
// declarative table that also holds the family's reference text.
//
// A family of global functions is a static table beside its bindings, each entry with its
// arguments → results and one line of what it does:
//   const ScriptFunction kTimerFunctions[] = {
//       {"timer_time", Native<&TimerTime>, {"→ seconds", "since the engine started, read at the call"}},
//       {"timer_fps", Native<&TimerFps>, {"[shown] → integer", "the rate of updates per second"}},
//   };
//   ScriptFunctionFamily TimerScriptFunctions() {
//     return {.title = "Timer (`timer_`)", .functions = kTimerFunctions};
//   }
// and one entry in the app's ScriptApi. Each function reads its arguments with the readers of
// script_arguments.h and returns the number of results it pushed. tools/api-reference writes
// docs/api.md from these tables.
#pragma once

#include <span>

#include "script/lua_class.h"
#include "script/lua_headers.h"
#include "script/native_entry.h"
#include "script/script_doc.h"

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

// A global function: its name, its door and its reference text, which every entry must give (the
// reference tool refuses an empty one).
struct ScriptFunction {
  constexpr ScriptFunction(const char* function_name, NativeFunction door, ScriptDoc reference)
      : name(function_name), function(door), doc(reference) {}
  const char* name;
  NativeFunction function;
  ScriptDoc doc;
};

// A family of global functions in registration order, with the heading of its section in the
// reference and the paragraph before its table (markdown; null when the table says it all).
struct ScriptFunctionFamily {
  const char* title = nullptr;
  const char* about = nullptr;
  std::span<const ScriptFunction> functions;
};

// One registration step that needs more than a table of functions: a class (RegisterClass<T>)
// or a global table or value.
using ScriptRegistration = void (*)(lua_State* L);

// A class to register: its record, whose levels the reference lists, and its registration step
// (ClassRegistration<T> in script_class.h).
struct ScriptClassRegistration {
  const ScriptClassInfo* info;
  ScriptRegistration registration;
};

// One field of a global table as the reference lists it: its name and what it holds.
struct ScriptFieldDoc {
  const char* name;
  const char* behaviour;
};

// A global table or value, set by its registration step: its name, when it is written and what it
// is (`about`, one line), and the fields of a table.
struct ScriptGlobal {
  const char* name;
  ScriptRegistration registration;
  const char* about = nullptr;
  std::span<const ScriptFieldDoc> fields = {};
};

// Everything to register, in the order it is registered.
struct ScriptApi {
  std::span<const ScriptClassRegistration> classes;
  std::span<const ScriptFunctionFamily> families;
  std::span<const ScriptGlobal> globals;
};

// Sets each function as a global, entered through the engine's one native door. The family's
// table must outlive the state (a static table).
void RegisterScriptFunctions(lua_State* L, const ScriptFunctionFamily& family);
void RegisterScriptApi(lua_State* L, const ScriptApi& api);

// True when the value at `index` is a global function registered by RegisterScriptFunctions.
bool IsEngineFunction(lua_State* L, int index);
// The name the function at `index` was registered under, when it is such a function; else null.
const char* EngineFunctionName(lua_State* L, int index);

}  // namespace brio
