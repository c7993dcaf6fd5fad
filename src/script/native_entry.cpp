// EnterNative: the catch of fatal errors at the border between the interpreter and the engine,
// and the debug-build check that a binding pushed what it returned.
#include "script/native_entry.h"

#include "base/fatal.h"
#include "base/report.h"

namespace brio {
namespace {

#ifdef NDEBUG
constexpr bool kCheckStackBalance = false;
#else
constexpr bool kCheckStackBalance = true;
#endif

void CheckStackBalance(lua_State* L, int arguments, int results) {
  int pushed = lua_gettop(L) - arguments;
  if (pushed == results) return;
  lua_Debug frame;
  const char* name = nullptr;
  if (lua_getstack(L, 0, &frame) && lua_getinfo(L, "n", &frame)) name = frame.name;
  ReportError(__FILE__, __LINE__,
              "Script function '%s' pushed %d values on the stack but returned %d",
              name ? name : "?", pushed, results);
}

}  // namespace

int EnterNative(lua_State* L, lua_CFunction body) {
  try {
    if (!kCheckStackBalance) return body(L);
    int arguments = lua_gettop(L);
    int results = body(L);
    CheckStackBalance(L, arguments, results);
    return results;
  } catch (const ErrorException&) {
    HandleFatalError();
  }
}

}  // namespace brio
