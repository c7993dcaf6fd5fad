// The Lua 5.1 C API, the same headers for LuaJIT and PUC-Rio Lua (the include path chooses).
// Engine files include this instead of the interpreter's headers directly.
#pragma once

#include <lua.hpp>
