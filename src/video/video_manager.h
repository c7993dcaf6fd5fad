// VideoManager: the process-wide maker of video clips. It reads a clip's headers before the clip
// exists, so that a file that cannot be played gives no clip, and stops every clip still alive
// when it goes (at shutdown), so that no decoding thread outlives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "video/video_clip.h"
#include "video/video_source.h"

namespace brio {

class VideoManager {
 public:
  VideoManager() = default;
  ~VideoManager();
  VideoManager(const VideoManager&) = delete;
  VideoManager& operator=(const VideoManager&) = delete;

  // A clip of the source, or null after the warning "Video %s cannot be played: %s" with the
  // reason. `name` is how the clip is known (the path it was opened by).
  std::unique_ptr<VideoClip> CreateClip(std::unique_ptr<VideoDataSource> source, const std::string& name,
                                        const VideoClipSettings& settings);
  size_t clip_count() const { return clips_.size(); }

 private:
  friend class VideoClip;
  void Forget(VideoClip* clip);

  std::vector<VideoClip*> clips_;  // the live clips, which their holders own
};

// Made by start-up after the sound thread and deleted at shutdown; without it no video loads.
void CreateVideoManager();
void DestroyVideoManager();
bool HasVideoManager();
VideoManager& GetVideoManager();

}  // namespace brio
