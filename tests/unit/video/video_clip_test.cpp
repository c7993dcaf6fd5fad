// VideoClip over real videos on a virtual clock: the frame given at each time is the one due
// (read back from its colour), frames a long step passes are dropped, loops restart and skip
// whole passes, zero-length frames keep the picture, offset pictures are cut out exactly, and the
// clip finishes once its last frame's time is over. Each test creates the video manager.
#include "video/video_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "test_support.h"
#include "theora_writer.h"
#include "video/video_manager.h"
#include "video_test_files.h"

namespace brio::testing {
namespace {

// Plays short videos through a clip whose clock moves only by the seconds a test passes to Update,
// and checks which frame each moment brings. Videos come from Numbered, whose frame colours give
// back their numbers, from TheoraWriter or from real files, and Open makes a clip of one. A round
// is Update, DecodePendingFrames, NextFrame and PopFrame, in that order; Step bundles the four.
// Clips are locals of the test body, so they are gone before the fixture destroys the manager.
class VideoClipTest : public ::testing::Test {
 protected:
  VideoClipTest() { CreateVideoManager(); }
  ~VideoClipTest() override { DestroyVideoManager(); }

  std::unique_ptr<VideoClip> Open(const std::string& path, VideoClipSettings settings = {}) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(file) << path;
    if (!file) return nullptr;
    return GetVideoManager().CreateClip(std::make_unique<VideoFileSource>(file), path, settings);
  }

  // Moves the clip on by `dt` and gives the number of the frame it brings, or -1 for none.
  static int Step(VideoClip& clip, double dt) {
    clip.Update(dt);
    clip.DecodePendingFrames();
    const VideoFrame* frame = clip.NextFrame();
    if (!frame) return -1;
    // Read before PopFrame, which gives up the frame that `frame` points to.
    int shown = FrameNumberOfColour(frame->pixels.data());
    clip.PopFrame();
    return shown;
  }

  std::string Numbered(const NumberedVideo& video) {
    std::string path = temp / ("numbered-" + std::to_string(count_++) + ".ogv");
    MakeNumberedVideo(path, video);
    return path;
  }

  CapturedReports reports;
  TempDir temp;

 private:
  int count_ = 0;
};

TEST_F(VideoClipTest, GivesEachFrameAtItsTimeAndFinishesAfterTheLast) {
  auto clip = Open(Numbered({.frames = 48, .rate = 24}));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width(), 64);
  EXPECT_EQ(clip->height(), 48);
  EXPECT_DOUBLE_EQ(clip->frames_per_second(), 24);
  std::vector<int> shown;
  double time = 0;
  for (int step = 1; step <= 150; ++step) {  // 2.5 s at 60 frames a second
    time += 1.0 / 60;
    int frame = Step(*clip, 1.0 / 60);
    // The due frame is the number of whole frame times gone by: at step 3, 0.05 * 24 = 1.2 gives
    // frame 1. The tiny addition helps sums of 1/60 that fall just short of a boundary, such as
    // 2.0 at step 5. Past the end, frame 47 stays due.
    int due = std::min(47, int(std::floor(time * 24 + 1e-9)));
    if (frame >= 0) shown.push_back(frame);
    ASSERT_EQ(shown.back(), due) << "at " << time;
    // The clip is over when frame 47 has had its full time, at 48 / 24 = 2.0 s, and not when it
    // appears at 1.96 s.
    EXPECT_EQ(clip->IsFinished(), time >= 2.0 - 1e-9) << "at " << time;
  }
  ASSERT_EQ(shown.size(), 48u);  // every frame once, none dropped
  for (int i = 0; i < 48; ++i) EXPECT_EQ(shown[i], i);
  EXPECT_EQ(clip->displayed_frames(), 48);
  EXPECT_EQ(clip->dropped_frames(), 0);
  clip->Restart();
  clip->Update(0.5);
  clip->DecodePendingFrames();
  ASSERT_TRUE(clip->NextFrame());
  EXPECT_EQ(clip->NextFrame()->number, 12);
  EXPECT_DOUBLE_EQ(clip->NextFrame()->time, 0.5);
}

