// VideoManager: opening clips, the live-clip list and the process-wide instance.
#include "video/video_manager.h"

#include <algorithm>

#include "base/report.h"
#include "base/report_sources.h"

namespace brio {
namespace {

std::unique_ptr<VideoManager> g_video_manager;

}  // namespace

// Clips belong to their holders and may outlive the manager. Stop joins each decoding thread, and
// the null pointer keeps the clip's destructor from calling Forget on a manager that is gone.
VideoManager::~VideoManager() {
  for (VideoClip* clip : clips_) {
    clip->Stop();
    clip->manager_ = nullptr;
  }
}

std::unique_ptr<VideoClip> VideoManager::CreateClip(std::unique_ptr<VideoDataSource> source,
                                                    const std::string& name,
                                                    const VideoClipSettings& settings) {
  auto stream = std::make_unique<TheoraStream>();
  if (!stream->Open(source.get(), settings.limits)) {
    ReportWarning(report_source::kVideo, __LINE__, "Video %s cannot be played: %s", name.c_str(),
                  stream->error().c_str());
    return nullptr;
  }
  // The stream keeps the plain source pointer given to Open; moving the unique_ptr does not move
  // the source itself, so that pointer stays good.
  auto clip = std::make_unique<VideoClip>(name, std::move(source), std::move(stream), settings, this);
  // Not an owning pointer: the clip's destructor takes it out again through Forget.
  clips_.push_back(clip.get());
  return clip;
}

void VideoManager::Forget(VideoClip* clip) {
  clips_.erase(std::remove(clips_.begin(), clips_.end(), clip), clips_.end());
}

void CreateVideoManager() { g_video_manager = std::make_unique<VideoManager>(); }

// Joins the decoding threads of the live clips, so it can wait for a step in progress.
void DestroyVideoManager() { g_video_manager.reset(); }

bool HasVideoManager() { return g_video_manager != nullptr; }

VideoManager& GetVideoManager() {
  if (!g_video_manager)
    ReportError(report_source::kVideo, __LINE__, "The video manager is used before it exists");
  return *g_video_manager;
}

}  // namespace brio
