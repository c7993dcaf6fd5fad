// The time limit of console commands: a count hook that compares the real clock with the
// deadline every few thousand instructions.
#include "script/script_time_limit.h"

#include <chrono>

#if BRIO_LUAJIT
#include <luajit.h>
#endif

namespace brio {
namespace {

constexpr int kInstructionsPerCheck = 10000;

using Clock = std::chrono::steady_clock;
Clock::time_point g_deadline;
double g_limit_seconds = 0;

void CheckDeadline(lua_State* L, lua_Debug*) {
  if (Clock::now() < g_deadline) return;
  // Stops every later check from raising again while the error unwinds.
  lua_sethook(L, nullptr, 0, 0);
  luaL_error(L, kScriptTimeLimitText, g_limit_seconds);
}

void SetCompilerEnabled(lua_State* L, bool enabled) {
#if BRIO_LUAJIT
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | (enabled ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
#else
  (void)L;
  (void)enabled;
#endif
}

}  // namespace

ScopedScriptTimeLimit::ScopedScriptTimeLimit(lua_State* L, double seconds) : state_(L) {
  g_limit_seconds = seconds;
  g_deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  SetCompilerEnabled(L, false);
  lua_sethook(L, CheckDeadline, LUA_MASKCOUNT, kInstructionsPerCheck);
}

ScopedScriptTimeLimit::~ScopedScriptTimeLimit() {
  lua_sethook(state_, nullptr, 0, 0);
  SetCompilerEnabled(state_, true);
}

}  // namespace brio
