// The sound thread's loop: it executes every queued command and ticks the channels under the
// sound mutex, about 20 times a second, waking early when a command is posted. A fatal error
// on this thread ends the process through the crash guard's handler, as on the main thread.
#include "audio/sound_thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "audio/sound_system.h"
#include "base/engine_config.h"
#include "base/fatal.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "platform/crash_signals.h"
#include "platform/platform.h"

namespace brio {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTickLength = std::chrono::milliseconds(50);
constexpr float kLongestTick = 0.1f;

struct SoundThreadState {
  std::atomic<bool> disabled{false};
  std::thread thread;
  // The queue mutex guards the queue; the thread waits for commands on `wake` with it.
  std::mutex queue_mutex;
  std::condition_variable wake;
  std::deque<SoundCommand> queue;
  // The sound mutex is held by the thread for a whole tick and by IsSoundPlaying.
  std::mutex sound_mutex;
  SoundSystem* system = nullptr;  // while the thread runs it
  SoundSignals signals;
};

SoundThreadState& State() {
  static SoundThreadState state;
  return state;
}

std::optional<SoundCommand> TakeCommand() {
  SoundThreadState& state = State();
  std::lock_guard<std::mutex> lock(state.queue_mutex);
  if (state.queue.empty()) return std::nullopt;
  SoundCommand command = std::move(state.queue.front());
  state.queue.pop_front();
  return command;
}

// Runs every waiting command; false once shutdown was among them.
bool ExecuteQueuedCommands(SoundSystem& system) {
  while (std::optional<SoundCommand> command = TakeCommand()) {
    system.Execute(*command);
    if (command->kind == SoundCommandKind::kShutdown) return false;
  }
  return true;
}

void WaitForCommandUntil(Clock::time_point deadline) {
  SoundThreadState& state = State();
  std::unique_lock<std::mutex> lock(state.queue_mutex);
  state.wake.wait_until(lock, deadline, [&state] { return !state.queue.empty(); });
}

void RunSoundLoop(SoundSystem& system) {
  SoundThreadState& state = State();
  Clock::time_point last_tick = Clock::now();
  for (;;) {
    Clock::time_point tick_start = Clock::now();
    float dt = std::min(std::chrono::duration<float>(tick_start - last_tick).count(), kLongestTick);
    last_tick = tick_start;
    {
      std::lock_guard<std::mutex> lock(state.sound_mutex);
      if (!ExecuteQueuedCommands(system)) {
        state.system = nullptr;
        return;
      }
      system.Update(dt);
    }
    WaitForCommandUntil(tick_start + kTickLength);
  }
}

void RunSoundThread() {
  SoundThreadState& state = State();
  SoundSystem system(state.signals);
  // OpenAL starts its mixer thread from here, and a new thread inherits its creator's name: the
  // mixer is "brio-mixer", this thread "brio-sound", so that tools tell them apart.
  SetCurrentThreadName("brio-mixer");
  bool opened = system.Init();
  SetCurrentThreadName("brio-sound");
  if (!opened) {
    state.disabled = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(state.sound_mutex);
    state.system = &system;
  }
  try {
    RunSoundLoop(system);
  } catch (...) {
    std::lock_guard<std::mutex> lock(state.sound_mutex);
    state.system = nullptr;
    throw;
  }
}

void SoundThreadMain() {
  PrepareThreadForCrashes("brio-sound");
  try {
    RunSoundThread();
  } catch (const ErrorException&) {
    HandleFatalError();
  }
}

}  // namespace

void StartSoundThread() {
  SoundThreadState& state = State();
  if (state.thread.joinable()) return;
  state.disabled = GetEngineConfig().disable_audio;
  state.queue.clear();
  state.signals.sound_volume = 1;
  state.signals.music_volume = 1;
  state.signals.music_stopped = false;
  if (state.disabled) return;
  try {
    state.thread = std::thread(SoundThreadMain);
  } catch (const std::system_error&) {
    ReportError(report_source::kSound, __LINE__, "Couldn't start sound thread");
  }
}

void StopSoundThread() {
  SoundThreadState& state = State();
  if (!state.thread.joinable()) return;
  if (!state.disabled) {
    {
      std::lock_guard<std::mutex> lock(state.queue_mutex);
      state.queue.push_back(SoundCommand{SoundCommandKind::kShutdown, "", 0, 0});
    }
    state.wake.notify_one();
  }
  state.thread.join();
  state.queue.clear();
}

void PostSoundCommand(const SoundCommand& command) {
  SoundThreadState& state = State();
  if (state.disabled || !state.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(state.queue_mutex);
    state.queue.push_back(command);
  }
  state.wake.notify_one();
}

bool IsSoundPlaying(std::string_view name) {
  SoundThreadState& state = State();
  if (state.disabled) return false;
  std::lock_guard<std::mutex> lock(state.sound_mutex);
  return state.system && state.system->IsSoundPlaying(name);
}

bool IsAudioDisabled() { return State().disabled; }

float GetSoundVolume() { return IsAudioDisabled() ? 0 : State().signals.sound_volume.load(); }

float GetMusicVolume() { return IsAudioDisabled() ? 0 : State().signals.music_volume.load(); }

bool TakeMusicStopped(std::string* name) { return State().signals.TakeMusicStopped(name); }

void PauseAllSounds(bool pause) {
  PostSoundCommand(SoundCommand{SoundCommandKind::kPauseAll, "", pause ? 1 : 0, 0});
}

}  // namespace brio
