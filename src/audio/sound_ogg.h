// BOggStream: Ogg Vorbis files decoded to 16-bit PCM by stb_vorbis, reading the open file.
#pragma once

#include "audio/sound_stream.h"

struct stb_vorbis;

namespace brio {

class BOggStream : public BSoundStream {
 public:
  ~BOggStream() override;
  void Open(const std::string& path) override;
  void Close() override;
  int Read(char* buffer, int bytes) override;
  // Seeks the decoder to the start; a decoder that loses the stream's framing there is replaced
  // by a fresh one on the same file.
  void Rewind() override;

 private:
  stb_vorbis* decoder_ = nullptr;
};

}  // namespace brio
