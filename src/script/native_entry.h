// The one door through which every script call enters engine code: fatal errors raised inside
// end the process through the crash guard, and debug builds check the binding's stack balance.
#pragma once

#include "script/lua_headers.h"

namespace brio {

// Runs `body` as the engine side of a script call. An ErrorException thrown inside (a fatal
// ReportError) goes straight to HandleFatalError(): a C++ throw must never travel through the
// interpreter's frames, and no script pcall may catch it. Script errors (lua_error) pass
// untouched. In debug builds the body must leave its arguments and push exactly the results it
// returns; anything else is a fatal error naming the function.
int EnterNative(lua_State* L, lua_CFunction body);

// EnterNative as a plain lua_CFunction, for the functions the engine pushes itself
// (dispatchers, constructors, finalisers, handlers).
template <lua_CFunction Body>
int NativeEntry(lua_State* L) {
  return EnterNative(L, Body);
}

}  // namespace brio
