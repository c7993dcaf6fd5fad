// Fuzz target of the WAVE header parser and BWaveStream: any bytes as the start of a header,
// then as a whole file opened, read through a stream buffer of the engine's size, rewound and
// read again (a rejected header ends in its fatal report).
#include <cstdint>
#include <span>
#include <vector>

#include "audio/sound_wave.h"
#include "base/report.h"
#include "sound_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::WaveLayout layout;
  brio::ParseWaveHeader(std::span(data, std::min<size_t>(size, brio::kWaveHeaderBytes)), &layout);

  std::string path = brio::fuzzing::WriteSoundInput("input.wav", data, size);
  static std::vector<char> buffer(65536);
  try {
    brio::BWaveStream stream;
    stream.Open(path);
    for (int pass = 0; pass < 2; ++pass) {
      while (stream.Read(buffer.data(), static_cast<int>(buffer.size())) > 0) {
      }
      stream.Rewind();
    }
  } catch (const brio::ErrorException&) {
    // "Wrong wave file", "Incompatible wave format", "Wrong wave data"
  }
  return 0;
}
