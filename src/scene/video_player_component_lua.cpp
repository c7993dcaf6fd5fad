// The script methods of VideoPlayerComponent (loading a video, the playing test, the video name
// and the three flags, whose setters take booleans) and its layout keys, the video loaded last.
#include "base/report.h"
#include "scene/layout_fields.h"
#include "scene/video_player_component.h"

namespace brio {
namespace {

// The video key has to be read last: Load hands the loop and alpha flags to the player and picks
// the frame or texture size by the fullscreen flag, so flags read after it would miss this video.
void ReadVideoPlayerLayout(VideoPlayerComponent& self, lua_State* L) {
  ReadLayoutBool(L, "fullscreen", &self.fullscreen);
  LogMessage("Deserialize is fullscreen %d", int(self.fullscreen));
  ReadLayoutBool(L, "loop", &self.loop);
  // Absent keys keep the current side. The size set here lasts only if Load finds no clip or
  // texture to measure: a width of 300 becomes 640 when a fullscreen clip is 640 wide.
  float w = self.width, h = self.height;
  ReadLayoutNumber(L, "width", &w);
  ReadLayoutNumber(L, "height", &h);
  self.SetSize(w, h);
  ReadLayoutBool(L, "alphaChannel", &self.alpha_channel);
  // A string or a number names the video.
  if (const char* name = GetStringField(L, "video")) self.Load(name);
}

void WriteVideoPlayerLayout(VideoPlayerComponent& self, lua_State* L) {
  // The name goes out without its extension, as Load appends ".ogv" itself: "intro" is written and
  // "intro.ogv" is loaded.
  WriteLayoutString(L, "video", self.video.c_str());
  WriteLayoutBool(L, "fullscreen", self.fullscreen);
  WriteLayoutBool(L, "loop", self.loop);
  WriteLayoutBool(L, "alphaChannel", self.alpha_channel);
}

int VideoPlayerChangeVideo(VideoPlayerComponent& self, lua_State* L) {
  std::string name = CheckStringArgument(L, 2);
  // Calling SetLoop(true) before this makes the new video loop; calling it afterwards leaves the
  // flag waiting for the next load.
  self.Load(name);
  return 0;
}

// Also true before the first load and when no clip could be opened, so true alone does not prove
// that a picture is showing.
int VideoPlayerIsPlaying(VideoPlayerComponent& self, lua_State* L) { return PushBool(L, self.IsPlaying()); }

// Playback starts with the load.
int VideoPlayerPlay(VideoPlayerComponent&, lua_State*) { return 0; }

// The flag setters only store their value. Render reads fullscreen on each call, so that one shows
// at the next drawing, but the component's size is not worked out again until a load.
constexpr auto kVideoPlayerMethods = std::to_array<ScriptMethod>({
    {"change_video",
     Method<&VideoPlayerChangeVideo>,
     {"name",
      "loads `name .. \".ogv\"` and plays it at once, with the `loop` and `alphaChannel` flags of this "
      "moment"}},
    {"is_playing",
     Method<&VideoPlayerIsPlaying>,
     {"→ boolean", "false once the last frame's time is over (true without a clip)"}},
    {"play", Method<&VideoPlayerPlay>, {"—", "does nothing: a video plays from its load"}},
    {"Video", FieldGetter<&VideoPlayerComponent::video>, {"→ text", "the video's name"}},
    {"Fullscreen", FieldGetter<&VideoPlayerComponent::fullscreen>, {"→ boolean", "full screen"}},
    {"SetFullscreen",
     FieldSetter<&VideoPlayerComponent::fullscreen>,
     {"boolean", "scaled to the design height and centred (the default), or drawn at the component's size"}},
    {"Loop", FieldGetter<&VideoPlayerComponent::loop>, {"→ boolean", "looping"}},
    {"SetLoop",
     FieldSetter<&VideoPlayerComponent::loop>,
     {"boolean", "the next video loaded plays for ever"}},
    {"AlphaChannel", FieldGetter<&VideoPlayerComponent::alpha_channel>, {"→ boolean", "with alpha"}},
    {"SetAlphaChannel",
     FieldSetter<&VideoPlayerComponent::alpha_channel>,
     {"boolean", "the next video loaded carries its alpha as grey in its right half"}},
});

}  // namespace

// The layout keys are listed in the order that matters to the reader, with video after the flags
// it depends on.
const ScriptClassInfo VideoPlayerComponent::kScriptClass{
    .name = "VideoPlayerComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "An Ogg Theora video played into a texture and drawn: see "
        "[VideoPlayerComponent](../README.md#videoplayercomponent).",
    .methods = kVideoPlayerMethods,
    .read_layout = LayoutHook<&ReadVideoPlayerLayout>,
    .write_layout = LayoutHook<&WriteVideoPlayerLayout>,
    .layout_keys = "`fullscreen`, `loop`, `width`, `height`, `alphaChannel`, then `video` (loads it)."};

}  // namespace brio
