// VideoClip: one playing video. A thread of its own decodes and converts a few frames ahead of
// the clip's time into a small queue; the caller advances the time, takes the frame due now and
// pops it once shown. With auto-restart the clip starts again at its end, for loops.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "video/picture_conversion.h"
#include "video/theora_stream.h"
#include "video/video_source.h"

namespace brio {

class VideoManager;

// How a clip gives its frames.
struct VideoClipSettings {
  VideoPixelFormat pixel_format = VideoPixelFormat::kRgb;
  VideoLimits limits;
  bool even_width = false;  // drop the last column of an odd-width picture (halves stay equal)
};

// A converted picture, width() × height() pixels of the clip's format, rows top-down.
struct VideoFrame {
  std::vector<uint8_t> pixels;
  int64_t number = 0;  // its frame slot counted from the start, across restarts
  double time = 0;     // when it is due, in seconds of the clip's time
};

class VideoClip {
 public:
  // Takes a stream whose headers have been read; decoding starts at once.
  VideoClip(std::string name, std::unique_ptr<VideoDataSource> source, std::unique_ptr<TheoraStream> stream,
            const VideoClipSettings& settings, VideoManager* manager);
  ~VideoClip();
  VideoClip(const VideoClip&) = delete;
  VideoClip& operator=(const VideoClip&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return region_.width; }
  int height() const { return region_.height; }
  double frames_per_second() const { return frames_per_second_; }
  VideoPixelFormat pixel_format() const { return pixel_format_; }

  void SetAutoRestart(bool on);
  bool auto_restart() const;

  // Moves the clip's time on by `seconds` (negative and non-finite values are ignored).
  void Update(double seconds);
  // Waits until every frame due by now has been decoded, or the stream has ended: the frame
  // that NextFrame gives is then exactly the one of the clip's time.
  void DecodePendingFrames();
  // The newest frame due by now that has not been popped, or null; valid until PopFrame or
  // Restart. Older due frames that were never taken are dropped.
  const VideoFrame* NextFrame();
  // Releases the frame NextFrame gave, counted as displayed.
  void PopFrame();
  // True once the stream has ended, every frame was taken and the last one's time has passed.
  bool IsFinished() const;
  // Back to the first frame and time 0.
  void Restart();
  // Ends decoding for good (the video manager's shutdown); the clip then counts as finished.
  void Stop();

  double time() const { return time_; }
  int64_t displayed_frames() const { return displayed_frames_; }
  int64_t dropped_frames() const;

 private:
  friend class VideoManager;
  enum class Peeked { kUnknown, kPicture, kRepeat, kEnd };

  // The decoding thread and its steps; each is called with the lock held.
  void RunDecoder();
  void ResolvePendingPicture(std::unique_lock<std::mutex>& lock);
  void DecodeSlot(std::unique_lock<std::mutex>& lock);
  void PeekSlot(std::unique_lock<std::mutex>& lock);
  void EndPass(std::unique_lock<std::mutex>& lock);
  void RestartFromFirstFrame(std::unique_lock<std::mutex>& lock);
  void PublishProgress();
  // The caller's side: frames the clip's time has passed by more than one frame are dropped.
  void DropSupersededFrames();
  int64_t SlotAt(double seconds) const;
  void ReportDecoderMessage();

  const std::string name_;
  const std::unique_ptr<VideoDataSource> source_;
  const std::unique_ptr<TheoraStream> stream_;  // the decoding thread's once it has started
  const VideoPixelFormat pixel_format_;
  const PictureRegion region_;
  const double frames_per_second_;
  VideoManager* manager_;  // null once the manager is gone

  // The caller's thread only.
  double time_ = 0;
  int64_t displayed_frames_ = 0;

  // The decoding thread only.
  int64_t next_slot_ = 0;   // the slot the stream decodes next
  int64_t pass_start_ = 0;  // the slot of the first frame of this pass through the file
  bool pass_had_picture_ = false;
  int64_t pending_slot_ = -1;  // a decoded picture not yet converted, or -1
  Peeked peeked_ = Peeked::kUnknown;

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable decoder_wake_;            // the caller has moved on, popped, restarted or stops
  std::condition_variable frames_ready_;            // the decoder has made progress
  std::deque<std::unique_ptr<VideoFrame>> queue_;   // converted frames, oldest first
  std::vector<std::unique_ptr<VideoFrame>> spare_;  // buffers to convert into
  int64_t due_slot_ = 0;                            // the slot of the clip's time
  int64_t resolved_slot_ = 0;                       // every slot before it is final in the queue
  bool ended_ = false;                              // no frame will come any more
  int64_t end_slot_ = 0;                            // the slot after the last one, once ended
  bool auto_restart_ = false;
  bool restart_requested_ = false;
  uint64_t generation_ = 0;  // counts restarts, so that work begun before one is thrown away
  bool stopping_ = false;
  int64_t dropped_frames_ = 0;
  std::string decoder_message_;  // reported by the caller's thread

  std::thread decoder_;
};

}  // namespace brio
