// Everything the engine registers in the script state at start-up, in its order: the script
// classes, the families of global functions, then the global tables and values.
#pragma once

namespace brio {

struct ScriptApi;

const ScriptApi& GetEngineScriptApi();

}  // namespace brio
