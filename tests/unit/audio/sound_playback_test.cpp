// The sound thread heard through OpenAL Soft's wave writer: timing and gain of effects, the
// seamless loop of a stream, the channel limit, stopping by prefix, the music cross-fade and its
// end, pausing, and audio switched off.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_thread.h"
#include "base/engine_config.h"
#include "sound_fixture.h"

namespace brio::testing {
namespace {

using Kind = SoundCommandKind;

constexpr double kPeriodSeconds = double(kCapturePeriod) / kCaptureRate;
// The sound thread wakes as a command is posted; what is left is scheduling noise.
constexpr double kWakeSlack = 0.003;

size_t SamplesOf(double seconds) { return static_cast<size_t>(seconds * kCaptureRate); }

// Music fades in from silence, so its first tick is hard to see in the capture: a short effect
// posted with it marks the moment instead.
class MusicTest : public SoundTest {
 protected:
  void StartWithMarker() {
    MakeWave("sounds/marker.wav", Sine(0.01, 441, 3000));
    StartSound();
    RegisterSounds();
    Wait(0.2);  // the device is open and the thread ticking before anything is timed
  }
  // Posts the music with the marker; returns when that was, by the test's clock.
  double PlayMusicMarked(const std::string& path, int loop) {
    double now = Now();
    Post(Kind::kPlaySound, "marker", 0, 1);
    Post(Kind::kPlayMusic, path, loop, 1);
    return now;
  }
};

TEST_F(SoundTest, PlayedSoundAppearsAtItsTimeAndWithItsGain) {
  MakeWave("sounds/tone.wav", Sine(0.3, 441, 16000));
  StartSound();
  RegisterSounds();
  Wait(0.3);
  double first_call = Now();
  Post(Kind::kPlaySound, "tone", 0, 1);
  Wait(0.6);
  double second_call = Now();
  Post(Kind::kPlaySound, "tone", 0, 0.5f);
  Wait(0.5);
  std::vector<int16_t> played = FinishCapture();

  size_t first = FindOnset(played, 200);
  size_t second = FindOnset(played, 200, first + SamplesOf(0.35));
  ASSERT_LT(second, played.size());
  double heard_apart = double(second - first) / kCaptureRate;
  EXPECT_NEAR(heard_apart, second_call - first_call, kPeriodSeconds + kWakeSlack);
  EXPECT_NEAR(Peak(played, first, SamplesOf(0.3)), 16000, 2);
  EXPECT_NEAR(Peak(played, second, SamplesOf(0.3)), 8000, 2);
  // Nothing but the two sounds: silence before, between and after.
  EXPECT_EQ(Peak(played, 0, first), 0);
  EXPECT_EQ(Peak(played, first + SamplesOf(0.31), second - first - SamplesOf(0.31)), 0);
}

// A streamed sound (at least 133120 bytes of WAVE) looping: the capture repeats the file's
// frames exactly, with no gap and no frame twice at the seam where the stream rewinds.
TEST_F(SoundTest, LoopingStreamIsSeamlessAcrossTheRewind) {
  constexpr int kFrames = 34000;  // 136000 bytes of stereo: streamed, three fills per round
  auto pattern = [](int frame) { return static_cast<int16_t>(1000 + (frame * 37) % 12000); };
  std::vector<int16_t> stereo;
  for (int i = 0; i < kFrames; ++i) {
    stereo.push_back(pattern(i));
    stereo.push_back(0);  // the right channel is silent, so the mono capture is the left one
  }
  WriteWave16(data / "sounds/ramp.wav", 2, kCaptureRate, stereo);
  StartSound();
  RegisterSounds();
  Post(Kind::kPlaySound, "ramp", 1, 1);
  Wait(2.2);
  std::vector<int16_t> played = FinishCapture();

  size_t onset = FindOnset(played, 500);
  ASSERT_LT(onset + 2 * kFrames + 2000, played.size());
  int mismatches = 0;
  size_t first_mismatch = 0;
  for (size_t k = 0; k < 2 * kFrames + 2000; ++k) {
    if (played[onset + k] == pattern(static_cast<int>(k % kFrames))) continue;
    if (mismatches++ == 0) first_mismatch = k;
  }
  EXPECT_EQ(mismatches, 0) << "first at frame " << first_mismatch << " of a " << kFrames << "-frame loop";
}

TEST_F(SoundTest, ThirteenthSimultaneousEffectIsDropped) {
  // Names of one length: "s1" would also stand for "s10" to "s13" (a name is a prefix).
  auto name = [](int i) { return "s" + std::string(i < 10 ? "0" : "") + std::to_string(i); };
  for (int i = 1; i <= 13; ++i) MakeWave("sounds/" + name(i) + ".wav", Sine(1.4, 220, 1000));
  StartSound();
  RegisterSounds();
  for (int i = 1; i <= 13; ++i) Post(Kind::kPlaySound, name(i), 0, 1);
  Wait(0.2);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(IsSoundPlaying(name(i))) << i;
  EXPECT_FALSE(IsSoundPlaying("s13"));
  // A channel set free takes the next sound.
  Post(Kind::kStopSound, "s01");
  Post(Kind::kPlaySound, "s13", 0, 1);
  Wait(0.1);
  EXPECT_FALSE(IsSoundPlaying("s01"));
  EXPECT_TRUE(IsSoundPlaying("s13"));
}

TEST_F(SoundTest, StoppingStopsEverySoundWhoseNameBeginsSo) {
  const std::string names[] = {"boom", "boom2", "ex1", "ex2", "other"};
  for (const std::string& name : names) MakeWave("sounds/" + name + ".wav", Sine(1.4, 220, 1000));
  StartSound();
  RegisterSounds();
  for (const std::string& name : names) Post(Kind::kPlaySound, name, 0, 1);
  Wait(0.15);
  EXPECT_TRUE(IsSoundPlaying("ex*"));
  Post(Kind::kStopSound, "boom");
  Post(Kind::kStopSound, "ex*");
  Wait(0.1);
  for (const char* stopped : {"boom", "boom2", "ex1", "ex2", "ex*"})
    EXPECT_FALSE(IsSoundPlaying(stopped)) << stopped;
  EXPECT_TRUE(IsSoundPlaying("other"));
  EXPECT_TRUE(IsSoundPlaying("oth*"));
}

// The gain envelope of the capture: the first track fades in over one second, and when a new
// track starts it fades out over one second. The fade moves at each tick (about 50 ms).
TEST_F(MusicTest, MusicCrossFadesOverOneSecond) {
  MakeOgg("music/tone.ogg", "5 sine 441 vol 0.5");
  MakeOgg("music/quiet.ogg", "3 sine 441 vol 0");
  StartWithMarker();
  double first_call = PlayMusicMarked("music/tone", 1);
  Wait(2.5);
  double second_call = Now();
  Post(Kind::kPlayMusic, "music/quiet", 1, 1);
  Wait(1.5);
  std::vector<int16_t> played = FinishCapture();

  size_t start = FindOnset(played, 2);
  double full = Rms(played, start + SamplesOf(1.6), SamplesOf(0.5));
  ASSERT_GT(full, 9000);
  auto factor_at = [&](double seconds) {
    return Rms(played, start + SamplesOf(seconds - 0.01), SamplesOf(0.02)) / full;
  };
  constexpr double kTolerance = 0.08;  // one tick of fade, plus the ripple of a 20 ms window
  for (double f : {0.25, 0.5, 0.75}) EXPECT_NEAR(factor_at(f), f, kTolerance) << "fade in at " << f;
  double switched = second_call - first_call;
  for (double f : {0.25, 0.5, 0.75})
    EXPECT_NEAR(factor_at(switched + f), 1 - f, kTolerance) << "fade out at " << f;
  EXPECT_LT(factor_at(switched + 1.15), 0.01);
}

TEST_F(MusicTest, PlayingTheSameMusicAgainLetsItGoOn) {
  MakeOgg("music/tone.ogg", "4 sine 441 vol 0.5");
  StartWithMarker();
  PlayMusicMarked("music/tone", 1);
  Wait(0.5);
  Post(Kind::kPlayMusic, "music/tone", 1, 1);
  Wait(1.5);
  std::vector<int16_t> played = FinishCapture();
  size_t start = FindOnset(played, 2);
  double full = Rms(played, start + SamplesOf(1.2), SamplesOf(0.3));
  // Not started again: the fade in went on to full volume one second after the first call.
  EXPECT_NEAR(Rms(played, start + SamplesOf(0.74), SamplesOf(0.02)) / full, 0.75, 0.08);
  EXPECT_NEAR(Rms(played, start + SamplesOf(1.04), SamplesOf(0.02)) / full, 1.0, 0.05);
}

TEST_F(MusicTest, MusicPlayedOnceReportsItsEndWithTheTrackName) {
  MakeOgg("music/jingle.ogg", "0.5 sine 441 vol 0.5");  // shorter than one stream buffer
  StartSound();
  Post(Kind::kPlayMusic, "music/jingle", 0, 1);
  Wait(0.3);
  std::string name;
  EXPECT_FALSE(TakeMusicStopped(&name));
  Wait(0.6);
  ASSERT_TRUE(TakeMusicStopped(&name));
  EXPECT_EQ(name, "music/jingle");
  EXPECT_FALSE(TakeMusicStopped(&name));  // once per end
}

TEST_F(MusicTest, StoppingMusicAtOnceCutsItAndReportsItsEnd) {
  MakeOgg("music/tone.ogg", "4 sine 441 vol 0.5");
  StartWithMarker();
  double play_call = PlayMusicMarked("music/tone", 1);
  Wait(1.3);
  double cut_call = Now();
  Post(Kind::kStopMusic, "", 0, 0);
  Wait(0.3);
  std::string name;
  ASSERT_TRUE(TakeMusicStopped(&name));
  EXPECT_EQ(name, "music/tone");
  std::vector<int16_t> played = FinishCapture();
  size_t start = FindOnset(played, 2);
  size_t last = played.size();
  while (last > 0 && std::abs(played[last - 1]) < 2) --last;
  // Cut, not faded: full level up to the end, which comes when the stop was posted.
  double full = Rms(played, start + SamplesOf(1.05), SamplesOf(0.1));
  EXPECT_NEAR(Rms(played, last - SamplesOf(0.06), SamplesOf(0.05)) / full, 1.0, 0.05);
  EXPECT_NEAR(double(last - start) / kCaptureRate, cut_call - play_call, 2 * kPeriodSeconds + kWakeSlack);
}

// A buffered sound is decoded once; releasing its buffer makes the next play read the file anew.
TEST_F(SoundTest, ReleasedSoundsAreDecodedAgainWhenPlayed) {
  MakeWave("sounds/tone.wav", Sine(0.2, 441, 16000));
  StartSound();
  RegisterSounds();
  Post(Kind::kPlaySound, "tone", 0, 1);
  Wait(0.4);
  MakeWave("sounds/tone.wav", Sine(0.2, 441, 4000));
  Post(Kind::kPlaySound, "tone", 0, 1);  // the buffer decoded before
  Wait(0.4);
  Post(Kind::kReleaseSounds, "t*");
  Post(Kind::kPlaySound, "tone", 0, 1);  // the file as it is now
  Wait(0.4);
  std::vector<int16_t> played = FinishCapture();
  size_t first = FindOnset(played, 200);
  size_t second = FindOnset(played, 200, first + SamplesOf(0.25));
  size_t third = FindOnset(played, 200, second + SamplesOf(0.25));
  EXPECT_NEAR(Peak(played, first, SamplesOf(0.2)), 16000, 2);
  EXPECT_NEAR(Peak(played, second, SamplesOf(0.2)), 16000, 2);
  EXPECT_NEAR(Peak(played, third, SamplesOf(0.2)), 4000, 2);
}

TEST_F(MusicTest, MissingMusicIsAWarning) {
  StartSound();
  Post(Kind::kPlayMusic, "music/absent", 1, 1);
  Wait(0.1);
  StopSound();
  EXPECT_TRUE(reports.Contains("playMusic(\"music/absent\") failed"));
}

TEST_F(SoundTest, PausedSoundsAreSilentUntilResumed) {
  MakeWave("sounds/long.wav", Sine(1.2, 441, 8000));
  StartSound();
  RegisterSounds();
  Post(Kind::kPlaySound, "long", 0, 1);
  Wait(0.4);
  Post(Kind::kPauseAll, "", 1);
  Wait(0.5);
  Post(Kind::kPauseAll, "", 0);
  Wait(1.5);
  std::vector<int16_t> played = FinishCapture();
  // About 0.4 s heard, 0.5 s of silence, then the remaining 0.8 s. The gap is found in the
  // capture itself, so a sound thread that takes a command late on a loaded machine moves it
  // without failing the test; what must hold is its length and that the sound goes on whole.
  size_t start = FindOnset(played, 100);
  size_t gap = start;
  while (gap < played.size() && Peak(played, gap, SamplesOf(0.02)) > 0) gap += SamplesOf(0.01);
  size_t resumed = FindOnset(played, 100, gap);
  ASSERT_LT(resumed, played.size());
  EXPECT_NEAR(double(resumed - gap) / kCaptureRate, 0.5, 0.15);
  EXPECT_GT(Peak(played, resumed + SamplesOf(0.1), SamplesOf(0.4)), 7900);
  size_t end = resumed;
  while (end < played.size() && Peak(played, end, SamplesOf(0.02)) > 0) end += SamplesOf(0.01);
  EXPECT_NEAR(double((gap - start) + (end - resumed)) / kCaptureRate, 1.2, 0.05);  // nothing lost
  EXPECT_EQ(Peak(played, end, played.size() - end), 0);
}

TEST_F(SoundTest, UnknownSoundIsLoggedAndNothingPlays) {
  StartSound();
  RegisterSounds();
  Post(Kind::kPlaySound, "nowhere", 0, 1);
  Wait(0.1);
  EXPECT_FALSE(IsSoundPlaying("nowhere"));
  StopSound();
  EXPECT_TRUE(reports.Contains("sound <nowhere> not found"));
}

TEST_F(SoundTest, WithAudioDisabledEveryCommandIsDropped) {
  MakeWave("sounds/tone.wav", Sine(1, 441, 8000));
  GetEngineConfig().disable_audio = true;
  StartSound();
  RegisterSounds();
  Post(Kind::kPlaySound, "tone", 0, 1);
  Wait(0.1);
  EXPECT_TRUE(IsAudioDisabled());
  EXPECT_FALSE(IsSoundPlaying("tone"));
  EXPECT_EQ(GetSoundVolume(), 0);
  EXPECT_EQ(GetMusicVolume(), 0);
  StopSound();
  EXPECT_FALSE(reports.Contains("alcOpenDevice"));
}

// A process of its own: OpenAL reads its configuration once per process.
TEST(SoundDeviceDeathTest, WithoutADeviceAudioIsDisabledAndTheGameGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        UseNoAudioDevice();
        CapturedReports reports;
        StartSoundThread();
        for (int i = 0; i < 100 && !IsAudioDisabled(); ++i) Wait(0.01);
        PostSoundCommand(SoundCommand{SoundCommandKind::kPlaySound, "x", 0, 1});
        bool silent = IsAudioDisabled() && !IsSoundPlaying("x") && GetSoundVolume() == 0;
        StopSoundThread();
        std::exit(silent && reports.Contains("Failed to alcOpenDevice\n") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A fatal error on the sound thread ends the process through the crash guard's handler with its
// report logged, as one on the main thread does.
TEST_F(SoundTest, FatalErrorOnTheSoundThreadEndsTheProcessWithItsReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(RunTool("mkdir -p '" + data / "sounds" + "'"));
  ASSERT_TRUE(
      RunTool("sox -R -D -n -r 8000 -c 1 -e u-law '" + data / "sounds/mulaw.wav" + "' synth 0.2 sine 440"));
  EXPECT_EXIT(
      {
        StartSound();
        RegisterSounds();
        Post(Kind::kPlaySound, "mulaw", 0, 1);
        Wait(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "ERROR AT sound_wave, LINE [0-9]+:\nIncompatible wave format");
}

}  // namespace
}  // namespace brio::testing
