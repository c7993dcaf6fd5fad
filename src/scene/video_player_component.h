// VideoPlayerComponent: plays an Ogg Theora video (name without ".ogv") into a texture through its
// VideoPlayer and draws it, scaled to the screen height (fullscreen) or at the component's size.
#pragma once

#include <memory>
#include <string>

#include "scene/renderable_component.h"
#include "video/video_player.h"

namespace brio {

class VideoPlayerComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  VideoPlayerComponent();
  void Update(float dt) override;
  void Render() override;

  // Plays the video `name`.ogv with the loop and alpha flags as they are now; the component's
  // size becomes the frame size (fullscreen) or the texture's.
  void Load(const std::string& name);
  // False once the clip has finished; true otherwise, and when no clip is loaded.
  bool IsPlaying() const;
  VideoPlayer* player() const { return player_.get(); }
  // The player's frame texture, not counted here.
  Texture* texture() const { return player_ ? player_->texture() : nullptr; }

  std::string video;           // the name last loaded
  bool fullscreen = true;      // scale to the screen height
  bool loop = false;           // applied at the next load
  bool alpha_channel = false;  // applied at the next load

 private:
  void DrawFullscreen(const Texture& texture, ImageQuad quad) const;
  void DrawAtSize(const Texture& texture, ImageQuad quad) const;

  std::unique_ptr<VideoPlayer> player_;  // made by the first load
};

}  // namespace brio
