// AnimatedBitmapComponent: frame animations read from an animation data file, played one at a
// time with looping, ping-pong and a queue of animations to play next.
#pragma once

#include <string>
#include <vector>

#include "render/texture_manager.h"
#include "scene/renderable_component.h"

namespace brio {

class BStore;

struct Animation {
  std::string set;  // prefix of the frames' image names
  std::string name;
  float fps = 15;
  bool ping = false;
  std::vector<ImageHandle> frames;
};

struct QueuedAnimation {
  std::string name;
  bool loop = false;
};

class AnimatedBitmapComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  AnimatedBitmapComponent() { id = "animated_bitmap"; }
  void Update(float dt) override;
  void Render() override;

  // Appends the valid animations of the data file to the list.
  void LoadDataFile(const std::string& name);
  // Starts the first animation of that name; an unknown name changes nothing.
  void Play(const std::string& name, bool loop, bool keep_last_frame);
  void Stop();
  bool IsAnimating() const { return current_ >= 0; }
  // The frame to draw, null when none.
  const ImageHandle* CurrentFrame() const;

  const std::vector<Animation>& animations() const { return animations_; }
  std::vector<QueuedAnimation> queue;
  std::string data_file;
  float time = 0;
  bool loop = false;
  bool ping = false;
  bool forward = true;
  bool keep_last_frame = false;

  // What the layout's "dataFile" does beyond loading it: the size of the first frame, and the
  // animation named "idle" playing (looping, keeping its last frame) when there is one.
  void StartFromDataFile(const std::string& name);

 private:
  // Reads one animation entry; false when the rest of the file must not be read.
  bool ReadAnimation(const BStore& entry);
  // The current animation is over: the next queued one starts, else the frame may go.
  void FinishAnimation();
  void SizeFromFirstFrame();

  std::vector<Animation> animations_;
  int current_ = -1;        // index into animations_
  int current_frame_ = -1;  // index into the frames of frame_animation_
  int frame_animation_ = -1;
  float duration_ = 0;
};

}  // namespace brio
