// The sound test fixture.
#include "sound_fixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/sound_thread.h"
#include "base/engine_config.h"
#include "storage/storage.h"

namespace brio::testing {
namespace {

// The steady clock never jumps when the system time is set, so differences between two readings
// are true durations. The value alone has no meaning.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Rounds to the nearest sample, not towards zero. At 441 Hz a period is 100 samples, so sample 25
// hits the peak exactly and tests can compare peaks within a few units.
std::vector<int16_t> Sine(double seconds, double frequency, int amplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kCaptureRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / kCaptureRate)));
  }
  return samples;
}

// The capture is set up before any sound thread can open the device, and the global configuration
// is reset so that a disable_audio from an earlier test does not carry over.
SoundTest::SoundTest() {
  UseAudioCapture();
  GetEngineConfig() = EngineConfig{};
  InitStorage();
  GetStorage().AddDirectoryStorage(data.path());
}

// The thread is joined before the storage goes away, since it reads its sound files from there.
SoundTest::~SoundTest() {
  StopSound();
  ShutdownStorage();
}

void SoundTest::StartSound() {
  started_at_ = WallSeconds();
  StartSoundThread();
  running_ = true;
}

// The flag makes repeated calls harmless: FinishCapture stops the thread first and the destructor
// then finds nothing to stop. StartSound may follow again.
void SoundTest::StopSound() {
  if (running_) StopSoundThread();
  running_ = false;
}

std::vector<int16_t> SoundTest::FinishCapture() {
  StopSound();
  return ReadCapture(UseAudioCapture());
}

void SoundTest::Post(SoundCommandKind kind, const std::string& text, int number, float value) {
  PostSoundCommand(SoundCommand{kind, text, number, value});
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

double SoundTest::Now() const { return WallSeconds() - started_at_; }

void SoundTest::MakeWave(const std::string& relative, const std::vector<int16_t>& samples) const {
  WriteWave16(data / relative, 1, kCaptureRate, samples);
}

// The intermediate wave is removed so that the mounted directory keeps only the Ogg file. A failed
// ASSERT returns from this helper alone; the calling test runs on.
void SoundTest::MakeOgg(const std::string& relative, const std::string& synth) const {
  std::string wave = data / "source.wav";
  std::string ogg = data / relative;
  ASSERT_TRUE(RunTool("mkdir -p \"$(dirname '" + ogg + "')\""));
  ASSERT_TRUE(RunTool("sox -R -D -n -r 44100 -c 1 -b 16 '" + wave + "' synth " + synth));
  ASSERT_TRUE(RunTool("oggenc -Q -o '" + ogg + "' '" + wave + "'"));
  ASSERT_TRUE(RunTool("rm '" + wave + "'"));
}

}  // namespace brio::testing
