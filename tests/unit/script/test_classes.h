// Small script classes and a function family for the binding tests: a sprite level with a few
// methods, a derived level that replaces one, and a fixture with files on disk.
#pragma once

#include <gtest/gtest.h>

#include <memory>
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
  static int destroyed;  // destructor runs since the counter was last reset

  ~TestSprite() override;

  // Deletes the adopted sprites, as an owner of the scene graph does with its children.
  void DeleteChildren();
  const std::vector<TestSprite*>& children() const { return children_; }
  // Takes the child over (once), as attaching to the scene graph does.
  void AddChild(TestSprite* child);

  float x = 0;
  bool visible = true;
  std::string name;

 private:
  std::vector<TestSprite*> children_;
};

// A second level: replaces GetX (x times ten) and adds SetScale.
class TestBigSprite : public TestSprite {
 public:
  static const ScriptClassInfo kScriptClass;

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
