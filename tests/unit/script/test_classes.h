// Small script classes and a function family for the binding tests: a sprite level with a few
// methods, a derived level that replaces one, and a fixture with files on disk.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "script/lua_class.h"
#include "script/script_api.h"
#include "script/script_class.h"
#include "script_test_support.h"
#include "test_support.h"

namespace brio::testing {

class TestSprite : public LuaClass {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<TestSprite>> kScriptMethods;
  static int destroyed;  // destructor runs since the counter was last reset

  ~TestSprite() override;
  void RegisterMethods(lua_State* L) override;

  // Deletes the adopted sprites, as an owner of the scene graph does with its children.
  void DeleteChildren();
  const std::vector<TestSprite*>& children() const { return children_; }

  float x = 0;

  int LuaSetX(lua_State* L);
  int LuaGetX(lua_State* L);
  int LuaSetVisible(lua_State* L);
  int LuaGetName(lua_State* L);
  int LuaSetName(lua_State* L);
  int LuaAdopt(lua_State* L);
  int LuaDeleteChildren(lua_State* L);

 private:
  std::vector<TestSprite*> children_;
  bool visible_ = true;
  std::string name_;
};

// A second level: replaces GetX (x times ten) and adds SetScale.
class TestBigSprite : public TestSprite {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<TestBigSprite>> kScriptMethods;

  void RegisterMethods(lua_State* L) override;
  int LuaGetX(lua_State* L);
  int LuaSetScale(lua_State* L);

  float scale = 1;
};

// Global functions of the tests: fatal_error() raises a fatal engine error; set_x(v) reads a
// number; unbalanced() pushes two values but returns one.
extern const ScriptFunctionFamily kTestFunctions;
// Registers the two test classes and kTestFunctions.
void RegisterTestApi(lua_State* L);

// A script state with the test API, reports captured, and script files read from a TempDir.
class ScriptTest : public ::testing::Test {
 protected:
  explicit ScriptTest(bool dev_mode = true);
  ~ScriptTest() override;
  lua_State* L() const { return state_.state(); }
  // The TestSprite of the script table in global `name`.
  TestSprite* SpriteOf(const char* name);

  TempDir files;
  CapturedReports reports;

 private:
  ScopedScriptState state_;
};

}  // namespace brio::testing
