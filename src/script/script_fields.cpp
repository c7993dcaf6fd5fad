// The table-field readers, and the anchor that keeps number-converted texts alive.
#include "script/script_fields.h"

#include "script/script_arguments.h"

namespace brio {
namespace {

// Registry key of the weak-keyed table: source table -> {field name -> converted text}.
constexpr const char* kNumberTextsKey = "brio.field_number_texts";

// Pushes the anchors of the table at `table` (absolute index), creating what is missing.
void PushNumberTextAnchors(lua_State* L, int table) {
  lua_getfield(L, LUA_REGISTRYINDEX, kNumberTextsKey);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kNumberTextsKey);
  }
  lua_pushvalue(L, table);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, table);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

// With the number on top and its table below: converts it and stores the text beside the table,
// whose value may change or be a number that no string keeps alive.
const char* AnchorNumberText(lua_State* L, const char* name) {
  int table = lua_gettop(L) - 1;
  lua_tostring(L, -1);
  PushNumberTextAnchors(L, table);
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
  return lua_tostring(L, -1);
}

}  // namespace

bool HasStringField(lua_State* L, const char* name) {
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, name);
  bool found = lua_isstring(L, -1);
  lua_pop(L, 1);
  return found;
}

bool HasNumberField(lua_State* L, const char* name) {
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, name);
  bool found = lua_isnumber(L, -1);
  lua_pop(L, 1);
  return found;
}

const char* GetStringField(lua_State* L, const char* name) {
  if (!lua_istable(L, -1)) return nullptr;
  lua_getfield(L, -1, name);
  const char* text = nullptr;
  if (lua_type(L, -1) == LUA_TSTRING)
    text = lua_tostring(L, -1);
  else if (lua_type(L, -1) == LUA_TNUMBER)
    text = AnchorNumberText(L, name);
  lua_pop(L, 1);
  return text;
}

float GetNumberField(lua_State* L, const char* name) {
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, name);
  float value = lua_isnumber(L, -1) ? ScriptNumberToFloat(lua_tonumber(L, -1)) : 0;
  lua_pop(L, 1);
  return value;
}

bool GetBoolField(lua_State* L, const char* name) {
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, name);
  bool value = lua_isboolean(L, -1) && lua_toboolean(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace brio
