// AnimatedBitmapComponent: reading animation data files, playing, queueing and advancing
// animations, and drawing the current frame.
#include "scene/animated_bitmap_component.h"

#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/bstore.h"
#include "render/renderer.h"
#include "scene/bitmap_component.h"

namespace brio {
namespace {

// Keeps a list of animations read from data files and plays one of them at a time. LoadDataFile
// appends to the list, Play picks an animation by name and resets the clock, Update turns the
// clock into a frame index, and Render draws that frame. The playing animation (current_) is kept
// apart from the frame on show (frame_animation_ and current_frame_), so a frame can stay visible
// after its animation has ended. All three are indices, so they stay right when more animations
// are appended.
constexpr const char* kSource = report_source::kAnimatedBitmapComponent;

// Splits "a, b,c" at every comma, dropping one leading space of each piece.
std::vector<std::string> SplitFrameNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty() && piece[0] == ' ') piece.erase(0, 1);
    // Empty pieces are kept, so at least one name comes back: "a,,b" gives three and an empty text
    // gives one empty name.
    names.push_back(std::move(piece));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// int(value) clamped to 0 .. count − 1, safe for values no int can hold.
int ClampedFrameIndex(float value, int count) {
  // The negated test also sends NaN to 0. With 4 frames, 2.7 gives 2 and 3.7 or 4.0 gives 3. The
  // count must be at least 1.
  if (!(value >= 1)) return 0;
  if (value >= float(count - 1)) return count - 1;
  return int(value);
}

}  // namespace

void AnimatedBitmapComponent::LoadDataFile(const std::string& name) {
  data_file = name;
  BStore store = BStore::LoadFromStorage(name);
  const BStore* list = store.FindGroup("_animations");
  if (!list) return;
  for (const auto& [key, entry] : list->Groups()) {
    // Animations read before the stop stay in the list.
    if (!ReadAnimation(*entry)) return;
  }
}

// An entry without a name or a set is skipped and reading goes on; one without a frames string
// ends the reading of the whole file.
bool AnimatedBitmapComponent::ReadAnimation(const BStore& entry) {
  Animation animation;
  const BValue* name = entry.FindValue("name");
  if (!name) {
    ReportWarning(kSource, report_source::kAnimationUnnamedLine,
                  "Animation name couldn't be found. Unnamed animations don't make sense, do they?");
    return true;
  }
  animation.name = name->text;
  const BValue* set = entry.FindValue("set");
  if (!set) {
    ReportWarning(kSource, report_source::kAnimationWithoutSetLine, "Animation %s has no image set selected!",
                  animation.name.c_str());
    return true;
  }
  animation.set = set->text;
  if (!entry.FindValue("fps"))
    ReportWarning(kSource, report_source::kAnimationWithoutFpsLine,
                  "Animation has no fps set! Defaulting to 15fps!");
  animation.fps = entry.GetFloat("fps", 15);
  if (!entry.GetBool("ping", animation.ping)) {
    ReportWarning(kSource, report_source::kAnimationWithoutPingLine,
                  "Animation has no ping flag set! Defaulting to false!");
  }
  const BValue* frames = entry.FindValue("frames");
  if (!frames) {
    ReportWarning(
        kSource, report_source::kAnimationWithoutFramesLine,
        "Animation has no frames string which makes it an empty animation, which makes little sense!");
    return false;
  }
  for (const std::string& frame : SplitFrameNames(frames->text)) {
    // An image that isn't found still takes its place as an empty handle, so the frame count and
    // the timing hold and Render draws nothing for that frame. Set "hero" with frames "a, b" asks
    // for "hero/a" and "hero/b".
    animation.frames.push_back(HasTextureManager() ? GetTextureManager().GetImage(animation.set + "/" + frame)
                                                   : ImageHandle());
  }
  animations_.push_back(std::move(animation));
  return true;
}

