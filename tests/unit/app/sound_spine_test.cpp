// The sound thread in the engine's run: started at start-up, paused while the window has lost
// the focus, music_stopped called from the frame, stopped and joined at shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "app/engine.h"
#include "audio_capture.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

size_t SamplesOf(double seconds) { return static_cast<size_t>(seconds * kCaptureRate); }

// Runs frames for about `seconds` of real time: the sound thread keeps the wall clock.
class SoundSpineTest : public ScriptGameTest {
 protected:
  SoundSpineTest() { UseAudioCapture(); }
  void RunFor(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void MakeTone(const std::string& relative, double seconds, double amplitude = 8000) {
    std::vector<int16_t> samples(SamplesOf(seconds));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = int16_t(amplitude * std::sin(2 * M_PI * 441.0 * i / kCaptureRate));
    WriteWave16(game / ("data/" + relative), 1, kCaptureRate, samples);
  }
};

TEST_F(SoundSpineTest, MusicStoppedIsCalledFromTheFrameWithTheTrackName) {
  ASSERT_TRUE(RunTool("mkdir -p '" + game / "data/music" + "' && sox -R -D -n -r 44100 -c 1 -b 16 '" +
                      game / "jingle.wav" + "' synth 0.3 sine 441 vol 0.5 && oggenc -Q -o '" +
                      game / "data/music/jingle.ogg" + "' '" + game / "jingle.wav" + "'"));
  Start(R"lua(
    function init() snd_play_music("music/jingle", false) end
    function music_stopped(name) note("stopped " .. name) end
  )lua",
        "disable_audio = false");
  RunFor(1.0);
  EXPECT_EQ(TakeNotes(), "stopped music/jingle");
}

TEST_F(SoundSpineTest, SoundPausesWhileTheWindowHasLostTheFocus) {
  MakeTone("sounds/long.wav", 1.2);
  Start(R"lua(
    function init() snd_load() end
    function on_lost_focus() note("lost") end
    function on_regained_focus() note("regained") end
  )lua",
        "disable_audio = false");
  RunFor(0.2);
  RunLua("snd_play_sound('long')");
  RunFor(0.4);
  platform.Activate(false);
  RunFor(0.5);
  platform.Activate(true);
  RunFor(1.2);
  EXPECT_EQ(TakeNotes(), "regained lost regained");  // the first frame regains it too
  Shutdown();                                        // joins the sound thread: the capture is complete
  std::vector<int16_t> played = ReadCapture(UseAudioCapture());
  size_t start = FindOnset(played, 100);
  EXPECT_EQ(Peak(played, start + SamplesOf(0.5), SamplesOf(0.35)), 0);    // paused
  EXPECT_GT(Peak(played, start + SamplesOf(1.0), SamplesOf(0.4)), 7900);  // resumed
  EXPECT_EQ(Peak(played, start + SamplesOf(2.0), SamplesOf(0.1)), 0);     // and played out
}

// In developer mode a sound file changed on disk is decoded again at its next play.
TEST_F(SoundSpineTest, AChangedSoundFilePlaysItsNewVersionInDeveloperMode) {
  MakeTone("sounds/tone.wav", 0.2);
  Start("function init() snd_load() end", "disable_audio = false dev_mode = true");
  RunFor(0.2);
  RunLua("snd_play_sound('tone')");
  RunFor(0.5);
  MakeTone("sounds/tone.wav.new", 0.2, 2000);
  std::filesystem::rename(game / "data/sounds/tone.wav.new", game / "data/sounds/tone.wav");
  RunFor(0.2);
  RunLua("snd_play_sound('tone')");
  RunFor(0.5);
  Shutdown();
  std::vector<int16_t> played = ReadCapture(UseAudioCapture());
  size_t first = FindOnset(played, 100);
  size_t second = FindOnset(played, 100, first + SamplesOf(0.3));
  EXPECT_NEAR(Peak(played, first, SamplesOf(0.15)), 8000, 3);
  EXPECT_NEAR(Peak(played, second, SamplesOf(0.15)), 2000, 3);  // the new version
}

}  // namespace
}  // namespace brio::testing
