// The sound thread's logic: set-up and shutdown of OpenAL, the commands, and the tick that
// fades, refills and reports the end of music.
#include "audio/sound_system.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "base/report.h"
#include "base/report_sources.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

// Carries out sound commands and advances the playing channels tick by tick. Execute routes each
// command to a method that changes the registry, the effect channels or the music channels; Update
// moves fades on, refills streams and notices when the active music has ended. Music alternates
// between two channels, so that one track can fade out while the next fades in, and active_music_
// is the index of the newer. Volumes and the end of music are published through signals_ for other
// threads. Init has to succeed before anything plays, since it makes the context and the sources.
constexpr const char* kSource = report_source::kSound;

// A name matches when it begins with `pattern` up to the pattern's first '*'.
bool MatchesSoundName(std::string_view sound, std::string_view pattern) {
  // Without a star, find gives npos and substr keeps the whole pattern, so "boom" also matches
  // "boom2". An empty pattern, or one that begins with a star, matches every name.
  return sound.starts_with(pattern.substr(0, pattern.find('*')));
}

}  // namespace

void SoundSignals::ReportMusicStopped(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(music_name_mutex);
    stopped_music_name = name;
  }
  // Raised after the name is stored, so a reader that sees the flag finds the name in place.
  music_stopped = true;
}

bool SoundSignals::TakeMusicStopped(std::string* name) {
  // The exchange tests and clears the flag in one step, so a report is taken once. Of two reports
  // made before a take, only the later name is delivered.
  if (!music_stopped.exchange(false)) return false;
  std::lock_guard<std::mutex> lock(music_name_mutex);
  *name = stopped_music_name;
  return true;
}

bool SoundSystem::Init() {
  device_ = alcOpenDevice(nullptr);
  // A missing device is no fatal error: nothing has been made yet, so there is nothing to undo
  // before returning false.
  if (!device_) {
    LogMessage("Failed to alcOpenDevice\n");
    return false;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_) ReportError(kSource, __LINE__, "Failed to alcCreateContext\n");
  alcMakeContextCurrent(context_);
  if (alcGetError(device_) != ALC_NO_ERROR)
    ReportError(kSource, __LINE__, "Failed to alcMakeContextCurrent\n");
  const ALfloat orientation[] = {0, 1, 0, 0, 0, 1};  // "at", then "up"
  alListener3f(AL_POSITION, 0, 0, 0);
  alListener3f(AL_VELOCITY, 0, 0, 0);
  alListenerfv(AL_ORIENTATION, orientation);
  // The channels make OpenAL sources and buffers, which needs the context made current above.
  for (SoundChannel& channel : effects_) channel.Init();
  for (SoundChannel& channel : music_) channel.Init();
  signals_.sound_volume = sound_volume_;
  signals_.music_volume = music_volume_;
  return true;
}