TEST_F(VideoClipTest, LongStepsDropTheFramesTheyPass) {
  auto clip = Open(Numbered({.frames = 48, .rate = 24}));
  ASSERT_TRUE(clip);
  // The clock reaches 0.001, 0.251, 0.252, 1.252 and 11.252 s, which falls in frames 0, 6, 6, 30
  // and, past the end, 47. Dropped are 1 to 5, 7 to 29 and 31 to 46: 5 + 23 + 16 = 44.
  EXPECT_EQ(Step(*clip, 0.001), 0);
  EXPECT_EQ(Step(*clip, 0.25), 6);
  EXPECT_EQ(Step(*clip, 0.001), -1);  // still frame 6: nothing new
  EXPECT_EQ(Step(*clip, 1.0), 30);
  EXPECT_EQ(Step(*clip, 10.0), 47);  // the last frame is always shown
  EXPECT_TRUE(clip->IsFinished());
  EXPECT_EQ(clip->displayed_frames(), 4);
  EXPECT_EQ(clip->dropped_frames(), 44);
}

// A pass lasts 12 / 24 = 0.5 s. After 90 steps of 1/48 s the clock stands at slot 45, frame 9 of
// its pass. The long step adds 24,000,001 slots, and 24,000,046 leaves 10 after whole passes of
// 12; without its extra 1/24 s it would land on frame 9 again.
TEST_F(VideoClipTest, AutoRestartLoopsAndSkipsPassesLongGone) {
  auto clip = Open(Numbered({.frames = 12, .rate = 24}));
  ASSERT_TRUE(clip);
  clip->SetAutoRestart(true);
  EXPECT_TRUE(clip->auto_restart());
  double time = 0;
  for (int step = 0; step < 90; ++step) {  // three passes of half a second
    time += 1.0 / 48;
    int frame = Step(*clip, 1.0 / 48);
    int due = int(std::floor(time * 24 + 1e-9)) % 12;
    if (frame >= 0) {
      EXPECT_EQ(frame, due) << "at " << time;
    }
    EXPECT_FALSE(clip->IsFinished());
  }
  // A step of eleven days lands on the frame of that time without decoding the days between.
  EXPECT_EQ(Step(*clip, 1e6 + 1.0 / 24), (int(std::floor((time + 1e6 + 1.0 / 24) * 24 + 1e-9))) % 12);
  EXPECT_FALSE(clip->IsFinished());
}

TEST_F(VideoClipTest, RestartGoesBackToTheFirstFrame) {
  auto clip = Open(Numbered({.frames = 24, .rate = 24}));
  ASSERT_TRUE(clip);
  EXPECT_EQ(Step(*clip, 0.5), 12);
  clip->Restart();
  EXPECT_EQ(clip->time(), 0);
  EXPECT_EQ(Step(*clip, 0.001), 0);
  EXPECT_EQ(Step(*clip, 2.0), 23);
  EXPECT_TRUE(clip->IsFinished());
  clip->Restart();  // a finished clip plays again
  EXPECT_FALSE(clip->IsFinished());
  // One step covers a whole frame time, so frame 0 is passed over and 1 comes first.
  EXPECT_EQ(Step(*clip, 1.0 / 24), 1);
}

TEST_F(VideoClipTest, ReadsFrameNumbersInEveryChromaSampling) {
  for (const char* format : {"yuv420p", "yuv422p", "yuv444p"}) {
    SCOPED_TRACE(format);
    VideoClipSettings rgba;
    rgba.pixel_format = VideoPixelFormat::kRgba;
    auto clip =
        Open(Numbered({.width = 48, .height = 32, .frames = 20, .rate = 10, .pixel_format = format}), rgba);
    ASSERT_TRUE(clip);
    for (int frame = 0; frame < 20; ++frame) {
      // The first step of 0.01 s puts every later moment a tenth of a frame time past a boundary
      // (0.11, 0.21 and so on), where rounding cannot tip it into the frame before.
      clip->Update(frame == 0 ? 0.01 : 0.1);
      clip->DecodePendingFrames();
      const VideoFrame* shown = clip->NextFrame();
      ASSERT_TRUE(shown);
      ASSERT_EQ(shown->pixels.size(), 48u * 32 * 4);
      for (size_t pixel = 0; pixel < shown->pixels.size(); pixel += 4) {
        ASSERT_EQ(FrameNumberOfColour(&shown->pixels[pixel]), frame) << pixel / 4;
        ASSERT_EQ(shown->pixels[pixel + 3], 255);
      }
      clip->PopFrame();
    }
  }
}

