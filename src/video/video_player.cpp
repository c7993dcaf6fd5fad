// VideoPlayer: opening a clip from the storage chain with its texture, and the per-frame upload.
#include "video/video_player.h"

#include "base/report.h"
#include "base/report_sources.h"
#include "render/image_loader.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "storage/storage.h"
#include "video/video_manager.h"

namespace brio {
namespace {

std::function<void()>& VideoLoadedHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetVideoLoadedHook(std::function<void()> hook) { VideoLoadedHook() = std::move(hook); }

VideoPlayer::~VideoPlayer() {
  ReleaseTexture();
  ReleaseClip();
}

// The clip's end, with how it played: frames dropped mean the game could not keep up with it.
void VideoPlayer::ReleaseClip() {
  if (!clip_) return;
  LogMessage("Video %s: %lld frames shown, %lld dropped", clip_->name().c_str(),
             static_cast<long long>(clip_->displayed_frames()),
             static_cast<long long>(clip_->dropped_frames()));
  clip_.reset();
}

void VideoPlayer::ReleaseTexture() {
  if (texture_ && HasTextureManager()) GetTextureManager().ReleaseReference(texture_);
  texture_ = nullptr;
}

void VideoPlayer::Load(const std::string& path) {
  if (!HasVideoManager() || path.empty()) return;
  ReleaseClip();
  std::FILE* file = HasStorage() ? GetStorage().TryOpenFileDirectly(path) : nullptr;
  if (!file) {
    ReportWarning(report_source::kVideo, __LINE__, "Video %s is in no data directory", path.c_str());
    return;
  }
  // Larger pictures than the largest texture are refused before any frame is decoded.
  VideoClipSettings settings{.pixel_format = VideoPixelFormat::kRgb,
                             .limits = {kMaxImageSide * (alpha_channel ? 2 : 1), kMaxImageSide},
                             .even_width = alpha_channel};
  clip_ = GetVideoManager().CreateClip(std::make_unique<VideoFileSource>(file), path, settings);
  if (!clip_) return;
  if (VideoLoadedHook()) VideoLoadedHook()();
  clip_->SetAutoRestart(loop);
  ReleaseTexture();
  picture_width_ = alpha_channel ? clip_->width() / 2 : clip_->width();
  picture_height_ = clip_->height();
  texture_ = GetTextureManager().CreateBlankTexture(
      picture_width_, picture_height_, {.alpha = alpha_channel, .dynamic = true, .keep_32bit = true});
  if (!texture_) clip_.reset();  // the texture manager has said why
}

void VideoPlayer::Update(float dt) {
  if (!clip_) return;
  clip_->Update(dt);
  clip_->DecodePendingFrames();
  const VideoFrame* frame = clip_->NextFrame();
  if (!frame) return;
  if (!texture_ || !texture_->loaded) {  // the renderer was rebuilt without it: start again
    std::string path = clip_->name();
    Load(path);
    return;
  }
  GetRenderer().UpdateTexture(*texture_, 0, 0, picture_width_, picture_height_, frame->pixels.data(),
                              alpha_channel ? PixelLayout::kColourPlusAlpha : PixelLayout::kRgb);
  clip_->PopFrame();
}

}  // namespace brio
