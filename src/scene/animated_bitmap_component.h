// AnimatedBitmapComponent: frame animations read from an animation data file, played one at a
// time with looping, ping-pong and a queue of animations to play next.
#pragma once

#include <span>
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
  static const std::span<const ScriptMethod<AnimatedBitmapComponent>> kScriptMethods;

  AnimatedBitmapComponent() { id = "animated_bitmap"; }
  void RegisterMethods(lua_State* L) override;
  void Deserialize(lua_State* L) override;
  void Serialize(lua_State* L) override;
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

  int Luaplay_animation(lua_State* L);
  int Luaqueue_animation(lua_State* L);
  int Luaclear_queue(lua_State* L);
  int Luastop_animation(lua_State* L);
  int Luais_animating(lua_State* L);
  int Luaqueue_size(lua_State* L);
  int LuaSetDataFile(lua_State* L);
  int LuaDataFile(lua_State* L);
  int LuaSetIdleAnimation(lua_State* L);
  int LuaIdleAnimation(lua_State* L);
  int LuaSetLoop(lua_State* L);
  int LuaLoop(lua_State* L);
  int LuaSetPing(lua_State* L);
  int LuaPing(lua_State* L);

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