// The picture holds a grey ramp, offset inside a larger coded frame: every pixel given out must
// be the ramp's at the same place (a cut one pixel off shows at the edges).
TEST_F(VideoClipTest, CutsAnOffsetPictureOutOfItsFrameExactly) {
  for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
    SCOPED_TRACE(int(format));
    // The picture covers columns 6 to 50 and rows 10 to 42 of the frame. As its size is odd, its
    // last chroma samples in 4:2:0 also cover pixels outside it.
    TheoraGeometry geometry{.frame_width = 80,
                            .frame_height = 64,
                            .picture_x = 6,
                            .picture_y = 10,
                            .picture_width = 45,
                            .picture_height = 33,
                            .pixel_format = format};
    std::string path = temp / "offset.ogv";
    {
      TheoraWriter writer(path, geometry);
      for (int i = 0; i < 3; ++i)
        writer.AddFrame([&](int, th_ycbcr_buffer planes) { PaintRamp(planes, geometry); });
    }
    auto clip = Open(path);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->width(), 45);
    ASSERT_EQ(clip->height(), 33);
    clip->Update(0.001);
    clip->DecodePendingFrames();
    const VideoFrame* frame = clip->NextFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->pixels.size(), 45u * 33 * 3);
    for (int y = 0; y < 33; ++y) {
      for (int x = 0; x < 45; ++x) {
        // Studio-range luma stretched to 0..255 in fixed point, 298 / 256 being about 255 / 219:
        // luma 16 gives 0 and the last pixel's 212 gives 228. On neutral chroma the three channels
        // are equal, so red stands for all; the tolerance of 5 leaves room for coding loss.
        int grey = (298 * (RampLuma(x, y) - 16) + 128) >> 8;
        ASSERT_NEAR(frame->pixels[(size_t(y) * 45 + x) * 3], grey, 5) << "at " << x << "," << y;
      }
    }
  }
}

TEST_F(VideoClipTest, ZeroLengthFramesKeepThePictureBeforeThem) {
  TheoraGeometry geometry;
  std::string path = temp / "repeats.ogv";
  uint8_t black[3] = {16, 128, 128}, white[3] = {235, 128, 128};
  {
    TheoraWriter writer(path, geometry);
    writer.AddFrame([&](int, th_ycbcr_buffer planes) { PaintPicture(planes, geometry, black, black); });
    for (int i = 0; i < 3; ++i) writer.AddRepeatedFrame();
    writer.AddFrame([&](int, th_ycbcr_buffer planes) { PaintPicture(planes, geometry, white, white); });
  }
  auto clip = Open(path);
  ASSERT_TRUE(clip);
  std::vector<std::string> shown;
  for (int step = 0; step < 6; ++step) {
    // Each step lands 0.001 s into a slot. The empty packets take up slots 1 to 3, so white must
    // come at the fifth step and no sooner; the sixth is past the end at 5/24 s.
    clip->Update(step == 0 ? 0.001 : 1.0 / 24);
    clip->DecodePendingFrames();
    const VideoFrame* frame = clip->NextFrame();
    shown.push_back(!frame ? "-" : frame->pixels[0] > 128 ? "white" : "black");
    if (frame) clip->PopFrame();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"black", "-", "-", "-", "white", "-"}));
  EXPECT_TRUE(clip->IsFinished());
}

