// The process-wide script state: created once at start-up with its libraries and panic handler,
// closed at shutdown. Every engine-side script operation uses this one state.
#pragma once

#include "script/lua_headers.h"

namespace brio {

// A new state with the interpreter's standard allocator, the panic handler (which prints
// "PANIC: unprotected error in call to Lua API (%s)\n" to the standard error stream, after
// which the interpreter ends the process), and the libraries base, table, string, math and
// debug opened in that order. io, os, package (and LuaJIT's ffi and jit) are not reachable.
// Does nothing when a state already exists.
void CreateScriptState();
// Closes the state (running the finalisers of every script-owned object) and forgets it.
void CloseScriptState();
bool HasScriptState();
lua_State* GetScriptState();

}  // namespace brio
