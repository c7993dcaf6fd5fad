// The test classes' methods and method tables, the test function family and the fixture.
#include "test_classes.h"

#include <algorithm>
#include <filesystem>

#include "base/report.h"
#include "script/script_arguments.h"
#include "script/script_file_loader.h"

namespace brio::testing {
namespace {

const ScriptMethod<TestSprite> kSpriteMethods[] = {
    {"SetX", &TestSprite::LuaSetX},
    {"GetX", &TestSprite::LuaGetX},
    {"SetVisible", &TestSprite::LuaSetVisible},
    {"SetName", &TestSprite::LuaSetName},
    {"GetName", &TestSprite::LuaGetName},
    {"Adopt", &TestSprite::LuaAdopt},
    {"DeleteChildren", &TestSprite::LuaDeleteChildren},
};

const ScriptMethod<TestBigSprite> kBigSpriteMethods[] = {
    {"GetX", &TestBigSprite::LuaGetX},
    {"SetScale", &TestBigSprite::LuaSetScale},
};

int FatalError(lua_State* L) { ReportError("test", __LINE__, "fatal from a native function"); }

int SetX(lua_State* L) {
  lua_pushnumber(L, CheckNumberArgument(L, 1));
  return 1;
}

int Unbalanced(lua_State* L) {
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  return 1;
}

const ScriptFunction kTestFunctionTable[] = {
    {"fatal_error", Native<&FatalError>},
    {"set_x", Native<&SetX>},
    {"unbalanced", Native<&Unbalanced>},
};

const TempDir* g_files = nullptr;

char* LoadTestFile(const std::string& path, int* size) {
  if (!std::filesystem::is_regular_file(*g_files / path)) {
    ReportError("storage", __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
  }
  std::string content = ReadFile(*g_files / path);
  *size = static_cast<int>(content.size());
  char* bytes = new char[content.size()];
  content.copy(bytes, content.size());
  return bytes;
}

}  // namespace

const ScriptClassInfo TestSprite::kScriptClass{"TestSprite", &LuaClass::kScriptClass};
const std::span<const ScriptMethod<TestSprite>> TestSprite::kScriptMethods = kSpriteMethods;
int TestSprite::destroyed = 0;

TestSprite::~TestSprite() {
  DeleteChildren();
  ++destroyed;
}

void TestSprite::RegisterMethods(lua_State* L) {
  LuaClass::RegisterMethods(L);
  RegisterMethodLevel<TestSprite>(L);
}

void TestSprite::DeleteChildren() {
  for (TestSprite* child : children_) delete child;
  children_.clear();
}

int TestSprite::LuaSetX(lua_State* L) {
  x = CheckNumberArgument(L, 2);
  return 0;
}

int TestSprite::LuaGetX(lua_State* L) {
  lua_pushnumber(L, x);
  return 1;
}

int TestSprite::LuaSetVisible(lua_State* L) {
  visible_ = CheckBoolArgument(L);
  return 0;
}

int TestSprite::LuaSetName(lua_State* L) {
  name_ = CheckStringArgument(L, 2);
  return 0;
}

int TestSprite::LuaGetName(lua_State* L) {
  lua_pushstring(L, name_.c_str());
  return 1;
}

int TestSprite::LuaAdopt(lua_State* L) {
  TestSprite* child = ObjectFromArgument<TestSprite>(L);
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) {
    children_.push_back(child);
  }
  Disown(L);
  Bind(child, L, 2);
  return 0;
}

int TestSprite::LuaDeleteChildren(lua_State* L) {
  DeleteChildren();
  return 0;
}

const ScriptClassInfo TestBigSprite::kScriptClass{"TestBigSprite", &TestSprite::kScriptClass};
const std::span<const ScriptMethod<TestBigSprite>> TestBigSprite::kScriptMethods = kBigSpriteMethods;

void TestBigSprite::RegisterMethods(lua_State* L) {
  TestSprite::RegisterMethods(L);
  RegisterMethodLevel<TestBigSprite>(L);
}

int TestBigSprite::LuaGetX(lua_State* L) {
  lua_pushnumber(L, x * 10);
  return 1;
}

int TestBigSprite::LuaSetScale(lua_State* L) {
  scale = CheckNumberArgument(L, 2);
  return 0;
}

const ScriptFunctionFamily kTestFunctions = kTestFunctionTable;

void RegisterTestApi(lua_State* L) {
  static const ScriptRegistration classes[] = {&RegisterClass<TestSprite>, &RegisterClass<TestBigSprite>};
  static const ScriptFunctionFamily families[] = {kTestFunctions};
  RegisterScriptApi(L, ScriptApi{classes, families, {}});
}

ScriptTest::ScriptTest(bool dev_mode) : reports(dev_mode) {
  g_files = &files;
  SetScriptFileLoader(&LoadTestFile);
  RegisterTestApi(L());
  TestSprite::destroyed = 0;
}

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