TEST_F(VideoClipTest, EvenWidthDropsTheLastColumnOfAnOddPicture) {
  VideoClipSettings even;
  even.even_width = true;
  auto clip = Open(Numbered({.width = 63, .height = 20, .frames = 2}), even);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width(), 62);
  clip->Update(0.01);
  clip->DecodePendingFrames();
  ASSERT_TRUE(clip->NextFrame());
  EXPECT_EQ(clip->NextFrame()->pixels.size(), 62u * 20 * 3);
}

TEST_F(VideoClipTest, PlaysTheDebianVideosFrameByFrame) {
  struct Case {
    const char* path;
    int pictures;
  };
  for (const Case& item : {Case{"video/lightsoff.ogv", 218}, Case{"video/mahjongg-video.ogv", 110}}) {
    SCOPED_TRACE(item.path);
    auto clip = Open(TestAssetPath(item.path));
    ASSERT_TRUE(clip);
    double dt = 1 / clip->frames_per_second();
    int shown = 0;
    for (int step = 0; !clip->IsFinished() && step < 1000; ++step) {
      // One step per slot, so no picture is passed over. Slots that only repeat bring no frame:
      // mahjongg-video.ogv shows 110 pictures in 227 slots. The bound of 1000 steps ends the loop
      // should the clip never finish.
      clip->Update(step == 0 ? 1e-4 : dt);
      clip->DecodePendingFrames();
      if (clip->NextFrame()) {
        ++shown;
        clip->PopFrame();
      }
    }
    EXPECT_TRUE(clip->IsFinished());
    EXPECT_EQ(shown, item.pictures);
    EXPECT_EQ(clip->dropped_frames(), 0);
  }
}

TEST_F(VideoClipTest, ACutFileEndsAtItsLastWholeFrame) {
  std::string video = ReadFile(TestAssetPath("video/theora-200x150-2s.ogv"));
  temp.WriteFile("cut.ogv", video.substr(0, video.size() * 2 / 3));
  auto clip = Open(temp / "cut.ogv");
  ASSERT_TRUE(clip);
  // Stays -1 if no frame comes. The loop's 100 steps reach 4.2 s, well past the 2 s of the uncut
  // video.
  int last = -1;
  for (int step = 0; step < 100 && !clip->IsFinished(); ++step) {
    clip->Update(1.0 / 24);
    clip->DecodePendingFrames();
    if (const VideoFrame* frame = clip->NextFrame()) {
      last = int(frame->number);
      clip->PopFrame();
    }
  }
  EXPECT_TRUE(clip->IsFinished());
  EXPECT_GT(last, 10);
  EXPECT_LT(last, 47);
}

TEST_F(VideoClipTest, TheManagersEndStopsItsClips) {
  auto clip = Open(Numbered({.frames = 10}));
  ASSERT_TRUE(clip);
  EXPECT_EQ(GetVideoManager().clip_count(), 1u);
  // The manager goes while a clip of its own is still alive: the clip must count as finished and
  // still accept calls.
  DestroyVideoManager();
  EXPECT_TRUE(clip->IsFinished());
  clip->Update(1.0);
  clip->DecodePendingFrames();  // returns at once: nothing decodes any more
  clip.reset();
  // The fixture's destructor destroys a manager once more, so there has to be one again.
  CreateVideoManager();
}

TEST_F(VideoClipTest, ManyClipsComeAndGoWhileDecoding) {
  std::string path = Numbered({.frames = 48});
  // The remainders mix the cases: i = 0 and i = 12 loop, wait for their frames and restart, while
  // i = 1 goes from Update straight to its destruction.
  for (int i = 0; i < 20; ++i) {
    auto clip = Open(path);
    ASSERT_TRUE(clip);
    clip->SetAutoRestart(i % 2 == 0);
    clip->Update(0.1 * i);
    if (i % 3 == 0) clip->DecodePendingFrames();
    if (i % 4 == 0) clip->Restart();
  }
  EXPECT_EQ(GetVideoManager().clip_count(), 0u);
}

}  // namespace
}  // namespace brio::testing
