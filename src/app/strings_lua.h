// The strings loader's script function: file_load_strings, which loads a localised strings file
// from the storage chain into a global script table.
#pragma once

#include "script/lua_headers.h"

namespace brio {

// file_load_strings(table name, path): stores every entry of the strings file into the global
// named by the first argument. That global must be a table; otherwise storing the first entry
// raises the interpreter's indexing error. A missing file or a malformed line is fatal.
int FileLoadStrings(lua_State* L);

}  // namespace brio
