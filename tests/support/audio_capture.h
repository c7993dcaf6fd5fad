// What OpenAL Soft really played, for the audio tests: its wave-writer back end records the
// mixed output (mono, 16-bit, 44100 Hz, 256-frame periods) to a file, and helpers read it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brio::testing {

inline constexpr int kCaptureRate = 44100;
inline constexpr int kCapturePeriod = 256;  // frames OpenAL mixes at a time: the timing slack

// Points OpenAL Soft at a configuration of its own (ALSOFT_CONF) whose wave writer records to a
// file in a temporary directory kept for the whole test program. OpenAL reads its configuration
// once per process, so this must run before the program's first OpenAL call; later calls only
// return the capture's path. OpenAL rewrites the file each time a device is opened.
const std::string& UseAudioCapture();

// Makes OpenAL find no device at all (a wave writer without a file), under the same rule.
void UseNoAudioDevice();

// The samples of a finished capture (the device closed), or of any 16-bit mono WAVE file.
std::vector<int16_t> ReadCapture(const std::string& path);

// The first sample at or after `from` whose magnitude reaches `threshold`; samples.size() if none.
size_t FindOnset(const std::vector<int16_t>& samples, int threshold, size_t from = 0);
// Root mean square of `count` samples from `from` (fewer at the end).
double Rms(const std::vector<int16_t>& samples, size_t from, size_t count);
// Largest magnitude of `count` samples from `from`.
int Peak(const std::vector<int16_t>& samples, size_t from, size_t count);

// Writes a canonical 44-byte-header WAVE of 16-bit PCM.
void WriteWave16(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples);

// Runs a shell command line (sox, oggenc, ...); false when it fails.
bool RunTool(const std::string& command);

}  // namespace brio::testing
