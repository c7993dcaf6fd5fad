// Fuzz target of BOggStream: any bytes as an Ogg file opened through the storage chain, decoded
// into a stream buffer of the engine's size, rewound (a loop's seam) and decoded again; also
// read whole as a buffered sound is. A file the decoder refuses ends in the fatal open report.
#include <cstdint>
#include <vector>

#include "audio/sound_ogg.h"
#include "audio/sound_stream.h"
#include "base/report.h"
#include "sound_fuzz_support.h"

namespace {

// At most this many buffers per pass: a damaged file may decode forever-looking silence.
constexpr int kMaxBuffers = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = brio::fuzzing::WriteSoundInput("input.ogg", data, size);
  static std::vector<char> buffer(65536);
  try {
    brio::BOggStream stream;
    stream.Open(path);
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < kMaxBuffers && stream.Read(buffer.data(), static_cast<int>(buffer.size())) > 0;
           ++i) {
      }
      stream.Rewind();
    }
    if (stream.byte_size() <= (8 << 20)) brio::ReadWholeStream(stream);
  } catch (const brio::ErrorException&) {
    // "OggStream(...) failed: N"
  }
  return 0;
}
