// The snd_ functions. All but the queries only post a command to the sound thread and return at
// once; the thread acts at its next tick, which the post brings forward.
#include "audio/sound_lua.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_thread.h"
#include "base/report.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

bool IsTrue(lua_State* L, int index) { return lua_isboolean(L, index) && lua_toboolean(L, index); }

bool IsFalse(lua_State* L, int index) { return lua_isboolean(L, index) && !lua_toboolean(L, index); }

// A text or number argument; empty for anything else.
std::string TextArgument(lua_State* L, int index) {
  const char* text = OptStringArgument(L, index);
  return text ? text : "";
}

void Post(SoundCommandKind kind, std::string text = "", int number = 0, float value = 0) {
  PostSoundCommand(SoundCommand{kind, std::move(text), number, value});
}

// A volume as the percentage scripts see: truncated and at most 100.
int VolumePercent(float volume) { return std::min(static_cast<int>(std::trunc(volume * 100)), 100); }

int SndLoad(lua_State* L) {
  for (const char* pattern : {"sounds/*", "voices/*", "music/cutscenes/*"}) {
    Post(SoundCommandKind::kRegisterSounds, pattern);
  }
  return 0;
}

int SndReleaseSounds(lua_State* L) {
  const char* pattern = OptStringArgument(L, 1);
  Post(SoundCommandKind::kReleaseSounds, pattern ? pattern : "*");
  return 0;
}

int SndPlaySound(lua_State* L) {
  // The numbers first: nothing with a destructor is alive while an argument is read.
  float volume = OptNumberArgument(L, 2, 100) / 100;
  int loop = IsTrue(L, 3) ? 1 : 0;
  Post(SoundCommandKind::kPlaySound, TextArgument(L, 1), loop, volume);
  return 0;
}

int SndStopSound(lua_State* L) {
  Post(SoundCommandKind::kStopSound, TextArgument(L, 1));
  return 0;
}

int SndIsSoundPlaying(lua_State* L) {
  bool playing = IsSoundPlaying(TextArgument(L, 1));
  lua_pushboolean(L, playing);
  return 1;
}

int SndPlayMusic(lua_State* L) {
  bool loop = !IsFalse(L, 2);
  std::string path = TextArgument(L, 1);
  LogMessage("snd_play_music(%s, %d)", path.c_str(), loop ? 1 : 0);
  Post(SoundCommandKind::kPlayMusic, std::move(path), loop ? 1 : 0, 1);
  return 0;
}

int SndStopMusic(lua_State* L) {
  float fade = -1;  // the default fade of one second
  if (lua_isnumber(L, 1)) {
    fade = CheckNumberArgument(L, 1);
  } else if (IsFalse(L, 1)) {
    fade = 0;
  }
  Post(SoundCommandKind::kStopMusic, "", 0, fade);
  return 0;
}

// snd_sound_volume and snd_music_volume: with a number, post the new volume; answer the one in
// effect before it.
// The answer is the volume in effect at the call, read before a new one is posted: the sound
// thread takes the post at once, and would otherwise race the answer.
template <SoundCommandKind kSetKind, float (*kVolumeInEffect)()>
int SndVolume(lua_State* L) {
  int in_effect = VolumePercent(kVolumeInEffect());
  if (lua_isnumber(L, 1)) Post(kSetKind, "", 0, CheckNumberArgument(L, 1) / 100);
  lua_pushinteger(L, in_effect);
  return 1;
}

const ScriptFunction kSoundFunctions[] = {
    {"snd_load", Native<&SndLoad>},
    {"snd_release_sounds", Native<&SndReleaseSounds>},
    {"snd_play_sound", Native<&SndPlaySound>},
    {"snd_stop_sound", Native<&SndStopSound>},
    {"snd_is_sound_playing", Native<&SndIsSoundPlaying>},
    {"snd_play_music", Native<&SndPlayMusic>},
    {"snd_stop_music", Native<&SndStopMusic>},
    {"snd_sound_volume", Native<&SndVolume<SoundCommandKind::kSetSoundVolume, &GetSoundVolume>>},
    {"snd_music_volume", Native<&SndVolume<SoundCommandKind::kSetMusicVolume, &GetMusicVolume>>},
};

}  // namespace

ScriptFunctionFamily SoundScriptFunctions() { return kSoundFunctions; }

}  // namespace brio
