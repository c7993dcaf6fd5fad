// The `file_` script functions: reading through the storage chain, writing to the writable
// container (or to the working directory's), and mounting more data in front of the chain.
#pragma once

#include "script/script_api.h"

namespace brio {

// file_add_directory_storage ... file_remove_directory in their registration order,
// file_load_strings (strings_lua.h) among them.
ScriptFunctionFamily FileScriptFunctions();

}  // namespace brio
