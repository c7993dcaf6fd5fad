// file_load_strings: the strings loader run over the storage chain, its entries copied into the
// script table the caller names.
#include "app/strings_lua.h"

#include "formats/stream_strings_source.h"
#include "formats/strings_loader.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// The file's entries as a new script table on top of the stack. The loader's own table is gone
// before the caller stores anything, so no engine object is alive when a store raises.
void PushLoadedStrings(lua_State* L, const char* path) {
  StringsTable entries;
  StreamStringsSource source;
  LoadStrings(source, path, entries);
  lua_createtable(L, 0, static_cast<int>(entries.size()));
  for (const auto& [name, value] : entries) {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlstring(L, value.data(), value.size());
    lua_rawset(L, -3);
  }
}

// A plain assignment into a table; anything else gets the interpreter's own indexing rules
// (and its error, for a value that cannot be indexed).
void StoreEntries(lua_State* L, int target, int entries) {
  lua_pushnil(L);
  while (lua_next(L, entries)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    if (lua_istable(L, target)) {
      lua_rawset(L, target);
    } else {
      lua_settable(L, target);
    }
  }
}

}  // namespace

int FileLoadStrings(lua_State* L) {
  const char* table_name = CheckStringArgument(L, 1);
  const char* path = CheckStringArgument(L, 2);
  int arguments = lua_gettop(L);
  lua_getglobal(L, table_name);
  PushLoadedStrings(L, path);
  StoreEntries(L, arguments + 1, arguments + 2);
  lua_settop(L, arguments);
  return 0;
}

}  // namespace brio