void SoundSystem::Shutdown() {
  // The order matters: sources go first because a buffer attached to one cannot be deleted, then
  // the registry's buffers while the context is still current, and last the context and its
  // device.
  for (SoundChannel& channel : effects_) channel.Release();
  for (SoundChannel& channel : music_) channel.Release();
  registry_.ReleaseAll();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

void SoundSystem::Execute(const SoundCommand& command) {
  switch (command.kind) {
    case SoundCommandKind::kShutdown:
      Shutdown();
      break;
    case SoundCommandKind::kRegisterSounds:
      registry_.Register(command.text);
      break;
    case SoundCommandKind::kReleaseSounds:
      registry_.Release(command.text, [this](const SoundEntry& entry) { return IsEntryInUse(entry); });
      break;
    case SoundCommandKind::kPauseAll:
      PauseAll(command.number != 0);
      break;
    case SoundCommandKind::kPlaySound:
      PlaySound(command.text, command.number != 0, command.value);
      break;
    case SoundCommandKind::kStopSound:
      StopSound(command.text);
      break;
    case SoundCommandKind::kPlayMusic:
      PlayMusic(command.text, command.number != 0, command.value);
      break;
    case SoundCommandKind::kStopMusic:
      StopMusic(command.value);
      break;
    case SoundCommandKind::kSetSoundVolume:
      SetSoundVolume(command.value);
      break;
    case SoundCommandKind::kReloadSound:
      ReloadSound(command.text);
      break;
    case SoundCommandKind::kSetMusicVolume:
      SetMusicVolume(command.value);
      break;
  }
}

void SoundSystem::Update(float dt) {
  for (SoundChannel& channel : effects_) channel.Update(dt, decode_buffer_);
  for (int i = 0; i < kMusicChannelCount; ++i) {
    bool busy = music_[i].Update(dt, decode_buffer_);
    // Only the active channel's end is reported, so a track that fades out under a newer one ends
    // without a report. StopMusic leaves music_playing_ set, so stopped music is reported here
    // too, once its channel is idle.
    if (i == active_music_ && !busy && music_playing_) {
      music_playing_ = false;
      signals_.ReportMusicStopped(active_music_name_);
    }
  }
}

bool SoundSystem::IsSoundPlaying(std::string_view name) const {
  for (const SoundChannel& channel : effects_) {
    if (channel.HasSound() && channel.IsPlaying() && MatchesSoundName(channel.SoundName(), name)) return true;
  }
  return false;
}

void SoundSystem::PlaySound(const std::string& key, bool loop, float volume) {
  SoundEntry* entry = registry_.Find(key);
  if (!entry) {
    LogMessage("sound <%s> not found", key.c_str());
    // With message boxes on, a missing sound is heard as the game's "sound_not_found", if any.
    if (!IsDevMode() || !(entry = registry_.Find("sound_not_found"))) return;
  }
  SoundChannel* channel = FreeEffectChannel();
  // With all channels taken the new sound is dropped, before any file is opened or decoded.
  if (!channel) return;
  if (entry->streamed) {
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(entry->path);
    // Named by its key, a streamed sound is found by StopSound and IsSoundPlaying just as a
    // buffered one is.
    stream->set_name(entry->key);
    channel->AttachStream(std::move(stream));
  } else {
    if (!entry->loaded) registry_.Load(*entry);
    channel->AttachEntry(entry);
  }
  // A negative volume means full volume; 0 stays silent.
  channel->SetVolume(volume < 0 ? 1 : volume);
  channel->SetMaster(sound_volume_);
  // The gain is set before the start, so the sound does not begin at the level of the channel's
  // previous one.
  channel->ApplyGain();
  channel->SetLoop(loop);
  channel->Start(decode_buffer_);
}

SoundChannel* SoundSystem::FreeEffectChannel() {
  for (SoundChannel& channel : effects_) {
    // A paused sound keeps its channel, so a sound played during a pause does not replace it.
    if (!channel.HasSound() || !channel.IsPlayingOrPaused()) return &channel;
  }
  return nullptr;
}

void SoundSystem::StopSound(std::string_view name) {
  for (SoundChannel& channel : effects_) {
    if (channel.HasSound() && channel.IsPlaying() && MatchesSoundName(channel.SoundName(), name))
      channel.Stop();
  }
}

void SoundSystem::PlayMusic(const std::string& path, bool loop, float volume) {
  // Both "music/theme" and "music/theme.ogg" lead to the same file, but the stream is named by the
  // path as passed, which is what PlaysStream compares.
  std::string file = GetPathWithoutExtension(path) + ".ogg";
  FileInfo info;
  // Tested before any state changes: a failed open would be fatal, while a missing file here
  // leaves the present music playing.
  if (!GetStorage().GetFileInfo(file, &info)) {
    ReportWarning(kSource, __LINE__, "playMusic(\"%s\") failed", path.c_str());
    return;
  }
  SoundChannel& current = music_[active_music_];
  if (current.PlaysStream(path)) {
    // The same track again: it goes on, and a fade under way turns back to full volume.
    if (current.fading()) current.FadeTo(1, cross_fade_time_);
    current.SetVolume(volume);
    current.SetLoop(loop);
    current.ApplyGain();
    return;
  }
  music_playing_ = true;
  FadeOutMusic(current, cross_fade_time_);
  // This channel may still be fading out an older track, which AttachStream cuts off: when A, B
  // and C start in quick succession, C takes A's channel while B fades out.
  SoundChannel& other = music_[1 - active_music_];
  std::unique_ptr<BSoundStream> stream = OpenSoundStream(file);
  stream->set_name(path);
  other.AttachStream(std::move(stream));
  other.SetVolume(volume);
  other.SetMaster(music_volume_);
  // Has to follow AttachStream, which clears any fade, and precede ApplyGain, so that the track
  // starts silent at factor 0.
  other.StartFade(0, 1, cross_fade_time_);
  other.SetLoop(loop);
  other.ApplyGain();
  other.Start(decode_buffer_);
  active_music_ = 1 - active_music_;
  active_music_name_ = path;
}

void SoundSystem::StopMusic(float fade_time) {
  for (SoundChannel& channel : music_) {
    // Both channels are handled, as either may be sounding during a cross-fade. Zero cuts at once,
    // -1 fades over one second, and 0.5 fades over half a second.
    if (fade_time == 0) {
      channel.Stop();
    } else {
      FadeOutMusic(channel, fade_time < 0 ? 1 : fade_time);
    }
  }
}

// A fade out starts, or a fade in turns round; a fade out under way goes on as it is.
void SoundSystem::FadeOutMusic(SoundChannel& channel, float fade_time) {
  // A second stop with a longer time therefore does not stretch a fade out that has begun.
  if (channel.fading() && channel.fade_end() == 0) return;
  // The fade starts from the present factor at the rate of a whole fade: a track only 0.25 faded
  // in is silent after a quarter of fade_time.
  channel.FadeTo(0, fade_time);
}

void SoundSystem::PauseAll(bool pause) {
  for (SoundChannel& channel : effects_) channel.Pause(pause);
  for (SoundChannel& channel : music_) channel.Pause(pause);
}

void SoundSystem::SetSoundVolume(float volume) {
  // Kept for sounds started later, which take it in PlaySound; the loop below brings channels
  // already in use to the new level.
  sound_volume_ = volume;
  signals_.sound_volume = volume;
  for (SoundChannel& channel : effects_) {
    channel.SetMaster(volume);
    channel.ApplyGain();
  }
}

void SoundSystem::SetMusicVolume(float volume) {
  music_volume_ = volume;
  signals_.music_volume = volume;
  for (SoundChannel& channel : music_) {
    channel.SetMaster(volume);
    channel.ApplyGain();
  }
}

void SoundSystem::ReloadSound(const std::string& key) {
  SoundEntry* entry = registry_.Find(key);
  if (!entry) return;
  // The channels let go of the buffer before Unload deletes it. A streamed sound has no buffer to
  // drop, and its next play opens the file anew.
  for (SoundChannel& channel : effects_) {
    if (channel.entry() == entry) channel.Stop();
  }
  registry_.Unload(*entry);
}

bool SoundSystem::IsEntryInUse(const SoundEntry& entry) const {
  for (const SoundChannel& channel : effects_) {
    // Comparing addresses works because map entries do not move when others are added.
    if (channel.entry() == &entry) return true;
  }
  return false;
}

}  // namespace brio
