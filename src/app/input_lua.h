// The script side of the input state: the input_, kbd_, mouse_ and simulate_ functions, and the
// global tables mouse and touchpad that are refilled before every script update.
#pragma once

#include "script/lua_headers.h"
#include "script/script_api.h"

namespace brio {

// input_reset ... simulate_mouse_move, in their registration order.
ScriptFunctionFamily InputScriptFunctions();

// The global tables mouse and touchpad, created empty at registration.
ScriptGlobal MouseScriptTable();
ScriptGlobal TouchpadScriptTable();

// Writes this frame's mouse and touch state into the global tables mouse and touchpad. A global
// that a script has replaced by something other than a table is left alone.
void WriteInputTables(lua_State* L);

}  // namespace brio
