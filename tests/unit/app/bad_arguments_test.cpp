// Every global function the engine registers, called with bad argument lists: each answers with
// its neutral value or a script error, never a crash; and every method of an object the engine
// deleted, however the script still reaches it, is the deleted-object fatal error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/script_registration.h"
#include "input/input.h"
#include "platform/test/test_platform.h"
#include "script/script_api.h"
#include "script/script_class.h"
#include "script_test_support.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio::testing {
namespace {

TEST(EngineScriptApiDeathTest, BadArgumentsNeverCrash) {
  TestPlatform platform;
  SetPlatform(&platform);
  ASSERT_TRUE(platform.CreateMainWindow({}));
  CapturedReports reports;
  InitStorage();
  InitInput();
  GetEngine() = Engine{};
  {
    ScopedScriptState state;
    RegisterScriptApi(state.state(), GetEngineScriptApi());
    ExpectBadArgumentsAreHandled();
  }
  ShutdownStorage();
  SetPlatform(nullptr);
}

// The engine owns an object through the table it was handed: its own, one inheriting it through
// __index, or one holding a copy of its slot. The object is deleted (killed, then pruned by the
// scene's update) and a method is called with one of the three as self.
constexpr const char* kAdoptAndDelete = R"lua(
  local class, method, adopted, called = ...
  scene = NewCppScene()
  layer = NewCppLayer()
  scene:AttachLayer(layer)
  layer:SetRootEntity(NewCppEntity())  -- killed entities are pruned from the root's tree
  holder = NewCppEntity()
  layer:AttachEntity(holder)
  local object = _G["NewCpp" .. class]()
  local paths = {own = object, proxy = setmetatable({}, {__index = object}), copy = {[0] = object[0]}}
  if class == "Layer" then
    scene:AttachLayer(paths[adopted])
  elseif class == "Entity" then
    layer:AttachEntity(paths[adopted])
  else
    holder:AttachComponent(paths[adopted])
  end
  object:Kill()
  scene:Update(0)
  NewCppEntity():SetX(1)  -- a new object may take the deleted one's memory
  object[method](paths[called], 1, 2, 3)
)lua";

struct StaleCall {
  std::string class_name, method, level;
};

// Every method of every class the engine can take over (a scene is never adopted), once for each
// class level that defines it, with the level its fatal error names.
std::vector<StaleCall> StaleCalls(lua_State* L) {
  std::vector<StaleCall> calls;
  std::vector<std::string> seen;
  for (const char* name : {"Layer", "Entity", "BitmapComponent", "AnimatedBitmapComponent",
                           "AnimatedGridComponent", "BoxAreaComponent", "FullScreenAreaComponent",
                           "CircleAreaComponent", "MaskAreaComponent", "LuaComponent", "RectangleComponent",
                           "FluidBoxComponent", "FaderComponent", "TexturedQuadComponent"}) {
    lua_getglobal(L, ("NewCpp" + std::string(name)).c_str());
    if (lua_pcall(L, 0, 1, 0) != 0) {
      ADD_FAILURE() << "NewCpp" << name << ": " << lua_tostring(L, -1);
      lua_pop(L, 1);
      continue;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
      if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
        // The closure's upvalue is its entry in the method table of the level that lists it.
        const char* level = static_cast<const ScriptMethod*>(lua_touserdata(L, -1))->door.self_class().name;
        std::string method = lua_tostring(L, -3);
        std::string key = std::string(level) + ":" + method;
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
          seen.push_back(key);
          calls.push_back({name, method, level});
        }
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  return calls;
}

TEST(EngineScriptApiDeathTest, DeletedObjectsAreUnreachableThroughEveryPath) {
  TestPlatform platform;
  SetPlatform(&platform);
  ASSERT_TRUE(platform.CreateMainWindow({}));
  CapturedReports reports(true);
  InitStorage();
  InitInput();
  GetEngine() = Engine{};
  {
    ScopedScriptState state;
    lua_State* L = state.state();
    RegisterScriptApi(L, GetEngineScriptApi());
    // Each call adopts through one of the three tables and calls through one of them, in turn.
    const char* paths[][2] = {{"proxy", "own"}, {"proxy", "proxy"}, {"copy", "own"},
                              {"copy", "copy"}, {"own", "proxy"},   {"own", "copy"}};
    std::vector<StaleCall> calls = StaleCalls(L);
    EXPECT_GT(calls.size(), 200u);
    for (size_t i = 0; i < calls.size(); ++i) {
      const StaleCall& call = calls[i];
      const char* adopted = paths[i % 6][0];
      const char* called = paths[i % 6][1];
      SCOPED_TRACE(call.class_name + ":" + call.method + " adopted through " + adopted + ", called through " +
                   called);
      auto run = [&] {
        luaL_loadstring(L, kAdoptAndDelete);
        for (const std::string* text : {&call.class_name, &call.method}) lua_pushstring(L, text->c_str());
        lua_pushstring(L, adopted);
        lua_pushstring(L, called);
        if (lua_pcall(L, 4, 0, 0) != 0) std::fprintf(stderr, "script error: %s\n", lua_tostring(L, -1));
        std::exit(0);
      };
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(3),
                  "Trying to call method '" + call.method + "' from a deleted C\\+\\+ object of " +
                      call.level + " type");
    }
  }
  ShutdownStorage();
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace brio::testing
