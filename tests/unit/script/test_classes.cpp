// The test classes' methods and method tables, the test function family and the fixture.
#include "test_classes.h"

#include <algorithm>
#include <filesystem>

#include "base/report.h"
#include "script/script_arguments.h"
#include "script/script_class.h"
#include "script/script_file_loader.h"

namespace brio::testing {
namespace {

// Supplies a small native API for script tests: a sprite class, a class derived from it, a table
// of global functions and the fixture that registers them in a script state. The fixture also
// installs a file loader, which finds its directory through the global g_files, so scripts load
// from the fixture's own TempDir. A sprite owns the children it adopts, and their destructors bump
// a shared counter that the fixture resets.
int SpriteSetX(TestSprite& self, lua_State* L) {
  self.x = CheckNumberArgument(L, 2);
  return 0;
}

// Index 2 is the first argument after the sprite itself. AddChild makes this sprite the one that
// deletes the child, and Adopt is then told of the change with the child's stack index.
int SpriteAdopt(TestSprite& self, lua_State* L) {
  TestSprite* child = ObjectFromArgument<TestSprite>(L);
  self.AddChild(child);
  Adopt(child, L, 2);
  return 0;
}

int SpriteDeleteChildren(TestSprite& self, lua_State*) {
  self.DeleteChildren();
  return 0;
}

constexpr auto kSpriteMethods = std::to_array<ScriptMethod>({
    {"SetX", Method<&SpriteSetX>, {"number", "x"}},
    {"GetX", FieldGetter<&TestSprite::x>, {"→ number", "x"}},
    {"SetVisible", FieldSetter<&TestSprite::visible>, {"boolean", "visible"}},
    {"SetName", FieldSetter<&TestSprite::name>, {"text", "the name"}},
    {"GetName", FieldGetter<&TestSprite::name>, {"→ text", "the name"}},
    {"Adopt", Method<&SpriteAdopt>, {"sprite", "takes the sprite over"}},
    {"DeleteChildren", Method<&SpriteDeleteChildren>, {"—", "deletes the adopted sprites"}},
});

int BigSpriteGetX(TestBigSprite& self, lua_State* L) { return PushNumber(L, self.x * 10); }

constexpr auto kBigSpriteMethods = std::to_array<ScriptMethod>({
    {"GetX", Method<&BigSpriteGetX>, {"→ number", "x times ten"}},
    {"SetScale", FieldSetter<&TestBigSprite::scale>, {"number", "the scale"}},
});

// Has no return statement, so it relies on ReportError not coming back.
int FatalError(lua_State* L) { ReportError("test", __LINE__, "fatal from a native function"); }

int SetX(lua_State* L) {
  lua_pushnumber(L, CheckNumberArgument(L, 1));
  return 1;
}

// By Lua's convention a count of 1 names the topmost value, the 2, and leaves the 1 beneath it
// unclaimed.
int Unbalanced(lua_State* L) {
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  return 1;
}

const ScriptFunction kTestFunctionTable[] = {
    {"fatal_error", Native<&FatalError>, {"—", "raises a fatal engine error"}},
    {"set_x", Native<&SetX>, {"number → number", "the number read"}},
    {"unbalanced", Native<&Unbalanced>, {"→ number", "pushes two values but returns one"}},
};

const TempDir* g_files = nullptr;

char* LoadTestFile(const std::string& path, int* size) {
  if (!std::filesystem::is_regular_file(*g_files / path)) {
    ReportError("storage", __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
  }
  std::string content = ReadFile(*g_files / path);
  *size = static_cast<int>(content.size());
  // Holds exactly the file's bytes with no terminator, so *size is the only length; the caller
  // owns the array.
  char* bytes = new char[content.size()];
  content.copy(bytes, content.size());
  return bytes;
}

}  // namespace

const ScriptClassInfo TestSprite::kScriptClass{
    .name = "TestSprite", .base = &LuaClass::kScriptClass, .methods = kSpriteMethods};
int TestSprite::destroyed = 0;

// Deletion runs down the tree: deleting a sprite with two childless children adds 3 to destroyed.
TestSprite::~TestSprite() {
  DeleteChildren();
  ++destroyed;
}

void TestSprite::DeleteChildren() {
  for (TestSprite* child : children_) delete child;
  children_.clear();
}

// A child listed twice would be deleted twice by DeleteChildren, hence the search first.
void TestSprite::AddChild(TestSprite* child) {
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

const ScriptClassInfo TestBigSprite::kScriptClass{
    .name = "TestBigSprite", .base = &TestSprite::kScriptClass, .methods = kBigSpriteMethods};

const ScriptFunctionFamily kTestFunctions = {.title = "Test functions", .functions = kTestFunctionTable};

void RegisterTestApi(lua_State* L) {
  static const ScriptClassRegistration classes[] = {ClassRegistration<TestSprite>,
                                                    ClassRegistration<TestBigSprite>};
  static const ScriptFunctionFamily families[] = {kTestFunctions};
  RegisterScriptApi(L, ScriptApi{classes, families, {}});
}

ScriptTest::ScriptTest(bool dev_mode) : reports(dev_mode) {
  g_files = &files;
  SetScriptFileLoader(&LoadTestFile);
  RegisterTestApi(L());
  TestSprite::destroyed = 0;
}

// This body runs before the members are destroyed, so the loader and g_files are unset while the
// TempDir still exists.
ScriptTest::~ScriptTest() {
  SetScriptFileLoader(nullptr);
  g_files = nullptr;
}

TestSprite* ScriptTest::SpriteOf(const char* name) {
  lua_getglobal(L(), name);
  auto* sprite = static_cast<TestSprite*>(LiveObjectAt(L(), -1, TestSprite::kScriptClass));
  lua_pop(L(), 1);
  return sprite;
}

}  // namespace brio::testing
