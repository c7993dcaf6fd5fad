// SoundCommand: what the main thread asks of the sound thread, queued by value.
#pragma once

#include <string>

namespace brio {

enum class SoundCommandKind {
  kShutdown = 1,
  kRegisterSounds = 2,   // text: pattern
  kReleaseSounds = 3,    // text: pattern
  kPauseAll = 4,         // number: 1 pause, 0 resume
  kPlaySound = 5,        // text: key; number: loop; value: volume
  kStopSound = 6,        // text: name or prefix ending in '*'
  kPlayMusic = 7,        // text: storage path; number: loop; value: volume
  kStopMusic = 8,        // value: fade time
  kSetSoundVolume = 10,  // value: volume
  kSetMusicVolume = 11,  // value: volume
  kReloadSound = 12,     // text: key; its file changed on disk (developer mode's hot reload)
};

struct SoundCommand {
  SoundCommandKind kind = SoundCommandKind::kShutdown;
  std::string text;
  int number = 0;
  float value = 0;
};

}  // namespace brio
