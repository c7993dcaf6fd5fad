// VideoPlayerComponent: loading through the player, the playing test, and the two ways of
// drawing the frame texture.
#include "scene/video_player_component.h"

#include "base/report.h"
#include "render/renderer.h"
#include "video/video_clip.h"

namespace brio {

VideoPlayerComponent::VideoPlayerComponent() { id = "video_player"; }

void VideoPlayerComponent::Load(const std::string& name) {
  if (!player_) player_ = std::make_unique<VideoPlayer>();
  player_->loop = loop;
  player_->alpha_channel = alpha_channel;
  if (player_->clip()) player_->clip()->SetAutoRestart(loop);
  player_->Load(name + ".ogv");
  video = name;
  if (fullscreen && player_->clip()) {
    SetSize(float(player_->clip()->width()), float(player_->clip()->height()));
  } else if (!fullscreen && player_->texture()) {
    SetSize(float(player_->texture()->width), float(player_->texture()->height));
  }
  LogMessage("Video Width %i", int(width));
  LogMessage("Video Height %i", int(height));
}

bool VideoPlayerComponent::IsPlaying() const {
  return !player_ || !player_->clip() || !player_->clip()->IsFinished();
}

void VideoPlayerComponent::Update(float dt) {
  if (player_) player_->Update(dt);
}

void VideoPlayerComponent::Render() {
  const Texture* frames = texture();
  if (!frames || !frames->loaded || player_->picture_height() <= 0) return;
  BeginRenderState();
  if (fullscreen)
    DrawFullscreen(*frames, PlacedQuad());
  else
    DrawAtSize(*frames, PlacedQuad());
  EndRenderState();
}

// The picture's height fills the design height, centred across the design width.
void VideoPlayerComponent::DrawFullscreen(const Texture& frames, ImageQuad quad) const {
  const ScreenGeometry& screen = GetRenderer().Geometry();
  float video_width = float(player_->picture_width()), video_height = float(player_->picture_height());
  float s = float(screen.design_height) / video_height;
  quad.x += float(screen.design_width - int(video_width * s)) * 0.5f;
  quad.width = video_width * s * quad.scale_x;
  quad.height = float(screen.design_height) * quad.scale_y;
  if (quad.width == 0) return;
  quad.u_left = quad.v_top = 0;
  quad.u_right = quad.v_bottom = 1;
  quad.angle = 0;
  quad.scale_x = quad.scale_y = 1;
  quad.pivot_x = quad.pivot_y = 0;
  GetRenderer().DrawImage(&frames, color, quad);
}

// The quad lies to the left of the position (layouts place sized videos so); the picture itself
// is shown the right way round.
void VideoPlayerComponent::DrawAtSize(const Texture& frames, ImageQuad quad) const {
  quad.width = quad.scale_x * width;
  quad.height = quad.scale_y * height;
  if (quad.width == 0) return;
  // A negative x scale swaps these back: the picture's left edge ends up on the quad's left.
  quad.u_left = float(player_->picture_width()) / float(frames.width);
  quad.u_right = 0;
  quad.v_top = 0;
  quad.v_bottom = float(player_->picture_height()) / float(frames.height);
  quad.angle = 0;
  quad.scale_x = -1;
  quad.scale_y = 1;
  quad.pivot_x = quad.pivot_y = 0;
  GetRenderer().DrawImage(&frames, color, quad);
}

}  // namespace brio
