// The script side of diagnostics: log (into the engine's log), print (into the developer
// console) and msg (message boxes, with ids the user can silence for the rest of the run).
#pragma once

#include "script/script_api.h"

namespace brio {

// log, print (replacing the standard library's), msg, in their registration order.
ScriptFunctionFamily DiagnosticsScriptFunctions();

}  // namespace brio
