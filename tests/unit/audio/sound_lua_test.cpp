// The snd_ functions on a script state, heard through the capture: argument defaults and
// percentages, the volume queries, looping rules, the stop-music fades, and audio switched off.
#include <string>

#include "audio/sound_lua.h"
#include "audio/sound_thread.h"
#include "base/engine_config.h"
#include "script/script_api.h"
#include "script_test_support.h"
#include "sound_fixture.h"

namespace brio::testing {
namespace {

constexpr double kFade = 0.08;  // a tick of fade and the ripple of a 20 ms window

size_t SamplesOf(double seconds) { return static_cast<size_t>(seconds * kCaptureRate); }

class SoundScriptTest : public SoundTest {
 protected:
  SoundScriptTest() { RegisterScriptFunctions(script.state(), SoundScriptFunctions()); }

  // Starts the thread with the game's sounds registered through snd_load, once it ticks.
  void StartAndLoad() {
    StartSound();
    RunLua("snd_load()");
    Wait(0.2);
  }

  ScopedScriptState script;
};

TEST_F(SoundScriptTest, VolumeIsAPercentageAndLoopingOnlyATrueBoolean) {
  MakeWave("sounds/tone.wav", Sine(0.2, 441, 16000));
  StartAndLoad();
  RunLua("snd_play_sound('tone', 50)");
  Wait(0.4);
  RunLua("snd_play_sound('tone', 100, 1)");  // 1 is no boolean: played once
  Wait(0.6);
  RunLua("snd_play_sound('tone', 'loud')");  // not a number: the default, 100
  Wait(0.4);
  std::vector<int16_t> played = FinishCapture();
  size_t first = FindOnset(played, 200);
  size_t second = FindOnset(played, 200, first + SamplesOf(0.25));
  size_t third = FindOnset(played, 200, second + SamplesOf(0.25));
  EXPECT_NEAR(Peak(played, first, SamplesOf(0.2)), 8000, 2);
  EXPECT_NEAR(Peak(played, second, SamplesOf(0.2)), 16000, 2);
  EXPECT_EQ(Peak(played, second + SamplesOf(0.21), SamplesOf(0.3)), 0) << "the second one looped";
  EXPECT_NEAR(Peak(played, third, SamplesOf(0.2)), 16000, 2);
}

// Above 100 the factor is kept but not heard louder: OpenAL holds a source's gain at 1.
TEST_F(SoundScriptTest, VolumeQueriesAnswerTheVolumeInEffectCappedAt100) {
  MakeWave("sounds/tone.wav", Sine(0.2, 441, 10000));
  StartAndLoad();
  EXPECT_EQ(EvalLua("snd_sound_volume()"), "100");
  EXPECT_EQ(EvalLua("snd_sound_volume(150)"), "100");  // the change comes at the next tick
  Wait(0.3);  // a post is taken at once; the slack is for a loaded machine
  EXPECT_EQ(EvalLua("snd_sound_volume()"), "100");  // 150 in effect, shown as 100
  RunLua("snd_play_sound('tone')");
  Wait(0.4);
  EXPECT_EQ(EvalLua("snd_sound_volume(25.9)"), "100");
  Wait(0.3);  // a post is taken at once; the slack is for a loaded machine
  EXPECT_EQ(EvalLua("snd_sound_volume('x')"), "25");
  RunLua("snd_play_sound('tone')");
  Wait(0.4);
  EXPECT_EQ(EvalLua("snd_music_volume(40)"), "100");
  Wait(0.3);  // a post is taken at once; the slack is for a loaded machine
  EXPECT_EQ(EvalLua("snd_music_volume()"), "40");
  std::vector<int16_t> played = FinishCapture();
  size_t first = FindOnset(played, 200);
  size_t second = FindOnset(played, 200, first + SamplesOf(0.25));
  EXPECT_NEAR(Peak(played, first, SamplesOf(0.2)), 10000, 3);
  EXPECT_NEAR(Peak(played, second, SamplesOf(0.2)), 2590, 3);
}

TEST_F(SoundScriptTest, MusicLoopsUnlessFalseIsPassed) {
  MakeOgg("music/jingle.ogg", "0.4 sine 441 vol 0.5");
  StartAndLoad();
  RunLua("snd_play_music('music/jingle')");
  Wait(1.5);
  std::string name;
  EXPECT_FALSE(TakeMusicStopped(&name));
  RunLua("snd_stop_music(false)");
  Wait(0.15);
  EXPECT_TRUE(TakeMusicStopped(&name));
  RunLua("snd_play_music('music/jingle', false)");
  Wait(1.2);
  ASSERT_TRUE(TakeMusicStopped(&name));
  EXPECT_EQ(name, "music/jingle");
  StopSound();
  EXPECT_TRUE(reports.Contains("snd_play_music(music/jingle, 1)"));
  EXPECT_TRUE(reports.Contains("snd_play_music(music/jingle, 0)"));
}

// How far a track has faded 0.5 s after snd_stop_music(argument) was called.
TEST_F(SoundScriptTest, StopMusicFadesByItsArgument) {
  MakeOgg("music/tone.ogg", "3 sine 441 vol 0.05");  // quiet, so that the marker stands out
  MakeWave("sounds/marker.wav", Sine(0.01, 441, 30000));
  const std::pair<const char*, double> cases[] = {{"false", 0}, {"", 0.5}, {"'soon'", 0.5}, {"2", 0.75}};
  for (const auto& [argument, factor] : cases) {
    SCOPED_TRACE(argument);
    StartAndLoad();
    RunLua("snd_play_music('music/tone')");
    Wait(1.3);
    RunLua("snd_play_sound('marker')");  // marks the moment in the capture
    RunLua(std::string("snd_stop_music(") + argument + ")");
    Wait(0.7);
    std::vector<int16_t> played = FinishCapture();
    size_t full_from = FindOnset(played, 2) + SamplesOf(1.1);
    size_t marker = FindOnset(played, 20000, full_from);
    ASSERT_LT(marker, played.size());
    double full = Rms(played, full_from, SamplesOf(0.15));
    EXPECT_NEAR(Rms(played, marker + SamplesOf(0.49), SamplesOf(0.02)) / full, factor, kFade);
  }
}

TEST_F(SoundScriptTest, LoadRegistersSoundsVoicesAndCutsceneMusic) {
  for (const char* file : {"sounds/a.wav", "voices/b.wav", "music/cutscenes/c.wav", "music/d.wav"}) {
    MakeWave(file, Sine(1, 441, 1000));
  }
  StartAndLoad();
  RunLua("for _, key in ipairs({'a', 'b', 'c', 'd'}) do snd_play_sound(key) end");
  Wait(0.2);
  EXPECT_EQ(EvalLua("snd_is_sound_playing('a')"), "true");
  EXPECT_EQ(EvalLua("snd_is_sound_playing('b')"), "true");
  EXPECT_EQ(EvalLua("snd_is_sound_playing('c')"), "true");
  EXPECT_EQ(EvalLua("snd_is_sound_playing('d')"), "false");
  RunLua("snd_stop_sound('a') snd_release_sounds() snd_release_sounds(7)");
  Wait(0.1);
  EXPECT_EQ(EvalLua("snd_is_sound_playing('a')"), "false");
  EXPECT_EQ(EvalLua("snd_is_sound_playing('b')"), "true");  // still playing: its buffer is kept
}

TEST_F(SoundScriptTest, WithAudioDisabledEverySoundFunctionIsSilent) {
  MakeWave("sounds/tone.wav", Sine(1, 441, 1000));
  MakeOgg("music/tone.ogg", "1 sine 441 vol 0.5");
  GetEngineConfig().disable_audio = true;
  StartAndLoad();
  RunLua("snd_play_sound('tone') snd_play_music('music/tone') snd_sound_volume(50)");
  Wait(0.2);
  EXPECT_EQ(EvalLua("snd_is_sound_playing('tone')"), "false");
  EXPECT_EQ(EvalLua("snd_sound_volume()"), "0");
  EXPECT_EQ(EvalLua("snd_music_volume()"), "0");
}

}  // namespace
}  // namespace brio::testing
