// SoundTest: a data directory mounted as the storage chain, the real sound thread on OpenAL
// Soft whose output is captured to a file, and helpers to make sounds and read what was played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_command.h"
#include "audio_capture.h"
#include "test_support.h"

namespace brio::testing {

// A 16-bit mono sine of `seconds` at 44100 Hz with peak `amplitude` (of 32767).
std::vector<int16_t> Sine(double seconds, double frequency, int amplitude);

// Sleeps in real time: the sound thread and OpenAL's mixer run on the wall clock.
void Wait(double seconds);

class SoundTest : public ::testing::Test {
 protected:
  SoundTest();
  ~SoundTest() override;

  // Starts the sound thread (unless disable_audio is set in the configuration).
  void StartSound();
  // Stops and joins it; the capture is complete afterwards.
  void StopSound();
  // Stops the thread if it runs and reads what the device played.
  std::vector<int16_t> FinishCapture();

  void Post(SoundCommandKind kind, const std::string& text = "", int number = 0, float value = 0);
  void RegisterSounds() { Post(SoundCommandKind::kRegisterSounds, "sounds/*"); }
  // Seconds since the capture's device opened, as far as the test can tell: from StartSound.
  double Now() const;

  // data/<relative> as a 16-bit mono WAVE at 44100 Hz.
  void MakeWave(const std::string& relative, const std::vector<int16_t>& samples) const;
  // data/<relative> as Ogg Vorbis made by sox and oggenc from a sox synth expression.
  void MakeOgg(const std::string& relative, const std::string& synth) const;

  TempDir data;
  CapturedReports reports;

 private:
  bool running_ = false;
  double started_at_ = 0;
};

}  // namespace brio::testing
