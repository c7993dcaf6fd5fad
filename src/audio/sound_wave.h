// BWaveStream: RIFF WAVE files of 8- or 16-bit PCM, mono or stereo, whose 16-byte fmt chunk is
// followed directly by the data chunk; and the header parser it uses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "audio/sound_stream.h"

namespace brio {

// The fixed header the engine accepts: "RIFF", size, "WAVE", "fmt ", size, then the 16 bytes of
// a PCM format, then "data" and its size, 44 bytes in all.
inline constexpr int kWaveFormatBytes = 36;
inline constexpr int kWaveHeaderBytes = 44;

enum class WaveHeaderError {
  kNone,
  kWrongFile,           // fewer than 36 bytes: "Wrong wave file"
  kIncompatibleFormat,  // not RIFF/WAVE/fmt, not PCM, not 1-2 channels of 8 or 16 bits
  kWrongData,           // no "data" chunk header at byte 36
};

struct WaveLayout {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  uint32_t data_size = 0;
};

// Checks the first bytes of a file (as many as there are, up to 44) and fills `layout`.
WaveHeaderError ParseWaveHeader(std::span<const uint8_t> header, WaveLayout* layout);

class BWaveStream : public BSoundStream {
 public:
  ~BWaveStream() override;
  void Open(const std::string& path) override;
  void Close() override;
  int Read(char* buffer, int bytes) override;
  void Rewind() override;

 private:
  void TakeLayout(const WaveLayout& layout);

  std::FILE* file_ = nullptr;
  long first_byte_ = 0;  // offset of the first PCM byte
  long end_byte_ = 0;    // just past the last whole sample frame of the data chunk
  long position_ = 0;
  int frame_bytes_ = 1;
};

}  // namespace brio
