// Choosing a stream's decoder by its path, and reading a stream whole.
#include "audio/sound_stream.h"

#include <algorithm>

#include "audio/sound_ogg.h"
#include "audio/sound_wave.h"
#include "base/report.h"
#include "base/report_sources.h"

namespace brio {

// Opens the decoder that suits a path, by a case-sensitive search with Ogg tested first, and
// drains an open stream into one vector for callers that need all its PCM at once.
std::unique_ptr<BSoundStream> OpenSoundStream(const std::string& path) {
  std::unique_ptr<BSoundStream> stream;
  if (path.find(".ogg") != std::string::npos) {
    stream = std::make_unique<BOggStream>();
  } else if (path.find(".wav") != std::string::npos) {
    stream = std::make_unique<BWaveStream>();
  } else {
    ReportError(report_source::kSound, __LINE__, "Unknown sound format for \"%s\"", path.c_str());
  }
  stream->set_path(path);
  stream->Open(path);
  return stream;
}

std::vector<char> ReadWholeStream(BSoundStream& stream) {
  constexpr int kChunk = 65536;
  std::vector<char> pcm;
  int wanted = std::max(stream.byte_size(), 0);
  while (static_cast<int>(pcm.size()) < wanted) {
    size_t had = pcm.size();
    int asked = std::min(kChunk, wanted - static_cast<int>(had));
    pcm.resize(had + asked);
    int got = stream.Read(pcm.data() + had, asked);
    // Trims the chunk to what was decoded. A byte size of 100000 asks for 65536 and then 34464; a
    // read that yields nothing ends the loop and keeps what came before.
    pcm.resize(had + std::max(got, 0));
    if (got <= 0) break;
  }
  return pcm;
}

}  // namespace brio
