// The script methods of VideoPlayerComponent: loading a video, the playing test, the video name
// and the three flags (boolean setters).
#include "scene/scene_lua_helpers.h"
#include "scene/video_player_component.h"

namespace brio {
namespace {

const ScriptMethod<VideoPlayerComponent> kVideoPlayerMethods[] = {
    {"change_video", &VideoPlayerComponent::LuaChangeVideo},
    {"is_playing", &VideoPlayerComponent::LuaIsPlaying},
    {"play", &VideoPlayerComponent::LuaPlay},
    {"Video", &VideoPlayerComponent::LuaVideo},
    {"Fullscreen", &VideoPlayerComponent::LuaFullscreen},
    {"SetFullscreen", &VideoPlayerComponent::LuaSetFullscreen},
    {"Loop", &VideoPlayerComponent::LuaLoop},
    {"SetLoop", &VideoPlayerComponent::LuaSetLoop},
    {"AlphaChannel", &VideoPlayerComponent::LuaAlphaChannel},
    {"SetAlphaChannel", &VideoPlayerComponent::LuaSetAlphaChannel},
};

}  // namespace

const std::span<const ScriptMethod<VideoPlayerComponent>> VideoPlayerComponent::kScriptMethods =
    kVideoPlayerMethods;

int VideoPlayerComponent::LuaChangeVideo(lua_State* L) {
  std::string name = CheckStringArgument(L, 2);
  Load(name);
  return 0;
}

int VideoPlayerComponent::LuaIsPlaying(lua_State* L) { return PushBool(L, IsPlaying()); }

// Playback starts with the load.
int VideoPlayerComponent::LuaPlay(lua_State* L) { return 0; }

int VideoPlayerComponent::LuaVideo(lua_State* L) {
  lua_pushstring(L, video.c_str());
  return 1;
}

int VideoPlayerComponent::LuaFullscreen(lua_State* L) { return PushBool(L, fullscreen); }

int VideoPlayerComponent::LuaSetFullscreen(lua_State* L) {
  fullscreen = CheckBoolArgument(L);
  return 0;
}

int VideoPlayerComponent::LuaLoop(lua_State* L) { return PushBool(L, loop); }

int VideoPlayerComponent::LuaSetLoop(lua_State* L) {
  loop = CheckBoolArgument(L);
  return 0;
}

int VideoPlayerComponent::LuaAlphaChannel(lua_State* L) { return PushBool(L, alpha_channel); }

int VideoPlayerComponent::LuaSetAlphaChannel(lua_State* L) {
  alpha_channel = CheckBoolArgument(L);
  return 0;
}

}  // namespace brio
