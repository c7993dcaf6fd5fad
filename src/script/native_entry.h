// The one door through which every script call enters engine code: fatal errors raised inside
// end the process through the crash guard, and debug builds check the binding's stack balance.
#pragma once

#include "base/fatal.h"
#include "base/report.h"
#include "script/lua_headers.h"

namespace brio {

#ifdef NDEBUG
inline constexpr bool kCheckNativeStackBalance = false;
#else
inline constexpr bool kCheckNativeStackBalance = true;
#endif

// Runs `body` and checks that it left its arguments and pushed exactly the results it returns;
// anything else is a fatal error naming the function.
int CallCheckingStackBalance(lua_State* L, lua_CFunction body);

// `Body` as the engine side of a script call, a C function of its own so that the body is
// compiled into it. An ErrorException thrown inside (a fatal ReportError) goes straight to
// HandleFatalError(): a C++ throw must never travel through the interpreter's frames, and no
// script pcall may catch it. Script errors (lua_error) pass untouched.
template <lua_CFunction Body>
int NativeEntry(lua_State* L) {
  try {
    if constexpr (kCheckNativeStackBalance)
      return CallCheckingStackBalance(L, Body);
    else
      return Body(L);
  } catch (const ErrorException&) {
    HandleFatalError();
  }
}

}  // namespace brio
