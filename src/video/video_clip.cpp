// VideoClip: the decoding thread, which keeps up to kFramesAhead frame slots decoded past the
// clip's time and converts each picture it will show, and the caller's side of the frame queue.
#include "video/video_clip.h"

#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "platform/crash_signals.h"
#include "video/video_manager.h"

namespace brio {
namespace {

constexpr int64_t kFramesAhead = 4;
// The frames ahead, and the one being shown.
constexpr size_t kFrameBuffers = kFramesAhead + 1;
// Frame slots beyond this are never reached (a time past about 1e15 frames).
constexpr double kLastSlot = 9e15;

PictureRegion RegionFor(const VideoFormat& format, bool even_width) {
  PictureRegion region = format.picture;
  if (even_width && region.width > 1) region.width &= ~1;
  return region;
}

}  // namespace

VideoClip::VideoClip(std::string name, std::unique_ptr<VideoDataSource> source,
                     std::unique_ptr<TheoraStream> stream, const VideoClipSettings& settings,
                     VideoManager* manager)
    : name_(std::move(name)),
      source_(std::move(source)),
      stream_(std::move(stream)),
      pixel_format_(settings.pixel_format),
      region_(RegionFor(stream_->format(), settings.even_width)),
      frames_per_second_(stream_->format().frames_per_second),
      manager_(manager) {
  for (size_t i = 0; i < kFrameBuffers; ++i) spare_.push_back(std::make_unique<VideoFrame>());
  decoder_ = std::thread(&VideoClip::RunDecoder, this);
}

VideoClip::~VideoClip() {
  Stop();
  if (manager_) manager_->Forget(this);
}

void VideoClip::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  decoder_wake_.notify_all();
  if (decoder_.joinable()) decoder_.join();
}

// ---- The decoding thread ----
//
// A decoded picture stays pending (in the decoder's own buffer) until it is known to be shown:
// it is converted as soon as the clip's time reaches its slot, or when the next slot would
// replace it while its time is still to come. A picture whose whole time passed while it was
// decoded is dropped unconverted, so a clip that fell behind catches up at decoding speed.

void VideoClip::RunDecoder() {
  PrepareThreadForCrashes("brio-video");
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (restart_requested_) {
      RestartFromFirstFrame(lock);
    } else if (ended_) {
      decoder_wake_.wait(lock);
    } else if (peeked_ == Peeked::kUnknown) {
      PeekSlot(lock);
    } else if (pending_slot_ >= 0 && (next_slot_ > due_slot_ || peeked_ != Peeked::kRepeat)) {
      ResolvePendingPicture(lock);
    } else if (next_slot_ - due_slot_ >= kFramesAhead) {
      decoder_wake_.wait(lock);
    } else if (peeked_ == Peeked::kEnd) {
      EndPass(lock);
    } else {
      DecodeSlot(lock);
    }
  }
}

void VideoClip::PeekSlot(std::unique_lock<std::mutex>& lock) {
  uint64_t generation = generation_;
  lock.unlock();
  TheoraStream::FrameKind kind = stream_->PeekFrame();
  lock.lock();
  if (generation != generation_) return;  // a restart rewinds the stream anyway
  peeked_ = kind == TheoraStream::FrameKind::kPicture  ? Peeked::kPicture
            : kind == TheoraStream::FrameKind::kRepeat ? Peeked::kRepeat
                                                       : Peeked::kEnd;
}

void VideoClip::ResolvePendingPicture(std::unique_lock<std::mutex>& lock) {
  // The last picture of a clip that does not restart stays on screen: it is always shown.
  bool stays_at_end = peeked_ == Peeked::kEnd && !auto_restart_;
  if (next_slot_ <= due_slot_ && !stays_at_end) {
    pending_slot_ = -1;
    ++dropped_frames_;
    PublishProgress();
    return;
  }
  if (spare_.empty()) {
    decoder_wake_.wait(lock);
    return;
  }
  std::unique_ptr<VideoFrame> frame = std::move(spare_.back());
  spare_.pop_back();
  uint64_t generation = generation_;
  lock.unlock();
  frame->pixels.resize(size_t(region_.width) * size_t(region_.height) * size_t(BytesPerPixel(pixel_format_)));
  ConvertPicture(stream_->Picture(), region_, pixel_format_, frame->pixels.data());
  lock.lock();
  if (generation != generation_) {
    spare_.push_back(std::move(frame));
    return;
  }
  frame->number = pending_slot_;
  frame->time = double(pending_slot_) / frames_per_second_;
  queue_.push_back(std::move(frame));
  pending_slot_ = -1;
  PublishProgress();
}

void VideoClip::DecodeSlot(std::unique_lock<std::mutex>& lock) {
  uint64_t generation = generation_;
  lock.unlock();
  TheoraStream::FrameKind kind = stream_->DecodeFrame();
  lock.lock();
  if (generation != generation_) return;
  if (kind == TheoraStream::FrameKind::kEnd) {  // the frame could not be decoded: the pass ends
    peeked_ = Peeked::kEnd;
    return;
  }
  peeked_ = Peeked::kUnknown;
  if (kind == TheoraStream::FrameKind::kPicture) {
    pending_slot_ = next_slot_;
    pass_had_picture_ = true;
  }
  ++next_slot_;
  PublishProgress();
}

