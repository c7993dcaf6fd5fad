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
  // Decodes the next frame into frame_; false at the end of the stream.
  bool DecodeNextFrame();

  stb_vorbis* decoder_ = nullptr;
  // More than two channels in the file: the decoder mixes them down itself.
  bool mixes_down_ = false;
  // The last decoded frame, one float array per channel, valid until the next decode; the
  // samples from frame_at_ to frame_end_ are not handed out yet.
  float** frame_ = nullptr;
  int frame_at_ = 0;
  int frame_end_ = 0;
};

}  // namespace brio