void AnimatedBitmapComponent::Play(const std::string& name, bool loop_it, bool keep_last) {
  for (size_t i = 0; i < animations_.size(); ++i) {
    const Animation& animation = animations_[i];
    if (animation.name != name) continue;
    current_ = int(i);
    loop = loop_it;
    time = 0;
    // In seconds: 30 frames at 15 fps last 2.
    duration_ = float(animation.frames.size()) / animation.fps;
    frame_animation_ = current_;
    current_frame_ = animation.frames.empty() ? -1 : 0;
    ping = animation.ping;
    forward = true;
    keep_last_frame = keep_last;
    return;
  }
}

void AnimatedBitmapComponent::Stop() {
  // Without this, the next Update would find nothing playing and start the first queued animation.
  queue.clear();
  current_ = -1;
  if (!keep_last_frame) current_frame_ = -1;
}

const ImageHandle* AnimatedBitmapComponent::CurrentFrame() const {
  if (current_frame_ < 0) return nullptr;
  return &animations_[frame_animation_].frames[current_frame_];
}

void AnimatedBitmapComponent::FinishAnimation() {
  current_ = -1;
  if (queue.empty()) {
    if (!keep_last_frame) current_frame_ = -1;
    return;
  }
  // Copied before the erase, which destroys the queue's own element while Play still needs the
  // name. If the name is unknown, current_ stays -1 and the next Update tries the following entry.
  QueuedAnimation next = queue.front();
  queue.erase(queue.begin());
  Play(next.name, next.loop, keep_last_frame);
}

void AnimatedBitmapComponent::Update(float dt) {
  // This runs on every update while idle, so an animation queued then starts here; its clock first
  // moves on the next update.
  if (current_ < 0) {
    FinishAnimation();
    return;
  }
  const Animation& animation = animations_[current_];
  time += forward ? dt : -dt;
  if (forward && time > duration_) {
    if (ping) {
      forward = false;
      // Undoes this step and goes one frame back, so the last frame isn't shown twice. With 4
      // frames at 10 fps and dt 0.05, time goes 0.37, 0.42, then 0.27: frame 3 is followed by
      // frame 2.
      time -= 1 / animation.fps + dt;
    } else if (loop) {
      // Keeps the overshoot, so looping doesn't drift: 2.03 of 2 seconds becomes 0.03.
      time = std::fmod(time, duration_);
    } else {
      FinishAnimation();
      return;
    }
  } else if (!forward && time < 0) {
    if (!loop) {
      FinishAnimation();
      return;
    }
    forward = true;
    time = time + 1 / animation.fps + dt;
  }
  int count = int(animation.frames.size());
  frame_animation_ = current_;
  current_frame_ = count == 0 ? -1 : ClampedFrameIndex(animation.fps * time, count);
}

void AnimatedBitmapComponent::Render() {
  const ImageHandle* frame = CurrentFrame();
  if (!frame || !*frame || !IsDrawable(*frame->get())) return;
  const Image& image = *frame->get();
  float factor = DisplaySizeFactor(image);
  float frame_width = float(image.right - image.left) * factor;
  BeginRenderState();
  const Texture& texture = *image.texture;
  GameClass* parent = transform_parent.get();
  Placement place = GetPlacement();
  ImageQuad quad{.x = place.x,
                 .y = place.y,
                 .width = frame_width,
                 .height = float(image.bottom - image.top) * factor,
                 .angle = place.angle,
                 .alpha = parent ? alpha.value() * parent->abs_alpha : alpha.value(),
                 .scale_x = place.scale_x,
                 .scale_y = place.scale_y,
                 .pivot_x = pivot_x,
                 .pivot_y = pivot_y};
  SetImageCoordinates(quad, image);
  GetRenderer().DrawImage(&texture, color, quad);
  EndRenderState();
}

void AnimatedBitmapComponent::SizeFromFirstFrame() {
  // Looks at the first animation of the whole list, so loading a second file doesn't change which
  // frame gives the size.
  if (animations_.empty() || animations_[0].frames.empty()) return;
  const ImageHandle& frame = animations_[0].frames[0];
  if (!frame) return;
  width = float(frame->right - frame->left);
  height = float(frame->bottom - frame->top);
}

void AnimatedBitmapComponent::StartFromDataFile(const std::string& name) {
  LoadDataFile(name);
  SizeFromFirstFrame();
  Play("idle", true, true);
}

}  // namespace brio
