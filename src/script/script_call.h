// Calls from the engine into the script state with the engine's error reports: CallScript,
// RunScriptFile, RunScriptString, and the protected field lookup engine code uses.
#pragma once

#include <string>

#include "script/lua_headers.h"

namespace brio {

// The name of an interpreter status code in error reports ("Runtime error", ...).
const char* ScriptStatusName(int status);

// Calls the function lying below its `nargs` arguments on top of the script state's stack,
// with the traceback handler, leaving `nresults` results. On failure reports
// "LUA ERROR [...]" (a warning in developer mode, fatal otherwise) naming origin, source and
// line; both null gives the short form. A `note` is added after the report, to say what went
// wrong in the engine's words. Returns the interpreter's status (0 on success).
int CallScript(int nargs, int nresults, const char* origin, const char* source, int line,
               const char* note = nullptr);

// Loads `path` through the script file loader (a missing file is fatal) and runs it; a load or
// run failure is a warning, whose error (file, line and message, without the traceback) goes
// into `failure` when one is given. True when the file loaded and ran without error.
bool RunScriptFile(const std::string& path, std::string* failure = nullptr);

// Runs a command text (the developer console's); a failure warns with the text itself and returns
// the interpreter's message, which the console shows beside the warning. Empty when it ran.
std::string RunScriptString(const std::string& text);

// Pushes table[name] (the table at `table_index`) as an ordinary lookup that honours
// metatables, without ever raising: a metamethod that fails is reported like a failed
// CallScript and nothing is pushed. Returns whether the value was pushed.
bool PushFieldProtected(int table_index, const char* name, const char* origin, const char* source, int line);

}  // namespace brio
