// The script test helpers: the scoped state, snippet runners and the bad-argument sweep.
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "script/script_api.h"
#include "script/script_state.h"

namespace brio::testing {
namespace {

// Bad argument lists, built in the script so that tables and functions are real script values;
// `null_light` and `wild_light` are light userdata the sweep provides: null and an address no
// object lives at.
constexpr const char* kBadArgumentLists = R"lua(
  local null_light, wild_light = ...
  local huge = string.rep("x", 5000)
  local fake = {[0] = 0}
  local fake_light = {[0] = wild_light}
  local fake_string = {[0] = "object"}
  local values = {0, -1, 1.5, 1e308, -1e308, 0/0, 2^31, -2^31, 2^53, "", "abc", "12", huge,
                  "%s%s%n", {}, {1, 2, 3}, fake, fake_light, fake_string, null_light, wild_light, print,
                  function() end, true, false}
  local lists = {{}, {nil}, {nil, nil, nil}}
  for _, value in ipairs(values) do
    lists[#lists + 1] = {value}
    lists[#lists + 1] = {value, value, value, value}
    lists[#lists + 1] = {"", value}
    lists[#lists + 1] = {0, value, 0}
  end
  return lists
)lua";

int CountOf(lua_State* L, int table) { return static_cast<int>(lua_objlen(L, table)); }

// Calls the function on top with every list of the table at `lists`; `self` (0 for none) is
// passed first. Errors raised as script errors are expected and ignored.
void CallWithEveryList(lua_State* L, int function, int lists, int self) {
  for (int i = 1; i <= CountOf(L, lists); ++i) {
    lua_rawgeti(L, lists, i);
    int list = lua_gettop(L);
    lua_pushvalue(L, function);
    int nargs = 0;
    if (self) {
      lua_pushvalue(L, self);
      ++nargs;
    }
    // Lists may hold nils: their length is taken from the largest index filled.
    int length = 0;
    lua_pushnil(L);
    while (lua_next(L, list)) {
      if (lua_type(L, -2) == LUA_TNUMBER) length = std::max(length, int(lua_tonumber(L, -2)));
      lua_pop(L, 1);
    }
    for (int a = 1; a <= length; ++a) lua_rawgeti(L, list, a);
    nargs += length;
    lua_pcall(L, nargs, 0, 0);
    lua_settop(L, list - 1);
  }
}

void PushBadArgumentLists(lua_State* L) {
  ASSERT_EQ(luaL_loadstring(L, kBadArgumentLists), 0);
  lua_pushlightuserdata(L, nullptr);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(0x10));
  ASSERT_EQ(lua_pcall(L, 2, 1, 0), 0) << lua_tostring(L, -1);
}

std::vector<std::string> GlobalNames(lua_State* L, bool (*wanted)(lua_State*, const char*)) {
  std::vector<std::string> names;
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX)) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      const char* name = lua_tostring(L, -2);
      if (wanted(L, name)) names.emplace_back(name);
    }
    lua_pop(L, 1);
  }
  return names;
}

bool IsEngineGlobal(lua_State* L, const char* name) { return IsEngineFunction(L, -1); }

bool IsConstructor(lua_State* L, const char* name) {
  return lua_iscfunction(L, -1) && std::string(name).rfind("NewCpp", 0) == 0;
}

bool ChildEndedWell(int status) {
  return ::testing::ExitedWithCode(0)(status) || ::testing::ExitedWithCode(3)(status);
}

void SweepFunction(lua_State* L, const std::string& name) {
  PushBadArgumentLists(L);
  int lists = lua_gettop(L);
  lua_getglobal(L, name.c_str());
  CallWithEveryList(L, lua_gettop(L), lists, 0);
  lua_settop(L, lists - 1);
}

void SweepMethods(lua_State* L, const std::string& constructor) {
  PushBadArgumentLists(L);
  int lists = lua_gettop(L);
  lua_getglobal(L, constructor.c_str());
  if (lua_pcall(L, 0, 1, 0) != 0) return;
  int object = lua_gettop(L);
  std::vector<std::string> methods;  // gathered first: a method may change the table
  lua_pushnil(L);
  while (lua_next(L, object)) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
      methods.emplace_back(lua_tostring(L, -2));
    }
    lua_pop(L, 1);
  }
  for (const std::string& method : methods) {
    lua_getfield(L, object, method.c_str());
    CallWithEveryList(L, lua_gettop(L), lists, object);
    lua_pop(L, 1);
  }
  lua_settop(L, lists - 1);
}

// A child that survived its sweep closes the state, so that leaks show at its exit.
[[noreturn]] void EndChild() {
  CloseScriptState();
  std::exit(0);
}

}  // namespace

ScopedScriptState::ScopedScriptState() {
  CreateScriptState();
  state_ = GetScriptState();
}

ScopedScriptState::~ScopedScriptState() { CloseScriptState(); }

void RunLua(const std::string& code) {
  lua_State* L = GetScriptState();
  int top = lua_gettop(L);
  if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    ADD_FAILURE() << "script failed: " << lua_tostring(L, -1);
  }
  lua_settop(L, top);
}

std::string EvalLua(const std::string& expression) {
  lua_State* L = GetScriptState();
  int top = lua_gettop(L);
  std::string code = "return tostring(" + expression + ")";
  std::string result;
  if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    ADD_FAILURE() << "script failed: " << lua_tostring(L, -1);
  } else {
    result = lua_tostring(L, -1);
  }
  lua_settop(L, top);
  return result;
}

void ExpectBadArgumentsAreHandled() {
  lua_State* L = GetScriptState();
  ASSERT_NE(L, nullptr);
  for (const std::string& name : GlobalNames(L, IsEngineGlobal)) {
    SCOPED_TRACE("global function " + name);
    EXPECT_EXIT((SweepFunction(L, name), EndChild()), ChildEndedWell, "");
  }
  for (const std::string& name : GlobalNames(L, IsConstructor)) {
    SCOPED_TRACE("methods of " + name);
    EXPECT_EXIT((SweepMethods(L, name), EndChild()), ChildEndedWell, "");
  }
}

}  // namespace brio::testing
