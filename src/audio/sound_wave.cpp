// WAVE streams: the header rules, and reading the data chunk's bytes as they are.
#include "audio/sound_wave.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/report.h"
#include "base/report_sources.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kSoundWave;

uint32_t Little32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

uint16_t Little16(std::span<const uint8_t> bytes, size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

bool HasTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

int FormatOf(int channels, int bits) {
  if (bits == 8) return channels == 1 ? kFormatMono8 : kFormatStereo8;
  return channels == 1 ? kFormatMono16 : kFormatStereo16;
}

}  // namespace

WaveHeaderError ParseWaveHeader(std::span<const uint8_t> header, WaveLayout* layout) {
  if (header.size() < kWaveFormatBytes) return WaveHeaderError::kWrongFile;
  // The RIFF size, the fmt chunk's size, the byte rate and the block align are not looked at:
  // the data chunk must follow a 16-byte fmt chunk whatever its size field says.
  int audio_format = Little16(header, 20);
  int channels = Little16(header, 22);
  int bits = Little16(header, 34);
  if (!HasTag(header, 0, "RIFF") || !HasTag(header, 8, "WAVE") || !HasTag(header, 12, "fmt ") ||
      audio_format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
    return WaveHeaderError::kIncompatibleFormat;
  }
  if (header.size() < kWaveHeaderBytes || !HasTag(header, 36, "data")) return WaveHeaderError::kWrongData;
  layout->channels = channels;
  layout->sample_rate = static_cast<int>(Little32(header, 24));
  layout->bits = bits;
  layout->data_size = Little32(header, 40);
  return WaveHeaderError::kNone;
}

BWaveStream::~BWaveStream() { Close(); }

void BWaveStream::Open(const std::string& path) {
  if (file_) ReportError(kSource, __LINE__, "wave already open");
  file_ = GetStorage().OpenFileDirectly(path);
  if (!file_) ReportError(kSource, __LINE__, "WaveStream(\"%s\") failed: fopen failed", path.c_str());
  path_ = path;
  std::array<uint8_t, kWaveHeaderBytes> header{};
  size_t got = std::fread(header.data(), 1, header.size(), file_);
  WaveLayout layout;
  switch (ParseWaveHeader(std::span(header.data(), got), &layout)) {
    case WaveHeaderError::kWrongFile:
      ReportError(kSource, __LINE__, "Wrong wave file");
    case WaveHeaderError::kIncompatibleFormat:
      ReportError(kSource, __LINE__, "Incompatible wave format");
    case WaveHeaderError::kWrongData:
      ReportError(kSource, __LINE__, "Wrong wave data");
    case WaveHeaderError::kNone:
      break;
  }
  TakeLayout(layout);
}

void BWaveStream::TakeLayout(const WaveLayout& layout) {
  channels_ = layout.channels;
  sample_rate_ = layout.sample_rate;
  format_ = FormatOf(layout.channels, layout.bits);
  frame_bytes_ = layout.bits / 8 * layout.channels;
  // Sizes are kept within an int: a header may claim up to 4 GiB (files written to a pipe do).
  uint32_t data_size = std::min<uint32_t>(layout.data_size, 0x7FFFFFFF);
  byte_size_ = static_cast<int>(data_size);
  frames_ = static_cast<int>(data_size / frame_bytes_);
  double bytes_per_second = double(layout.sample_rate) * frame_bytes_;
  duration_ = bytes_per_second > 0 ? data_size / bytes_per_second : 0;
  first_byte_ = kWaveHeaderBytes;
  // Only whole frames are ever handed out, so a looping sound never slips by a byte at its seam.
  end_byte_ = first_byte_ + long(frames_) * frame_bytes_;
  position_ = first_byte_;
}

void BWaveStream::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int BWaveStream::Read(char* buffer, int bytes) {
  if (!file_ || bytes <= 0) return 0;
  long wanted = std::min<long>(bytes, end_byte_ - position_);
  wanted -= wanted % frame_bytes_;
  if (wanted <= 0) return 0;
  size_t got = std::fread(buffer, 1, static_cast<size_t>(wanted), file_);
  // A file cut short ends early; a partial frame at its very end is left out.
  got -= got % frame_bytes_;
  position_ += static_cast<long>(got);
  return static_cast<int>(got);
}

void BWaveStream::Rewind() {
  if (!file_) return;
  std::fseek(file_, first_byte_, SEEK_SET);
  position_ = first_byte_;
}

}  // namespace brio
