// VideoPlayerComponent with videos made by ffmpeg: its script methods and flags, the size a load
// gives (frame size when fullscreen, texture size otherwise, half the frame with alpha), the
// playing rules, its layout keys, and both ways of drawing on the recording back end.
#include "scene/video_player_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "component_fixture.h"
#include "render/texture_manager.h"
#include "script/script_class.h"
#include "video/video_manager.h"
#include "video_test_files.h"

namespace brio::testing {
namespace {

// Plays small generated clips through the real video manager and reads the results back through
// script getters, reports and recorded draws. change_video loads a clip and sets the component's
// size, scene:Update moves its time on, and RenderScene leaves at most one quad for the tests to
// measure. The manager has to exist before a clip is loaded and has to outlast the components,
// which fixes the order of work in the constructor and destructor.
class VideoComponentTest : public ComponentTest {
 protected:
  VideoComponentTest() {
    CreateVideoManager();
    RegisterClass<VideoPlayerComponent>(L());
    // At 24 frames a second these 12 frames last 0.5 s, the length that the playing tests count
    // on.
    MakeNumberedVideo(temp / "data/video/clip.ogv", {.width = 48, .height = 48, .frames = 12, .rate = 24});
    RunLua("v = NewCppVideoPlayerComponent(); e:AttachComponent(v)");
  }
  ~VideoComponentTest() override {
    // Dropping the globals and forcing a full collection lets the scene and its components go
    // while the video manager still exists.
    RunLua("v = nil; scene = nil; layer = nil; e = nil; collectgarbage()");
    DestroyVideoManager();
  }
};

TEST_F(VideoComponentTest, MethodsReadAndStoreTheFlags) {
  // These are the values before any load: with no video the component already counts as playing,
  // and fullscreen starts out true.
  EXPECT_EQ(
      EvalLua("join(v:Id(), v:is_playing(), v:Video() == '', v:Fullscreen(), v:Loop(), v:AlphaChannel())"),
      "video_player true true true false false");
  RunLua("v:SetFullscreen(false); v:SetLoop(true); v:SetAlphaChannel(true); v:play()");
  EXPECT_EQ(EvalLua("join(v:Fullscreen(), v:Loop(), v:AlphaChannel(), v:is_playing())"),
            "false true true true");
  // The flag setters take real booleans only, so neither 1 nor 'true' is converted. A missing
  // argument is reported as nothing, apart from a wrong type.
  const std::pair<const char*, const char*> wrong_calls[] = {
      {"v:SetLoop(1)", "SetLoop: a boolean expected, got the number 1"},
      {"v:SetFullscreen('true')", "SetFullscreen: a boolean expected, got the string \"true\""},
      {"v:SetAlphaChannel()", "SetAlphaChannel: a boolean expected, got nothing"},
      {"v:change_video({})", "change_video: a string expected, got a table"},
  };
  for (const auto& [call, what] : wrong_calls) {
    // select(2, ...) drops pcall's status and keeps the message. Matching only the end leaves room
    // for text in front of it.
    EXPECT_THAT(EvalLua(std::string("select(2, pcall(function() ") + call + " end))"),
                ::testing::EndsWith(
                    std::string("Wrong argument for function\nargument 1 of VideoPlayerComponent:") + what))
        << call;
  }
}

TEST_F(VideoComponentTest, ALoadGivesTheFrameSizeFullscreenAndTheTextureSizeOtherwise) {
  // The right half of this 96 × 32 frame holds the alpha, so the picture itself is 48 × 32.
  // Fullscreen keeps the frame's 96, and the sized case takes the 48.
  MakeNumberedVideo(temp / "data/video/alpha.ogv",
                    {.width = 96, .height = 32, .frames = 2, .alpha_right_half = true});
  struct Case {
    const char* setup;
    const char* video;
    const char* size;
  };
  const Case cases[] = {
      {"", "video/clip", "48 48"},
      {"v:SetFullscreen(false)", "video/clip", "48 48"},
      {"v:SetAlphaChannel(true)", "video/alpha", "96 32"},  // the frame, both halves
      {"v:SetAlphaChannel(true); v:SetFullscreen(false)", "video/alpha", "48 32"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.setup);
    // A new component for each row keeps the flags of one case out of the next.
    RunLua(std::string("v = NewCppVideoPlayerComponent(); e:AttachComponent(v); ") + item.setup);
    // Old lines are cleared so that the size reports checked below can only come from this load.
    reports.lines.clear();
    RunLua(std::string("v:change_video('") + item.video + "')");
    EXPECT_EQ(EvalLua("join(v:Size())"), item.size);
    EXPECT_EQ(EvalLua("v:Video()"), item.video);
    std::string size = item.size;
    // The text "48 32" is split at its space into width and height. The line break ends the
    // pattern, so that 48 cannot match the start of a longer number.
    EXPECT_TRUE(reports.Contains("Video Width " + size.substr(0, size.find(' ')) + "\n")) << reports.Log();
    EXPECT_TRUE(reports.Contains("Video Height " + size.substr(size.find(' ') + 1) + "\n"));
  }
}

TEST_F(VideoComponentTest, IsPlayingUntilTheClipHasFinishedUnlessItLoops) {
  RunLua("v:change_video('video/clip')");
  EXPECT_EQ(EvalLua("v:is_playing()"), "true");
  RunLua("scene:Update(0.25)");
  EXPECT_EQ(EvalLua("v:is_playing()"), "true");
  RunLua("scene:Update(0.25)");  // 12 frames at 24 a second: over at 0.5 s
  EXPECT_EQ(EvalLua("v:is_playing()"), "false");
  // The loop flag reaches the clip at the next load only.
  RunLua("v:SetLoop(true); v:change_video('video/clip'); v:SetLoop(false)");
  // Eight steps make 2 s, four times the clip's length. It still plays although the flag is
  // already false, because the clip was loaded while the flag was true.
  for (int i = 0; i < 8; ++i) RunLua("scene:Update(0.25)");
  EXPECT_EQ(EvalLua("v:is_playing()"), "true");
  // This load picks up the false flag, so two steps of 0.25 s reach the end at 0.5 s.
  RunLua("v:change_video('video/clip')");
  for (int i = 0; i < 2; ++i) RunLua("scene:Update(0.25)");
  EXPECT_EQ(EvalLua("v:is_playing()"), "false");
}

TEST_F(VideoComponentTest, AMissingVideoLeavesNoClipAndStillPlaying) {
  // A failed load raises no script error: the name is kept, the problem is reported, and with no
  // clip the component goes on counting as playing.
  RunLua("v:change_video('video/absent')");
  EXPECT_EQ(EvalLua("join(v:is_playing(), v:Video())"), "true video/absent");
  EXPECT_TRUE(reports.Contains("Video video/absent.ogv is in no data directory"));
  RunLua("scene:Update(1)");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
}

TEST_F(VideoComponentTest, LayoutKeysRoundTripAndLoadTheVideoLast) {
  // The video loads after the other keys are read, so its 48 × 48 replaces the width 10 and height
  // 20 given here, and the clip gets loop = true.
  RunLua(
      "v:CppDeserialize({video = 'video/clip', fullscreen = false, loop = true, alphaChannel = false,"
      " width = 10, height = 20, color = 'ff8000'})");
  EXPECT_TRUE(reports.Contains("Deserialize is fullscreen 0\n"));
  EXPECT_EQ(EvalLua("join(v:Video(), v:Fullscreen(), v:Loop(), v:Color(), v:Size())"),
            "video/clip false true ff8000 48 48");
  EXPECT_EQ(EvalLua("v:is_playing()"), "true");
  RunLua("t = {}; v:CppSerialize(t)");
  // The size is not written out, since the load sets it again; hence the nil for t.width.
  EXPECT_EQ(EvalLua("join(t.video, t.fullscreen, t.loop, t.alphaChannel, t.color, t.width)"),
            "video/clip false true false ff8000 nil");
  // Without a video key nothing loads; a number names a video too.
  MakeNumberedVideo(temp / "data/7.ogv", {.frames = 2});
  RunLua("w = NewCppVideoPlayerComponent(); e:AttachComponent(w); w:CppDeserialize({fullscreen = true})");
  EXPECT_EQ(EvalLua("join(w:Video() == '', w:Size())"), "true 0 0");
  // The number 7 becomes the name "7" and finds 7.ogv, whose 64 × 48 is the size the helper gives
  // when none is asked for.
  RunLua("w:CppDeserialize({video = 7})");
  EXPECT_EQ(EvalLua("join(w:Video(), w:Size())"), "7 64 48");
}

// The design size is 1024 × 768: a 48 × 48 picture becomes 768 × 768, centred.
TEST_F(VideoComponentTest, FullscreenFillsTheDesignHeightCentred) {
  // 768 / 48 gives a scale of 16, so the picture is 768 wide and (1024 − 768) / 2 = 128 is left on
  // either side. The entity's 10, 5 is added on top.
  RunLua("e:SetXY(10, 5); v:change_video('video/clip'); scene:Update(0.01)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> quad = LogicalVertices();
  EXPECT_FLOAT_EQ(quad[0].x, 10 + 128);
  EXPECT_FLOAT_EQ(quad[0].y, 5);
  EXPECT_FLOAT_EQ(quad[2].x, 10 + 128 + 768);
  EXPECT_FLOAT_EQ(quad[2].y, 5 + 768);
  EXPECT_FLOAT_EQ(quad[0].u, 0);
  EXPECT_FLOAT_EQ(quad[2].u, 1);
  EXPECT_FLOAT_EQ(quad[2].v, 1);
  // The component's scale stretches it; its angle does not turn it.
  RunLua("e:SetScale(0.5, 0.5); e:SetAngle(30); scene:Update(0)");
  RenderScene();
  quad = LogicalVertices();
  // Half of 768 is 384 in both directions. The level top edge shows that the 30 degrees were
  // ignored.
  EXPECT_FLOAT_EQ(quad[1].x - quad[0].x, 384);
  EXPECT_FLOAT_EQ(quad[3].y - quad[0].y, 384);
  EXPECT_FLOAT_EQ(quad[1].y, quad[0].y);
}

// A sized video lies to the left of its position; its picture is the right way round.
TEST_F(VideoComponentTest, SizedVideosDrawAtTheComponentsSizeLeftOfItsPosition) {
  // With its right edge at x = 200, a width of 60 starts at 140, and a height of 30 runs from y =
  // 100 to 130. SetSize has to follow the load, which would otherwise overwrite it with 48 × 48.
  RunLua(
      "e:SetXY(200, 100); v:SetFullscreen(false); v:change_video('video/clip'); v:SetSize(60, 30);"
      " scene:Update(0.01)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> quad = LogicalVertices();
  EXPECT_FLOAT_EQ(quad[0].x, 140);
  EXPECT_FLOAT_EQ(quad[0].y, 100);
  EXPECT_FLOAT_EQ(quad[2].x, 200);
  EXPECT_FLOAT_EQ(quad[2].y, 130);
  // u grows from the left corner to the right one, which a mirrored picture would reverse.
  EXPECT_FLOAT_EQ(quad[0].u, 0);
  EXPECT_FLOAT_EQ(quad[2].u, 1);
  EXPECT_FLOAT_EQ(quad[2].v, 1);
  RunLua("v:SetSize(0, 30)");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
}

TEST_F(VideoComponentTest, DeletingTheComponentReleasesItsTexture) {
  RunLua("v:change_video('video/clip')");
  Texture* texture = Object<VideoPlayerComponent>("v")->texture();
  ASSERT_TRUE(texture);
  // The component holds the only reference, so its deletion is enough to make the texture
  // collectable.
  EXPECT_EQ(texture->ref_count, 1);
  size_t blank = GetTextureManager().BlankTextureCount();
  // Kill is followed by an update, in which the deletion is carried out. The texture leaves the
  // count at the collection after it, so the order of these steps matters.
  RunLua("v:Kill(); scene:Update(0)");
  GetTextureManager().GarbageCollect();
  EXPECT_EQ(GetTextureManager().BlankTextureCount(), blank - 1);
  EXPECT_EQ(GetVideoManager().clip_count(), 0u);
}

}  // namespace
}  // namespace brio::testing
