// Fuzz target: arbitrary bytes as an Ogg file in an engine buffer through the video kit's stream:
// page sync, the search for the Theora stream among the others, its headers and limits, then the
// first frames decoded and converted, and a rewind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "video/picture_conversion.h"
#include "video/theora_stream.h"
#include "video/video_source.h"

namespace {

// Decodes up to `slots` frames, converting every picture.
void DecodeFrames(brio::TheoraStream& stream, int slots, std::vector<uint8_t>& rgba) {
  const brio::PictureRegion& region = stream.format().picture;
  for (int slot = 0; slot < slots; ++slot) {
    stream.PeekFrame();
    brio::TheoraStream::FrameKind kind = stream.DecodeFrame();
    if (kind == brio::TheoraStream::FrameKind::kEnd) return;
    if (kind == brio::TheoraStream::FrameKind::kPicture) {
      brio::ConvertPicture(stream.Picture(), region, brio::VideoPixelFormat::kRgba, rgba.data());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::VideoMemorySource source(std::vector<uint8_t>(data, data + size));
  brio::TheoraStream stream;
  // Small pictures keep each run fast; larger ones only cost time.
  if (!stream.Open(&source, brio::VideoLimits{.max_width = 512, .max_height = 512})) return 0;
  const brio::PictureRegion& region = stream.format().picture;
  std::vector<uint8_t> rgba(size_t(region.width) * size_t(region.height) * 4);
  DecodeFrames(stream, 48, rgba);
  if (stream.Rewind()) DecodeFrames(stream, 4, rgba);
  return 0;
}
