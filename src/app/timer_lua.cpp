// The timer functions scripts call, over the engine's frame timer and the platform clock.
#include "app/timer_lua.h"

#include <cmath>

#include "app/engine.h"
#include "platform/platform.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

int TimerCatchup(lua_State* L) {
  GetEngine().CatchUpTimer();
  return 0;
}

// Read from the clock at the call, not the frame's start time.
int TimerTime(lua_State* L) {
  lua_pushnumber(L, GetEngine().SecondsSinceStart());
  return 1;
}

// Seconds since the system started.
int TimerSystime(lua_State* L) {
  lua_pushnumber(L, GetPlatform().GetTicks() / 1000.0);
  return 1;
}

// The shown rate (refreshed once a second) for the boolean true; the averaged rate otherwise.
int TimerFps(lua_State* L) {
  const FrameTimer& timer = GetEngine().timer();
  bool shown = OptFlagArgument(L, 1, false);
  lua_pushnumber(L, std::trunc(shown ? timer.shown_frame_rate() : timer.frame_rate()));
  return 1;
}

const ScriptFunction kTimerFunctions[] = {
    {"timer_catchup",
     Native<&TimerCatchup>,
     {"—", "the next frame does not count the time spent so far in this one (after a long load)"}},
    {"timer_time", Native<&TimerTime>, {"→ seconds", "since the engine started, read at the call"}},
    {"timer_systime", Native<&TimerSystime>, {"→ seconds", "since the system started"}},
    {"timer_fps",
     Native<&TimerFps>,
     {"[shown] → integer",
      "the rate of updates per second: with `true` the shown rate (refreshed once a second), otherwise the "
      "averaged rate"}},
};

}  // namespace

ScriptFunctionFamily TimerScriptFunctions() {
  return {.title = "Timer (`timer_`)", .functions = kTimerFunctions};
}

}  // namespace brio
