// Names of the running engine function and its arguments, values in words, and the call sites
// already warned about.
#include "script/call_description.h"

#include <cstdio>
#include <cstring>

#include "script/lua_class.h"
#include "script/script_api.h"

namespace brio {
namespace {

// The registry key of the table of call sites already warned about (its address).
const char kWarnedCallSites = 0;

// Pushes the engine function being run; false (nothing pushed) when none runs.
bool PushRunningFunction(lua_State* L) {
  lua_Debug frame;
  if (!lua_getstack(L, 0, &frame) || !lua_getinfo(L, "f", &frame)) return false;
  return true;
}

// The method table entry of a method closure: its one upvalue (a global function's upvalue 1 is
// the engine's marker instead, and the engine makes no other C closures).
const ScriptMethod* MethodOfFunctionAt(lua_State* L, int index) {
  if (!lua_iscfunction(L, index) || IsEngineFunction(L, index) || !lua_getupvalue(L, index, 1))
    return nullptr;
  const void* entry = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  return static_cast<const ScriptMethod*>(entry);
}

}  // namespace

const char* ArticleFor(const char* noun) {
  return noun[0] && std::strchr("AEIOUaeiou", noun[0]) ? "an" : "a";
}

void DescribeArgumentPosition(lua_State* L, int index, char* out, size_t size) {
  if (!PushRunningFunction(L)) {
    std::snprintf(out, size, "argument %d", index);
    return;
  }
  if (const char* global = EngineFunctionName(L, -1)) {
    std::snprintf(out, size, "argument %d of %s", index, global);
  } else if (const ScriptMethod* method = MethodOfFunctionAt(L, -1)) {
    // Self was checked before the binding ran: the class is the one the object was made as.
    const ScriptClassInfo* made_as = LiveObjectClassAt(L, 1);
    const char* class_name = made_as ? made_as->name : method->door.self_class().name;
    std::snprintf(out, size, "argument %d of %s:%s", index - 1, class_name, method->name);
  } else {
    std::snprintf(out, size, "argument %d", index);
  }
  lua_pop(L, 1);
}

void DescribeScriptValue(lua_State* L, int index, char* out, size_t size) {
  if (index > lua_gettop(L)) {
    std::snprintf(out, size, "nothing");
    return;
  }
  switch (lua_type(L, index)) {
    case LUA_TNIL:
      std::snprintf(out, size, "nil");
      return;
    case LUA_TBOOLEAN:
      std::snprintf(out, size, "the boolean %s", lua_toboolean(L, index) ? "true" : "false");
      return;
    case LUA_TNUMBER:
      std::snprintf(out, size, "the number %.14g", lua_tonumber(L, index));
      return;
    case LUA_TSTRING: {
      constexpr int kShown = 40;
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      std::snprintf(out, size, "the string \"%.*s%s\"", kShown, text, length > kShown ? "..." : "");
      return;
    }
    case LUA_TTABLE: {
      const ScriptClassInfo* made_as = nullptr;
      ObjectState state = ObjectStateAt(L, index, &made_as);
      const char* name = made_as ? made_as->name : "object";
      if (state == ObjectState::kLive) {
        std::snprintf(out, size, "%s %s", ArticleFor(name), name);
      } else if (state == ObjectState::kDeleted) {
        std::snprintf(out, size, "a deleted %s", name);
      } else {
        std::snprintf(out, size, "a table");
      }
      return;
    }
    case LUA_TFUNCTION:
      std::snprintf(out, size, "a function");
      return;
    case LUA_TTHREAD:
      std::snprintf(out, size, "a coroutine");
      return;
    default:
      std::snprintf(out, size, "%s %s", ArticleFor(luaL_typename(L, index)), luaL_typename(L, index));
      return;
  }
}

void DescribeCallerPosition(lua_State* L, char* out, size_t size) {
  luaL_where(L, 1);
  size_t length = 0;
  const char* where = lua_tolstring(L, -1, &length);
  // luaL_where ends the position with ": ".
  int shown = length >= 2 ? static_cast<int>(length - 2) : 0;
  std::snprintf(out, size, "%.*s", shown, where);
  lua_pop(L, 1);
}

bool IsFirstAtCallSite(lua_State* L, const char* topic) {
  char site[256];
  DescribeCallerPosition(L, site, sizeof site);
  lua_pushlightuserdata(L, const_cast<char*>(&kWarnedCallSites));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kWarnedCallSites));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushfstring(L, "%s|%s", topic, site);
  lua_pushvalue(L, -1);
  lua_rawget(L, -3);
  bool first = lua_isnil(L, -1);
  lua_pop(L, 1);
  if (first) {
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  } else {
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return first;
}

}  // namespace brio
