// The engine side of the audio benchmark: runs a game folder in real time on the test platform
// (no window, the recording back end), a frame at a time with a 1 ms sleep between frames as
// LÖVE's default loop does, until the game calls sys_exit. Scripts get bench_clock(), the
// monotonic clock in seconds (CLOCK_MONOTONIC), to stamp their snd_ calls. Run from the folder.
#include <time.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/engine.h"
#include "app/report_sinks.h"
#include "app/script_registration.h"
#include "platform/test/test_platform.h"
#include "render/backends/recording/recording_backend.h"
#include "script/script_api.h"
#include "script/script_state.h"

namespace {

int BenchClock(lua_State* L) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  lua_pushnumber(L, double(now.tv_sec) + now.tv_nsec * 1e-9);
  return 1;
}

const brio::ScriptFunction kBenchFunctions[] = {
    {"bench_clock", brio::Native<&BenchClock>, {"→ seconds", "the benchmark's clock"}}};

}  // namespace

int main() {
  brio::TestPlatform platform;
  brio::SetPlatform(&platform);
  brio::InstallReportSinks();
  brio::Engine& engine = brio::GetEngine();
  engine.SetRenderBackendFactory([] { return std::make_unique<brio::RecordingBackend>(); });
  brio::CreateScriptState();
  brio::RegisterScriptApi(brio::GetScriptState(), brio::GetEngineScriptApi());
  brio::RegisterScriptFunctions(brio::GetScriptState(), {.functions = kBenchFunctions});
  if (engine.BrioInit()) {
    auto last = std::chrono::steady_clock::now();
    while (engine.TakeWaitingEvents()) {
      auto now = std::chrono::steady_clock::now();
      platform.AdvanceClock(
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
      last = now;
      engine.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  engine.ShutdownEngine();
  brio::SetPlatform(nullptr);
  return 0;
}
