// Creation and closing of the script state: the panic handler and the opened libraries.
#include "script/script_state.h"

#include <cstdio>
#include <cstdlib>

namespace brio {
namespace {

lua_State* g_state = nullptr;

int PrintPanic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
  std::fflush(stderr);
  return 0;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

// LuaJIT switches its compiler on only when the jit library is opened; the library itself is
// then taken away again so that scripts cannot reach it.
void StartJitCompiler(lua_State* L) {
#ifdef LUA_JITLIBNAME
  OpenLibrary(L, luaopen_jit, LUA_JITLIBNAME);
  lua_pushnil(L);
  lua_setglobal(L, LUA_JITLIBNAME);
  const char* loaded_names[] = {"jit", "jit.opt"};
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  for (const char* name : loaded_names) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, LUA_REGISTRYINDEX, "_PRELOAD");
#endif
}

// PUC-Rio's math.random draws from the process's generator, which start-up seeds; LuaJIT's has a
// generator of its own with a fixed seed, so it is seeded from the process's one.
void SeedJitRandom(lua_State* L) {
#ifdef LUA_JITLIBNAME
  lua_getglobal(L, LUA_MATHLIBNAME);
  lua_getfield(L, -1, "randomseed");
  lua_pushnumber(L, std::rand());
  lua_call(L, 1, 0);
  lua_pop(L, 1);
#endif
}

// Lua 5.1.5 keeps two functions of Lua 5.0 by default, which LuaJIT leaves out: math.mod (now
// math.fmod) and string.gfind (now string.gmatch). Games written for 5.1 may still call them.
void ProvideLua51CompatibilityFunctions(lua_State* L) {
#ifdef LUA_JITLIBNAME
  const char* aliases[][3] = {{LUA_MATHLIBNAME, "mod", "fmod"}, {LUA_STRLIBNAME, "gfind", "gmatch"}};
  for (const auto& [library, old_name, name] : aliases) {
    lua_getglobal(L, library);
    lua_getfield(L, -1, name);
    lua_setfield(L, -2, old_name);
    lua_pop(L, 1);
  }
#endif
}

}  // namespace

void CreateScriptState() {
  if (g_state) return;
  lua_State* L = luaL_newstate();
  lua_atpanic(L, PrintPanic);
  OpenLibrary(L, luaopen_base, "");
  OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  OpenLibrary(L, luaopen_debug, LUA_DBLIBNAME);
  StartJitCompiler(L);
  SeedJitRandom(L);
  ProvideLua51CompatibilityFunctions(L);
  g_state = L;
}

void CloseScriptState() {
  if (!g_state) return;
  lua_close(g_state);
  g_state = nullptr;
}

bool HasScriptState() { return g_state != nullptr; }

lua_State* GetScriptState() { return g_state; }

}  // namespace brio
