// TheoraWriter: Ogg Theora files written with Debian's libtheora encoder, for the cases ffmpeg
// cannot make: a picture region offset inside a larger coded frame, zero-length frame packets
// where the test wants them, and streams cut or broken at a chosen frame.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace brio::testing {

struct TheoraGeometry {
  int frame_width = 64, frame_height = 48;  // multiples of 16
  int picture_x = 0, picture_y = 0;         // from the top-left corner
  int picture_width = 64, picture_height = 48;
  th_pixel_fmt pixel_format = TH_PF_420;
  int rate = 24;
};

// Fills the whole coded frame: the planes are frame-sized (chroma planes subsampled).
using FramePainter = std::function<void(int frame, th_ycbcr_buffer planes)>;

class TheoraWriter {
 public:
  TheoraWriter(const std::string& path, const TheoraGeometry& geometry);
  ~TheoraWriter();  // flushes and closes the file

  // Encodes one frame painted by `paint`.
  void AddFrame(const FramePainter& paint);
  // A zero-length packet: the frame before it shown once more.
  void AddRepeatedFrame();

 private:
  void WritePages(bool flush);

  const TheoraGeometry geometry_;
  std::FILE* file_;
  th_enc_ctx* encoder_ = nullptr;
  ogg_stream_state stream_;
  int frames_ = 0;
  ogg_int64_t granule_ = 0;
  ogg_int64_t packet_number_ = 0;
};

// Paints the whole frame one Y'CbCr colour, and the picture region another.
void PaintPicture(th_ycbcr_buffer planes, const TheoraGeometry& geometry, const uint8_t outside[3],
                  const uint8_t inside[3]);

// The luma of the ramp PaintRamp puts at (x, y) of the picture: it grows to the right and down.
inline int RampLuma(int x, int y) { return 16 + 3 * x + 2 * y; }
// Paints the picture region with the grey ramp and the rest of the frame magenta. (The encoder
// keeps only the picture and fills the rest of its frame from the picture's edges, so only a
// picture that changes up to its edges shows where it was cut.)
void PaintRamp(th_ycbcr_buffer planes, const TheoraGeometry& geometry);

}  // namespace brio::testing
