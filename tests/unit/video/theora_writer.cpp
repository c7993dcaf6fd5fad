// TheoraWriter: the libtheora encoder at its best quality, packets into Ogg pages with libogg.
#include "theora_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace brio::testing {
namespace {

// Encodes painted frames with libtheora, wraps the packets in Ogg pages and writes these to a
// file. The constructor writes the headers; AddFrame and AddRepeatedFrame then append frames in
// display order and share the last granule and packet number, from which a repeat goes on. Full
// pages go out along the way and the destructor writes the rest, so a file is complete only once
// its writer is gone. PaintPicture and PaintRamp fill the planes that AddFrame hands to a painter.
int ChromaShiftX(th_pixel_fmt format) { return format == TH_PF_444 ? 0 : 1; }
int ChromaShiftY(th_pixel_fmt format) { return format == TH_PF_420 ? 1 : 0; }

}  // namespace

TheoraWriter::TheoraWriter(const std::string& path, const TheoraGeometry& geometry)
    : geometry_(geometry), file_(std::fopen(path.c_str(), "wb")) {
  EXPECT_TRUE(file_) << path;
  th_info info;
  th_info_init(&info);
  info.frame_width = geometry.frame_width;
  info.frame_height = geometry.frame_height;
  info.pic_width = geometry.picture_width;
  info.pic_height = geometry.picture_height;
  info.pic_x = geometry.picture_x;
  info.pic_y = geometry.picture_y;
  info.pixel_fmt = geometry.pixel_format;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.fps_numerator = geometry.rate;
  info.fps_denominator = 1;
  // 63 is the top of the quality range, which keeps the decoded values close to the painted ones.
  info.quality = 63;
  info.keyframe_granule_shift = 6;
  encoder_ = th_encode_alloc(&info);
  th_info_clear(&info);
  EXPECT_TRUE(encoder_);
  ogg_stream_init(&stream_, 1);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  bool first = true;
  while (encoder_ && th_encode_flushheader(encoder_, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream_, &packet);
    packet_number_ = packet.packetno + 1;
    if (first) WritePages(true);  // the identification header alone on the first page
    first = false;
  }
  th_comment_clear(&comment);
  // Flushing here ends the header pages, so the first frame starts on a page of its own, as Ogg
  // Theora requires.
  WritePages(true);
}

TheoraWriter::~TheoraWriter() {
  WritePages(true);
  ogg_stream_clear(&stream_);
  if (encoder_) th_encode_free(encoder_);
  if (file_) std::fclose(file_);
}

void TheoraWriter::AddFrame(const FramePainter& paint) {
  int shift_x = ChromaShiftX(geometry_.pixel_format), shift_y = ChromaShiftY(geometry_.pixel_format);
  std::vector<uint8_t> bytes[3];
  th_ycbcr_buffer planes;
  for (int i = 0; i < 3; ++i) {
    planes[i].width = i == 0 ? geometry_.frame_width : geometry_.frame_width >> shift_x;
    planes[i].height = i == 0 ? geometry_.frame_height : geometry_.frame_height >> shift_y;
    planes[i].stride = planes[i].width;
    bytes[i].assign(size_t(planes[i].width) * planes[i].height, 128);
    planes[i].data = bytes[i].data();
  }
  // Repeats are counted too: after one frame and three repeats the painter is given 4.
  paint(frames_, planes);
  ASSERT_EQ(th_encode_ycbcr_in(encoder_, planes), 0);
  ogg_packet packet;
  while (th_encode_packetout(encoder_, 0, &packet) > 0) {
    granule_ = packet.granulepos;
    packet_number_ = packet.packetno + 1;
    ogg_stream_packetin(&stream_, &packet);
  }
  ++frames_;
  WritePages(false);
}

// The frame after a keyframe k at distance d has the granule (k << 6) + d: a repeat is one more.
void TheoraWriter::AddRepeatedFrame() {
  // An empty packet does not pass through the encoder, so its granule and number are made here.
  // The low six bits of a granule hold the distance from the keyframe: a keyframe's 64 is followed
  // by 65, 66 and so on, with room for 63 before the count would run into the keyframe's number.
  ogg_packet packet{};
  packet.packet = nullptr;
  packet.bytes = 0;
  packet.granulepos = ++granule_;
  packet.packetno = packet_number_++;
  ogg_stream_packetin(&stream_, &packet);
  ++frames_;
  WritePages(false);
}

void TheoraWriter::WritePages(bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream_, &page) : ogg_stream_pageout(&stream_, &page)) {
    // Without a file the pages are still taken out, so the loop empties the stream and ends.
    if (!file_) continue;
    std::fwrite(page.header, 1, size_t(page.header_len), file_);
    std::fwrite(page.body, 1, size_t(page.body_len), file_);
  }
}

void PaintPicture(th_ycbcr_buffer planes, const TheoraGeometry& geometry, const uint8_t outside[3],
                  const uint8_t inside[3]) {
  int shift_x = ChromaShiftX(geometry.pixel_format), shift_y = ChromaShiftY(geometry.pixel_format);
  for (int i = 0; i < 3; ++i) {
    int sx = i == 0 ? 0 : shift_x, sy = i == 0 ? 0 : shift_y;
    for (int y = 0; y < planes[i].height; ++y) {
      for (int x = 0; x < planes[i].width; ++x) {
        // A chroma sample belongs to the picture when the luma pixel it starts at does.
        int lx = x << sx, ly = y << sy;
        // With picture_x 6 and picture_width 45 the picture covers luma columns 6 to 50. At half
        // width, chroma sample 25 starts at 50 and is in; 26 starts at 52 and is out.
        bool in = lx >= geometry.picture_x && lx < geometry.picture_x + geometry.picture_width &&
                  ly >= geometry.picture_y && ly < geometry.picture_y + geometry.picture_height;
        planes[i].data[y * planes[i].stride + x] = in ? inside[i] : outside[i];
      }
    }
  }
}

void PaintRamp(th_ycbcr_buffer planes, const TheoraGeometry& geometry) {
  const uint8_t magenta[3] = {105, 212, 234}, grey[3] = {126, 128, 128};
  PaintPicture(planes, geometry, magenta, grey);
  // Only luma changes, so the ramp stays grey on the neutral chroma painted above. Its largest
  // value must fit a byte: a 45 x 33 picture ends at 16 + 3 * 44 + 2 * 32 = 212, while 64 x 48
  // would reach 299 and wrap to 43.
  for (int y = 0; y < geometry.picture_height; ++y) {
    for (int x = 0; x < geometry.picture_width; ++x) {
      planes[0].data[(geometry.picture_y + y) * planes[0].stride + geometry.picture_x + x] =
          uint8_t(RampLuma(x, y));
    }
  }
}

}  // namespace brio::testing