// The end of the data, or a frame that cannot be decoded. A clip with auto-restart begins its
// next pass (skipping whole passes the clip's time has already left behind); a pass without a
// single picture ends the clip instead, so that an empty stream never spins.
void VideoClip::EndPass(std::unique_lock<std::mutex>& lock) {
  if (!stream_->error().empty()) decoder_message_ = stream_->error();
  if (auto_restart_ && pass_had_picture_) {
    int64_t length = next_slot_ - pass_start_;
    int64_t start = next_slot_;
    if (due_slot_ >= start + length) start += (due_slot_ - start) / length * length;
    uint64_t generation = generation_;
    lock.unlock();
    bool rewound = stream_->Rewind();
    lock.lock();
    if (generation != generation_) return;
    if (rewound) {
      next_slot_ = pass_start_ = start;
      pass_had_picture_ = false;
      peeked_ = Peeked::kUnknown;
      PublishProgress();
      return;
    }
  }
  ended_ = true;
  end_slot_ = next_slot_;
  PublishProgress();
}

void VideoClip::RestartFromFirstFrame(std::unique_lock<std::mutex>& lock) {
  restart_requested_ = false;
  uint64_t generation = generation_;
  lock.unlock();
  bool rewound = stream_->Rewind();
  lock.lock();
  if (generation != generation_) return;
  next_slot_ = pass_start_ = 0;
  pending_slot_ = -1;
  pass_had_picture_ = false;
  peeked_ = Peeked::kUnknown;
  if (!rewound) {
    ended_ = true;
    end_slot_ = 0;
  }
  PublishProgress();
}

void VideoClip::PublishProgress() {
  resolved_slot_ = pending_slot_ >= 0 ? pending_slot_ : next_slot_;
  frames_ready_.notify_all();
}

// ---- The caller's side ----

void VideoClip::SetAutoRestart(bool on) {
  {
    std::lock_guard lock(mutex_);
    auto_restart_ = on;
  }
  decoder_wake_.notify_all();
}

bool VideoClip::auto_restart() const {
  std::lock_guard lock(mutex_);
  return auto_restart_;
}

int64_t VideoClip::SlotAt(double seconds) const {
  // A time a hair short of a frame's start (a sum of frame-length steps) still reaches it.
  double slot = std::floor(seconds * frames_per_second_ + 1e-6);
  return int64_t(std::min(slot, kLastSlot));
}

void VideoClip::Update(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  time_ += seconds;
  {
    std::lock_guard lock(mutex_);
    due_slot_ = SlotAt(time_);
  }
  decoder_wake_.notify_all();
}

void VideoClip::DecodePendingFrames() {
  std::unique_lock lock(mutex_);
  for (;;) {
    DropSupersededFrames();
    if (ended_ || stopping_ || resolved_slot_ > due_slot_) break;
    frames_ready_.wait(lock);
  }
  if (decoder_message_.empty()) return;
  std::string message = std::move(decoder_message_);
  decoder_message_.clear();
  lock.unlock();
  ReportWarning(report_source::kVideo, __LINE__, "Video %s stops early: %s", name_.c_str(), message.c_str());
}

void VideoClip::DropSupersededFrames() {
  bool dropped = false;
  while (queue_.size() >= 2 && queue_[1]->number <= due_slot_) {
    spare_.push_back(std::move(queue_.front()));
    queue_.pop_front();
    ++dropped_frames_;
    dropped = true;
  }
  if (dropped) decoder_wake_.notify_all();
}

const VideoFrame* VideoClip::NextFrame() {
  std::lock_guard lock(mutex_);
  DropSupersededFrames();
  if (queue_.empty() || queue_.front()->number > due_slot_) return nullptr;
  return queue_.front().get();
}

void VideoClip::PopFrame() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty() || queue_.front()->number > due_slot_) return;
    spare_.push_back(std::move(queue_.front()));
    queue_.pop_front();
    ++displayed_frames_;
  }
  decoder_wake_.notify_all();
}

bool VideoClip::IsFinished() const {
  std::lock_guard lock(mutex_);
  return stopping_ || (ended_ && queue_.empty() && due_slot_ >= end_slot_);
}

void VideoClip::Restart() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    ++generation_;
    restart_requested_ = true;
    ended_ = false;
    for (auto& frame : queue_) spare_.push_back(std::move(frame));
    queue_.clear();
    resolved_slot_ = due_slot_ = 0;
  }
  time_ = 0;
  decoder_wake_.notify_all();
}

int64_t VideoClip::dropped_frames() const {
  std::lock_guard lock(mutex_);
  return dropped_frames_;
}

}  // namespace brio
