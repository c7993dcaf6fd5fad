// TheoraStream: the Theora stream of an Ogg file read frame by frame: the pages of every other
// stream (Vorbis, Skeleton, ...) are skipped, the headers are checked against size limits, and
// each frame slot is decoded into a Y'CbCr picture. Used by one thread at a time.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>

#include "video/picture_conversion.h"
#include "video/video_source.h"

namespace brio {

// The largest picture a stream may hold; larger ones are refused before any frame memory is made.
struct VideoLimits {
  int max_width = 8192;
  int max_height = 8192;
};

struct VideoFormat {
  int frame_width = 0, frame_height = 0;  // the coded frame
  PictureRegion picture;                  // the shown part of it
  double frames_per_second = 0;
};

class TheoraStream {
 public:
  // What the next frame slot of the stream brings.
  enum class FrameKind {
    kPicture,  // a new picture
    kRepeat,   // the picture before it again (a zero-length frame, or no picture yet)
    kEnd       // no more frames: the end of the data, or a frame that cannot be decoded
  };

  TheoraStream();
  ~TheoraStream();
  TheoraStream(const TheoraStream&) = delete;
  TheoraStream& operator=(const TheoraStream&) = delete;

  // Reads up to the end of the Theora headers. False, with the reason in error(), when the
  // source is not Ogg, holds no Theora stream, ends inside the headers or breaks a limit.
  bool Open(VideoDataSource* source, const VideoLimits& limits);
  const VideoFormat& format() const { return format_; }

  // The kind of the next slot, without decoding it.
  FrameKind PeekFrame();
  // Decodes the next slot. After kPicture, Picture() holds the new picture until the next
  // slot that brings one.
  FrameKind DecodeFrame();
  YCbCrPlanes Picture() const;
  // Back to the first frame; false when the source cannot go back.
  bool Rewind();

  // Why the stream stopped early ("" when it did not).
  const std::string& error() const { return error_; }

 private:
  bool ReadPage(ogg_page* page);
  bool ReadHeaders();
  bool AdoptIfTheora(ogg_page* page);
  bool CheckFormat(const VideoLimits& limits);
  // The next data packet of the Theora stream (header packets are passed over), consumed or
  // only looked at; false at the end of the data.
  bool NextDataPacket(ogg_packet* packet, bool consume);
  FrameKind KindOf(ogg_packet& packet) const;
  bool Fail(std::string reason);

  VideoDataSource* source_ = nullptr;
  ogg_sync_state sync_;
  ogg_stream_state stream_;
  bool have_stream_ = false;
  th_info info_;
  th_comment comment_;
  th_setup_info* setup_ = nullptr;
  th_dec_ctx* decoder_ = nullptr;
  th_ycbcr_buffer picture_;
  VideoFormat format_;
  int64_t bytes_read_ = 0;
  int64_t byte_limit_ = 0;         // bytes read past it end the search for headers
  bool awaiting_keyframe_ = true;  // frames are shown from a keyframe on
  int64_t frame_count_ = 0;        // slots decoded since the start
  std::string error_;
};

}  // namespace brio
