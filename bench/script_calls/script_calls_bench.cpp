// Calls per second across the script border: a bound engine method called from a script, a
// global engine function, and engine-to-script CallLuaFunction, with a plain script call as
// the reference. Prints one "name<TAB>calls per second" line per case.
#include <chrono>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "script/lua_class.h"
#include "script/script_api.h"
#include "script/script_arguments.h"
#include "script/script_class.h"
#include "script/script_state.h"

namespace brio {
namespace {

class BenchSprite : public LuaClass {
 public:
  static const ScriptClassInfo kScriptClass;
  float x = 0;
};

int BenchSpriteSetX(BenchSprite& self, lua_State* L) {
  self.x = CheckNumberArgument(L, 2);
  return 0;
}

// Takes the argument over, as attaching to the scene graph does; the bench deletes it.
int BenchSpriteAdopt(BenchSprite&, lua_State* L) {
  Adopt(ObjectFromArgument<BenchSprite>(L), L, 2);
  return 0;
}

constexpr auto kBenchMethods =
    std::to_array<ScriptMethod>({{"SetX", Method<&BenchSpriteSetX>, {"number", "x"}},
                                 {"Adopt", Method<&BenchSpriteAdopt>, {"sprite", "takes the sprite over"}}});
const ScriptClassInfo BenchSprite::kScriptClass{
    .name = "BenchSprite", .base = &LuaClass::kScriptClass, .methods = kBenchMethods};

float g_value = 0;

int SetValue(lua_State* L) {
  g_value = CheckNumberArgument(L, 1);
  return 0;
}

const ScriptFunction kBenchFunctions[] = {{"set_value", Native<&SetValue>, {"number", "stores the number"}}};

void RunLua(const char* code) {
  lua_State* L = GetScriptState();
  if (luaL_dostring(L, code) != 0) {
    std::fprintf(stderr, "benchmark script failed: %s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
  }
}

// Runs `calls(n)` with growing n until it takes at least a third of a second.
double CallsPerSecond(const std::function<void(long)>& calls) {
  for (long n = 1000;; n *= 2) {
    auto start = std::chrono::steady_clock::now();
    calls(n);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() >= 0.33) return n / elapsed.count();
  }
}

void RunScriptLoop(const char* body, long n) {
  lua_State* L = GetScriptState();
  std::string code = std::string("local n = ...\nfor i = 1, n do ") + body + " end";
  luaL_loadstring(L, code.c_str());
  lua_pushnumber(L, static_cast<lua_Number>(n));
  if (lua_pcall(L, 1, 0, 0) != 0) {
    std::fprintf(stderr, "benchmark loop failed: %s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
  }
}

void Print(const char* name, double calls_per_second) { std::printf("%s\t%.0f\n", name, calls_per_second); }

}  // namespace
}  // namespace brio

int main() {
  using namespace brio;
  CreateScriptState();
  lua_State* L = GetScriptState();
  static const ScriptClassRegistration classes[] = {ClassRegistration<BenchSprite>};
  static const ScriptFunctionFamily families[] = {{.functions = kBenchFunctions}};
  RegisterScriptApi(L, ScriptApi{classes, families, {}});
  RunLua(
      "sprite = NewCppBenchSprite()\n"
      "handler = NewCppBenchSprite()\nsprite:Adopt(handler)\n"
      "function handler:OnTick(n) end\n"
      "function plain(i) end");

  Print("script function plain(i)", CallsPerSecond([](long n) { RunScriptLoop("plain(i)", n); }));
  Print("engine method sprite:SetX(i)", CallsPerSecond([](long n) { RunScriptLoop("sprite:SetX(i)", n); }));
  Print("global function set_value(i)", CallsPerSecond([](long n) { RunScriptLoop("set_value(i)", n); }));

  lua_getglobal(L, "handler");
  LuaClass* handler = LiveObjectAt(L, -1, BenchSprite::kScriptClass);
  lua_pop(L, 1);
  Print("CallLuaFunction(handler, \"OnTick\", i)", CallsPerSecond([handler](long n) {
          for (long i = 0; i < n; ++i) CallLuaFunction(handler, "OnTick", static_cast<double>(i));
        }));
  delete handler;
  CloseScriptState();
  return 0;
}
