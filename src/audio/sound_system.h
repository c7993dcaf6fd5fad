// SoundSystem: the sound thread's whole state, 12 effect channels, 2 cross-fading music
// channels and the sound registry, driven by commands and a tick about 20 times a second.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <AL/alc.h>

#include "audio/sound_channel.h"
#include "audio/sound_command.h"
#include "audio/sound_registry.h"

namespace brio {

inline constexpr int kEffectChannelCount = 12;
inline constexpr int kMusicChannelCount = 2;

// What the sound thread tells the main thread without being asked: the volumes in effect and
// the end of a music track.
struct SoundSignals {
  std::atomic<float> sound_volume{1};
  std::atomic<float> music_volume{1};
  std::atomic<bool> music_stopped{false};
  std::mutex music_name_mutex;
  std::string stopped_music_name;

  void ReportMusicStopped(const std::string& name);
  // True once after each stop; the track's name goes to `name`.
  bool TakeMusicStopped(std::string* name);
};

class SoundSystem {
 public:
  explicit SoundSystem(SoundSignals& signals) : signals_(signals) {}

  // Opens the default device and readies every channel. False (logged "Failed to
  // alcOpenDevice") when there is no device; a context that cannot be made is fatal.
  bool Init();
  // Releases every channel, buffer, the context and the device.
  void Shutdown();
  void Execute(const SoundCommand& command);
  void Update(float dt);
  // True when an effect channel plays a sound whose name matches (see StopSound).
  bool IsSoundPlaying(std::string_view name) const;

 private:
  void PlaySound(const std::string& key, bool loop, float volume);
  // Stops every playing effect whose name begins with `name` up to its first '*'.
  void StopSound(std::string_view name);
  void PlayMusic(const std::string& path, bool loop, float volume);
  void StopMusic(float fade_time);
  void FadeOutMusic(SoundChannel& channel, float fade_time);
  void PauseAll(bool pause);
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  // Stops the effects that play the sound and drops its decoded buffer: its next play reads the
  // file again.
  void ReloadSound(const std::string& key);
  SoundChannel* FreeEffectChannel();
  bool IsEntryInUse(const SoundEntry& entry) const;

  SoundSignals& signals_;
  SoundRegistry registry_;
  std::array<SoundChannel, kEffectChannelCount> effects_;
  std::array<SoundChannel, kMusicChannelCount> music_;
  int active_music_ = 0;
  bool music_playing_ = false;
  std::string active_music_name_;
  float sound_volume_ = 1;
  float music_volume_ = 1;
  float cross_fade_time_ = 1;
  std::vector<char> decode_buffer_;  // shared by every stream fill, made on first use
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
};

}  // namespace brio
