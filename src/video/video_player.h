// VideoPlayer: what a video component holds between itself and the kit: the playing clip and the
// blank texture its frames are uploaded into (one counted reference), with the flags a load applies.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/texture.h"
#include "video/video_clip.h"

namespace brio {

class VideoPlayer {
 public:
  VideoPlayer() = default;
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Replaces the clip by the video at `path`, from the first data directory holding it, with a
  // new texture of its picture size. Nothing happens without a video manager or with an empty
  // path; a file that cannot be opened leaves no clip (the old texture stays); a video whose
  // texture cannot be made is not kept.
  void Load(const std::string& path);
  // Moves the clip on and uploads the frame due now, if there is a new one.
  void Update(float dt);

  VideoClip* clip() const { return clip_.get(); }
  Texture* texture() const { return texture_; }
  // The picture in the texture: the whole frame, or its left half when frames carry alpha.
  int picture_width() const { return picture_width_; }
  int picture_height() const { return picture_height_; }

  bool alpha_channel = false;  // frames carry their alpha as grey in their right half
  bool loop = false;           // the clip starts again at its end

 private:
  void ReleaseTexture();
  void ReleaseClip();

  std::unique_ptr<VideoClip> clip_;
  Texture* texture_ = nullptr;
  int picture_width_ = 0, picture_height_ = 0;
};

// Called after a clip was opened: the frame timer catches up, so that the load is not frame time.
void SetVideoLoadedHook(std::function<void()> hook);

}  // namespace brio
