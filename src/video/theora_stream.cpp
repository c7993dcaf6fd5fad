// TheoraStream: finding the Theora stream among the Ogg file's first pages, its three headers,
// the checks made before any frame memory exists, and the frame slots with their kinds.
#include "video/theora_stream.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace brio {
namespace {

constexpr size_t kReadChunk = 16384;
// The headers of a real stream take a few kilobytes; a file that has not given them by then is
// not read to its end.
constexpr int64_t kHeaderByteLimit = int64_t(16) << 20;
// A coded frame is its picture rounded up to whole 16-pixel blocks plus the picture's offset
// (at most 255): anything larger only costs memory.
constexpr uint32_t kFrameMargin = 255 + 16;

// The text is cut at 159 characters, so a longer reason loses its tail.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

TheoraStream::TheoraStream() {
  ogg_sync_init(&sync_);
  th_info_init(&info_);
  th_comment_init(&comment_);
}

// Ogg state exists only for an adopted stream: stream_ is never initialised before AdoptIfTheora
// succeeds, so it is cleared only when have_stream_ is set.
TheoraStream::~TheoraStream() {
  if (decoder_) th_decode_free(decoder_);
  if (setup_) th_setup_free(setup_);
  th_comment_clear(&comment_);
  th_info_clear(&info_);
  if (have_stream_) ogg_stream_clear(&stream_);
  ogg_sync_clear(&sync_);
}

bool TheoraStream::Open(VideoDataSource* source, const VideoLimits& limits) {
  source_ = source;
  byte_limit_ = kHeaderByteLimit;
  if (!ReadHeaders() || !CheckFormat(limits)) return false;
  // The limit is for the header search only; frame data is then read to the end of the source.
  byte_limit_ = INT64_MAX;
  decoder_ = th_decode_alloc(&info_, setup_);
  return decoder_ || Fail("its Theora setup header cannot be used");
}

// Returns false so that a caller can record the reason and give up in one statement.
bool TheoraStream::Fail(std::string reason) {
  error_ = std::move(reason);
  return false;
}

bool TheoraStream::ReadPage(ogg_page* page) {
  for (;;) {
    int result = ogg_sync_pageout(&sync_, page);
    if (result > 0) return true;
    if (result < 0) continue;  // bytes that are not a page were skipped
    // Tested before a read, so the last chunk may pass the limit: with full chunks, 1024 reads
    // make exactly 16777216 bytes, one more is still allowed, and then the search ends.
    // ReadHeaders tells this case from the end of the data by the same comparison.
    if (bytes_read_ > byte_limit_) return false;
    char* buffer = ogg_sync_buffer(&sync_, kReadChunk);
    size_t count = buffer ? source_->Read(reinterpret_cast<uint8_t*>(buffer), kReadChunk) : 0;
    if (count == 0) return false;
    ogg_sync_wrote(&sync_, long(count));
    bytes_read_ += int64_t(count);
  }
}

// The streams of an Ogg file begin with their first pages, one packet each, before any other
// page: the Theora stream is the one whose first packet is a Theora identification header.
bool TheoraStream::ReadHeaders() {
  bool saw_page = false;
  int headers = 0;
  ogg_page page;
  while (headers < 3) {
    if (!ReadPage(&page)) {
      if (!saw_page) return Fail("it is not an Ogg file");
      if (bytes_read_ > byte_limit_) return Fail("its first 16 MB hold no complete Theora headers");
      return Fail(have_stream_ ? "it ends inside its Theora headers" : "it holds no Theora stream");
    }
    saw_page = true;
    if (!have_stream_) {
      // A page that does not begin a stream means that all the beginnings have gone by, so no
      // Theora stream can follow.
      if (!ogg_page_bos(&page)) return Fail("it holds no Theora stream");
      if (AdoptIfTheora(&page)) headers = 1;
      continue;
    }
    // Until the third header is in, pages of other streams are dropped here, as are pages the
    // stream state refuses.
    if (ogg_page_serialno(&page) != stream_.serialno || ogg_stream_pagein(&stream_, &page) != 0) continue;
    ogg_packet packet;
    // Stopping at the third header leaves packets that follow it on the same page in stream_,
    // where NextDataPacket finds them.
    while (headers < 3) {
      int result = ogg_stream_packetout(&stream_, &packet);
      if (result == 0) break;
      // A positive result is a header and zero is the first frame packet; a gap in the packets
      // counts as a damaged header.
      int decoded = result < 0 ? TH_EBADHEADER : th_decode_headerin(&info_, &comment_, &setup_, &packet);
      if (decoded == 0) return Fail("a frame comes before the end of its Theora headers");
      if (decoded < 0) return Fail("its Theora headers are damaged");
      ++headers;
    }
  }
  return true;
}

bool TheoraStream::AdoptIfTheora(ogg_page* page) {
  ogg_stream_state candidate;
  ogg_stream_init(&candidate, ogg_page_serialno(page));
  ogg_packet packet;
  if (ogg_stream_pagein(&candidate, page) == 0 && ogg_stream_packetout(&candidate, &packet) == 1 &&
      th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
    // From here stream_ owns those buffers, so candidate must not be cleared on this path; the
    // destructor frees them.
    stream_ = candidate;  // the state's buffers move with it
    have_stream_ = true;
    return true;
  }
  // The failed attempt may have written into info_ and comment_, so both are made blank again for
  // the next stream's first packet.
  ogg_stream_clear(&candidate);
  th_comment_clear(&comment_);
  th_info_clear(&info_);
  th_comment_init(&comment_);
  th_info_init(&info_);
  return false;
}

bool TheoraStream::CheckFormat(const VideoLimits& limits) {
  const th_info& info = info_;
  if (info.fps_numerator == 0 || info.fps_denominator == 0) return Fail("it has no frame rate");
  if (info.pic_width == 0 || info.pic_height == 0) return Fail("its pictures are empty");
  if (info.pic_width > uint32_t(limits.max_width) || info.pic_height > uint32_t(limits.max_height)) {
    return Fail(Format("its pictures of %u x %u pixels are larger than the largest it may have, %d x %d",
                       info.pic_width, info.pic_height, limits.max_width, limits.max_height));
  }
  // A 1920 x 1080 picture is normally coded as 1920 x 1088; a coded width up to 1920 + 271 = 2191
  // passes. The offset tests keep the whole picture inside the coded frame.
  if (info.frame_width > info.pic_width + kFrameMargin ||
      info.frame_height > info.pic_height + kFrameMargin || info.pic_x + info.pic_width > info.frame_width ||
      info.pic_y + info.pic_height > info.frame_height) {
    return Fail(Format("its picture of %u x %u pixels does not fit its coded frame of %u x %u",
                       info.pic_width, info.pic_height, info.frame_width, info.frame_height));
  }
  PictureRegion& picture = format_.picture;
  // A shift of 1 halves the chroma planes in that direction: with 4:2:0, a 1920 x 1088 frame has
  // chroma planes of 960 x 544.
  switch (info.pixel_fmt) {
    case TH_PF_420:
      picture.chroma_shift_x = picture.chroma_shift_y = 1;
      break;
    case TH_PF_422:
      picture.chroma_shift_x = 1;
      picture.chroma_shift_y = 0;
      break;
    case TH_PF_444:
      picture.chroma_shift_x = picture.chroma_shift_y = 0;
      break;
    default:
      return Fail("its pixel format is not one Theora defines");
  }
  format_.frame_width = int(info.frame_width);
  format_.frame_height = int(info.frame_height);
  picture.x = int(info.pic_x);
  picture.y = int(info.pic_y);
  picture.width = int(info.pic_width);
  picture.height = int(info.pic_height);
  // Rates need not be whole: 30000 / 1001 gives about 29.97. The denominator was found non-zero
  // above.
  format_.frames_per_second = double(info.fps_numerator) / double(info.fps_denominator);
  return true;
}

bool TheoraStream::NextDataPacket(ogg_packet* packet, bool consume) {
  for (;;) {
    int result = consume ? ogg_stream_packetout(&stream_, packet) : ogg_stream_packetpeek(&stream_, packet);
    if (result > 0) {
      // The length is tested first because an empty packet has no first byte to look at; it is a
      // frame slot too. The top bit of the first byte marks a header.
      if (packet->bytes == 0 || !(packet->packet[0] & 0x80)) return true;
      // A peeked packet is still at the head of the stream; without taking it out the loop would
      // meet it for ever.
      if (!consume) ogg_stream_packetout(&stream_, nullptr);  // a header packet (after a rewind)
      continue;
    }
    if (result < 0) {  // pages are missing: the frames after the gap need a keyframe again
      awaiting_keyframe_ = true;
      continue;
    }
    ogg_page page;
    do {
      if (!ReadPage(&page)) return false;
    } while (ogg_page_serialno(&page) != stream_.serialno);
    ogg_stream_pagein(&stream_, &page);
  }
}

TheoraStream::FrameKind TheoraStream::KindOf(ogg_packet& packet) const {
  if (packet.bytes == 0) return FrameKind::kRepeat;
  if (awaiting_keyframe_ && th_packet_iskeyframe(&packet) != 1) return FrameKind::kRepeat;
  return FrameKind::kPicture;
}

// May read pages and pass over headers or gaps, but leaves the slot's own packet in place.
// DecodeFrame can still answer differently: kRepeat for a frame the decoder finds to be a
// duplicate, or kEnd for one it cannot decode.
TheoraStream::FrameKind TheoraStream::PeekFrame() {
  ogg_packet packet;
  if (!decoder_ || !error_.empty() || !NextDataPacket(&packet, false)) return FrameKind::kEnd;
  return KindOf(packet);
}

TheoraStream::FrameKind TheoraStream::DecodeFrame() {
  ogg_packet packet;
  if (!decoder_ || !error_.empty() || !NextDataPacket(&packet, true)) return FrameKind::kEnd;
  // Repeats take a number as well, so the number in the error message is the slot's, counted from
  // 0.
  int64_t slot = frame_count_++;
  FrameKind kind = KindOf(packet);
  if (kind != FrameKind::kPicture) return kind;
  ogg_int64_t granule = 0;
  int result = th_decode_packetin(decoder_, &packet, &granule);
  if (result == TH_DUPFRAME) return FrameKind::kRepeat;
  if (result < 0) {
    Fail(Format("frame %" PRId64 " cannot be decoded", slot));
    return FrameKind::kEnd;
  }
  // Cleared only after a packet has decoded, so delta frames before the first keyframe stay
  // repeats.
  awaiting_keyframe_ = false;
  // Only pointers into the decoder's buffers are stored, not pixels. They hold until the next
  // decode or until Rewind frees the decoder, so VideoClip converts a pending picture before
  // decoding on.
  th_decode_ycbcr_out(decoder_, picture_);
  return FrameKind::kPicture;
}

YCbCrPlanes TheoraStream::Picture() const {
  YCbCrPlanes planes;
  for (int i = 0; i < 3; ++i) {
    planes.data[i] = picture_[i].data;
    planes.stride[i] = picture_[i].stride;
  }
  return planes;
}

// The source goes back first, so a refusal leaves the stream where it was. Buffered bytes and
// half-read packets are then dropped, while the serial number, info_ and setup_ are kept: the
// headers are not parsed again, and NextDataPacket passes over them. The new decoder has no
// earlier picture to build on, so it waits for a keyframe.
bool TheoraStream::Rewind() {
  if (!decoder_ || !source_->Rewind()) return false;
  ogg_sync_reset(&sync_);
  ogg_stream_reset_serialno(&stream_, stream_.serialno);
  th_decode_free(decoder_);
  decoder_ = th_decode_alloc(&info_, setup_);
  awaiting_keyframe_ = true;
  frame_count_ = 0;
  error_.clear();
  return decoder_ != nullptr;
}

}  // namespace brio
