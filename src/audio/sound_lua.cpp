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
    {"snd_load",
     Native<&SndLoad>,
     {"—", "registers the sounds of `sounds/`, `voices/` and `music/cutscenes/`"}},
    {"snd_release_sounds",
     Native<&SndReleaseSounds>,
     {"[pattern = \"*\"]",
      "frees the decoded sounds whose names match (`*`, `?`) and that are not playing; they are decoded "
      "again when played"}},
    {"snd_play_sound",
     Native<&SndPlaySound>,
     {"name, [volume = 100, loop = false]",
      "plays a registered sound at a volume in percent; loops only for `true`. An unknown name is logged "
      "(`sound <click> not found` for `\"click\"`); in developer mode the sound `\"sound_not_found\"` plays "
      "instead, if there is one"}},
    {"snd_stop_sound",
     Native<&SndStopSound>,
     {"name",
      "stops every playing sound whose name begins with `name` (up to a `*` in it): `\"boom\"` also stops "
      "`\"boom2\"`, `\"ex*\"` every name starting with `ex`"}},
    {"snd_is_sound_playing",
     Native<&SndIsSoundPlaying>,
     {"name → boolean", "whether a sound of that name (same rule) is playing now"}},
    {"snd_play_music",
     Native<&SndPlayMusic>,
     {"path, [loop = true]",
      "plays `path` + \".ogg\" (`\"music/theme\"`), looping unless `false` is passed; the track before it "
      "fades out while this one fades in. The same track again goes on (a fade under way turns back to "
      "full). A missing file is a warning `playMusic(\"music/theme\") failed`"}},
    {"snd_stop_music",
     Native<&SndStopMusic>,
     {"[fade]",
      "fades the music out over `fade` seconds (a number), stops it at once for `false`, and fades over 1 "
      "second otherwise"}},
    {"snd_sound_volume",
     Native<&SndVolume<SoundCommandKind::kSetSoundVolume, &GetSoundVolume>>,
     {"[percent] → number",
      "with a number: sets the effects' master volume in percent; returns the volume in effect before the "
      "call, at most 100 (above 100 is not louder)"}},
    {"snd_music_volume",
     Native<&SndVolume<SoundCommandKind::kSetMusicVolume, &GetMusicVolume>>,
     {"[percent] → number", "the same for the music's master volume"}},
};

}  // namespace

ScriptFunctionFamily SoundScriptFunctions() {
  return {.title = "Sound (`snd_`)",
          .about =
              "Sounds are addressed by their bare file name: `sounds/ui/click.wav` is the sound `\"click\"`. "
              "`snd_load` registers every `.ogg` and `.wav` file under `sounds/`, `voices/` and "
              "`music/cutscenes/` (subfolders included; names starting with `.` are skipped; when two files "
              "have the same name, the first found wins: the front of the data mounts, then name order). "
              "Small files are decoded once when first played (Ogg under 71680 bytes, WAVE under 133120 "
              "bytes); larger ones stream from disk. Music is named by its path without extension and always "
              "streams from `<path>.ogg`. Up to 12 effects play at once (a 13th is not played); music has "
              "two channels of its own that cross-fade over one second when the track changes. All sound "
              "runs on a thread of its own: these functions only post a request, which takes effect a few "
              "milliseconds later. Everything pauses while the window has lost the focus. Which files play: "
              "see [Sound files](../README.md#sound-files).",
          .functions = kSoundFunctions};
}

}  // namespace brio
