// The debug-build check that a binding pushed what it returned.
#include "script/native_entry.h"

namespace brio {

int CallCheckingStackBalance(lua_State* L, lua_CFunction body) {
  int arguments = lua_gettop(L);
  int results = body(L);
  int pushed = lua_gettop(L) - arguments;
  if (pushed == results) return results;
  lua_Debug frame;
  const char* name = nullptr;
  if (lua_getstack(L, 0, &frame) && lua_getinfo(L, "n", &frame)) name = frame.name;
  ReportError(__FILE__, __LINE__, "Script function '%s' pushed %d values on the stack but returned %d",
              name ? name : "?", pushed, results);
}

}  // namespace brio
