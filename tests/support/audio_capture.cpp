// The OpenAL Soft capture configuration and the WAVE reading and measuring helpers.
#include "audio_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace brio::testing {
namespace {

// The directory holding the configuration and the capture, removed when the program ends.
TempDir& CaptureDirectory() {
  // Built at the first call, so the configuration and the capture file share one directory
  // whichever asks first.
  static TempDir directory;
  return directory;
}

void UseAlsoftConfig(const std::string& wave_file) {
  std::string config = CaptureDirectory() / "alsoft.conf";
  // No dithering, no limiter: at gain 1 the capture holds the sound's own sample values.
  std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                        << "frequency = " << kCaptureRate << "\nperiod_size = " << kCapturePeriod
                        << "\ndither = false\noutput-limiter = false\n[wave]\nfile = " << wave_file << "\n";
  // The 1 replaces a value already set in the environment, and setenv copies the string, so the
  // local may go.
  setenv("ALSOFT_CONF", config.c_str(), 1);
}

// Copies the four bytes as they stand, which gives the file's value on a little-endian host. The
// caller makes sure that at + 4 lies within the bytes.
uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Writes the lowest `bytes` bytes, low one first: 44100 (0xAC44) in 2 bytes becomes 44 AC.
void AppendLittle(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

const std::string& UseAudioCapture() {
  // The initialiser of the static runs once, so later calls leave the configuration file and the
  // environment alone.
  static const std::string path = [] {
    std::string wave = CaptureDirectory() / "capture.wav";
    UseAlsoftConfig(wave);
    return wave;
  }();
  return path;
}

void UseNoAudioDevice() { UseAlsoftConfig(""); }

std::vector<int16_t> ReadCapture(const std::string& path) {
  std::string bytes = ReadFile(path);
  std::vector<int16_t> samples;
  // Walk the chunks to "data"; a capture still being written has a size of 0 there.
  size_t at = 12;
  // The walk starts at 12, past "RIFF", the file size and "WAVE". Each turn needs a whole 8-byte
  // chunk header; a file too short for one, or without a data chunk, gives no samples.
  while (at + 8 <= bytes.size()) {
    uint32_t size = Little32(bytes, at + 4);
    if (bytes.compare(at, 4, "data") == 0) {
      size_t available = bytes.size() - (at + 8);
      // A size beyond the end of the file is cut to the bytes really there.
      size_t length = (size == 0 || size > available) ? available : size;
      // Halving drops an odd last byte, so the copy below moves whole samples only.
      samples.resize(length / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      break;
    }
    // Chunks are padded to an even length that their size leaves out: one of 5 bytes moves the
    // walk on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return samples;
}

size_t FindOnset(const std::vector<int16_t>& samples, int threshold, size_t from) {
  for (size_t i = from; i < samples.size(); ++i) {
    if (std::abs(samples[i]) >= threshold) return i;
  }
  return samples.size();
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t count) {
  size_t end = std::min(samples.size(), from + count);
  // Also keeps the division below from dividing by zero when `from` is at or past the end.
  if (from >= end) return 0;
  double sum = 0;
  for (size_t i = from; i < end; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(end - from));
}

// An empty range gives 0. The magnitude is taken as an int, so -32768 counts as 32768.
int Peak(const std::vector<int16_t>& samples, size_t from, size_t count) {
  int peak = 0;
  for (size_t i = from; i < std::min(samples.size(), from + count); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

void WriteWave16(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples) {
  uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 of header plus the data. Two samples
  // give 36 + 4 = 40.
  AppendLittle(&out, 36 + data_size, 4);
  out += "WAVEfmt ";
  AppendLittle(&out, 16, 4);
  AppendLittle(&out, 1, 2);
  AppendLittle(&out, channels, 2);
  AppendLittle(&out, rate, 4);
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  AppendLittle(&out, rate * channels * 2, 4);
  AppendLittle(&out, channels * 2, 2);
  AppendLittle(&out, 16, 2);
  out += "data";
  AppendLittle(&out, data_size, 4);
  out.append(reinterpret_cast<const char*>(samples.data()), data_size);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << out;
}

bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace brio::testing
