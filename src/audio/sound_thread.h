// The sound thread and the main thread's side of it: starting and stopping it, posting
// commands, the one synchronous query, and what the thread signals back.
#pragma once

#include <string>
#include <string_view>

#include "audio/sound_command.h"

namespace brio {

// At start-up, once storage is mounted: unless disable_audio is set, starts the sound thread,
// which opens the default device (and disables audio itself when there is none). Failure to
// start the thread is fatal: "Couldn't start sound thread".
void StartSoundThread();
// At shutdown: posts shutdown and waits for the thread to end.
void StopSoundThread();

// Queues a command and wakes the thread; dropped while audio is disabled.
void PostSoundCommand(const SoundCommand& command);
// Whether an effect channel plays a sound of this name (or prefix ending in '*'); asked of the
// sound thread's state under its lock. False while audio is disabled.
bool IsSoundPlaying(std::string_view name);
bool IsAudioDisabled();
// The volumes in effect (0 while audio is disabled), without waiting for posted changes.
float GetSoundVolume();
float GetMusicVolume();
// True once after a music track ended, with the track's name.
bool TakeMusicStopped(std::string* name);

// Pausing and resuming every sound when the window loses and regains the focus.
void PauseAllSounds(bool pause);

}  // namespace brio
