// The script methods of VideoPlayerComponent (loading a video, the playing test, the video name
// and the three flags, whose setters take booleans) and its layout keys, the video loaded last.
#include "base/report.h"
#include "scene/layout_fields.h"
#include "scene/video_player_component.h"

namespace brio {
namespace {

void ReadVideoPlayerLayout(VideoPlayerComponent& self, lua_State* L) {
  ReadLayoutBool(L, "fullscreen", &self.fullscreen);
  LogMessage("Deserialize is fullscreen %d", int(self.fullscreen));
  ReadLayoutBool(L, "loop", &self.loop);
  float w = self.width, h = self.height;
  ReadLayoutNumber(L, "width", &w);
  ReadLayoutNumber(L, "height", &h);
  self.SetSize(w, h);
  ReadLayoutBool(L, "alphaChannel", &self.alpha_channel);
  // A string or a number names the video.
  if (const char* name = GetStringField(L, "video")) self.Load(name);
}

void WriteVideoPlayerLayout(VideoPlayerComponent& self, lua_State* L) {
  WriteLayoutString(L, "video", self.video.c_str());
  WriteLayoutBool(L, "fullscreen", self.fullscreen);
  WriteLayoutBool(L, "loop", self.loop);
  WriteLayoutBool(L, "alphaChannel", self.alpha_channel);
}

int VideoPlayerChangeVideo(VideoPlayerComponent& self, lua_State* L) {
  std::string name = CheckStringArgument(L, 2);
  self.Load(name);
  return 0;
}

int VideoPlayerIsPlaying(VideoPlayerComponent& self, lua_State* L) { return PushBool(L, self.IsPlaying()); }

// Playback starts with the load.
int VideoPlayerPlay(VideoPlayerComponent&, lua_State*) { return 0; }

constexpr auto kVideoPlayerMethods = std::to_array<ScriptMethod>({
    {"change_video", Method<&VideoPlayerChangeVideo>},
    {"is_playing", Method<&VideoPlayerIsPlaying>},
    {"play", Method<&VideoPlayerPlay>},
    {"Video", FieldGetter<&VideoPlayerComponent::video>},
    {"Fullscreen", FieldGetter<&VideoPlayerComponent::fullscreen>},
    {"SetFullscreen", FieldSetter<&VideoPlayerComponent::fullscreen>},
    {"Loop", FieldGetter<&VideoPlayerComponent::loop>},
    {"SetLoop", FieldSetter<&VideoPlayerComponent::loop>},
    {"AlphaChannel", FieldGetter<&VideoPlayerComponent::alpha_channel>},
    {"SetAlphaChannel", FieldSetter<&VideoPlayerComponent::alpha_channel>},
});

}  // namespace

const ScriptClassInfo VideoPlayerComponent::kScriptClass{.name = "VideoPlayerComponent",
                                                         .base = &RenderableComponent::kScriptClass,
                                                         .methods = kVideoPlayerMethods,
                                                         .read_layout = LayoutHook<&ReadVideoPlayerLayout>,
                                                         .write_layout = LayoutHook<&WriteVideoPlayerLayout>};

}  // namespace brio
