// VideoPlayer on the recording back end: the texture a load makes (half the frame wide with
// alpha), the uploads of the frame due with their layout and bytes, what a missing, broken or
// too large video leaves, and what a renderer rebuild does to a playing video.
#include "video/video_player.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "storage/storage.h"
#include "test_support.h"
#include "video/video_manager.h"
#include "video_test_files.h"

namespace brio::testing {
namespace {

// Each test builds small videos in a temporary data directory, plays them through a VideoPlayer
// and checks what the recording back end logged. The constructor brings up storage, renderer,
// texture manager and video manager in that order, and the destructor takes them down in reverse.
// A test's player is a local of the test body, so it is gone before the managers are. Tests clear
// the record before a step whose calls they compare, so that earlier calls do not count.
class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() {
    std::filesystem::create_directories(temp / "data");
    InitStorage();
    GetStorage().AddDirectoryStorage(temp / "data");
    auto recording = std::make_unique<RecordingBackend>();
    // The raw pointer is taken before the move: the renderer owns the back end from then on, and
    // this pointer must not be used after DestroyRenderer.
    backend = recording.get();
    CreateRenderer(std::move(recording));
    GetRenderer().SetBackBufferSize(800, 600);
    GetRenderer().InitRenderer();
    CreateTextureManager();
    CreateVideoManager();
  }
  ~VideoPlayerTest() override {
    // NothingLoadsWithoutAVideoManager has already destroyed the manager by now, so this call must
    // also work when there is none.
    DestroyVideoManager();
    DestroyTextureManager();
    DestroyRenderer();
    ShutdownStorage();
  }

  void MakeVideo(const std::string& name, const NumberedVideo& video) {
    MakeNumberedVideo(temp / ("data/" + name), video);
  }
  // Looks the texture up by its handle; at() throws for a handle the back end has not recorded.
  const RecordedTexture& Recorded(const Texture* texture) { return backend->textures.at(texture->handle); }

  // Declared first, so destroyed last: the directory is still there while the destructor body
  // shuts storage down.
  TempDir temp;
  CapturedReports reports;
  RecordingBackend* backend = nullptr;
};

TEST_F(VideoPlayerTest, MakesADynamicTextureOfThePictureAndUploadsTheFrameDue) {
  MakeVideo("video/plain.ogv", {.width = 64, .height = 48, .frames = 24});
  VideoPlayer player;
  player.Load("video/plain.ogv");
  ASSERT_TRUE(player.clip());
  ASSERT_TRUE(player.texture());
  // The third argument is the alpha flag: 0 here, 1 in the test of alpha videos.
  EXPECT_EQ(backend->CallsStartingWith("CreateBlankTexture"),
            std::vector<std::string>{"CreateBlankTexture(64, 48, 0, 0, 1, 1)"});
  EXPECT_EQ(player.picture_width(), 64);
  EXPECT_EQ(player.picture_height(), 48);
  EXPECT_EQ(player.texture()->ref_count, 1);
  for (int frame = 0; frame < 3; ++frame) {
    backend->ClearRecord();
    // The first step of 0.01 s keeps the clock clear of frame boundaries: at 24 frames a second
    // the times 0.01, 0.052 and 0.093 fall in frames 0, 1 and 2.
    player.Update(frame == 0 ? 0.01f : 1.0f / 24);
    EXPECT_EQ(backend->CallsStartingWith("UpdateTexture"),
              std::vector<std::string>{"UpdateTexture(1, 0, 0, 64, 48, 0)"});
    const RecordedTexture& texture = Recorded(player.texture());
    // Three bytes a pixel with no padding between rows: 64 * 48 * 3 = 9216.
    ASSERT_EQ(texture.last_update.size(), 64u * 48 * 3);
    for (size_t pixel = 0; pixel < texture.last_update.size(); pixel += 3) {
      ASSERT_EQ(FrameNumberOfColour(&texture.last_update[pixel]), frame);
    }
  }
  backend->ClearRecord();
  player.Update(0.001f);  // the same frame: nothing to upload
  EXPECT_TRUE(backend->CallsStartingWith("UpdateTexture").empty());
}

// Each row of an alpha video's upload holds the picture, then the grey bands that are its alpha.
TEST_F(VideoPlayerTest, AlphaVideosGetAHalfWidthTextureAndUploadWholeRows) {
  // The width is that of the texture, half the video's frame; the other half holds four alpha
  // bands, so band_width is width / 4.
  struct Case {
    std::string path;
    int width, height, band_width;
  };
  MakeVideo("video/alpha.ogv", {.width = 128, .height = 32, .frames = 4, .alpha_right_half = true});
  // std::filesystem::copy makes no parent folders, so this relies on data/video being there from
  // the MakeVideo above.
  std::filesystem::copy(TestAssetPath("video/theora-alpha-640x240-2s.ogv"), temp / "data/video/debian.ogv");
  for (const Case& item : {Case{"video/alpha.ogv", 64, 32, 16}, Case{"video/debian.ogv", 320, 240, 80}}) {
    SCOPED_TRACE(item.path);
    backend->ClearRecord();
    VideoPlayer player;
    // Set before Load, which chooses the texture's width and format by it.
    player.alpha_channel = true;
    player.Load(item.path);
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(backend->CallsStartingWith("CreateBlankTexture"),
              std::vector<std::string>{"CreateBlankTexture(" + std::to_string(item.width) + ", " +
                                       std::to_string(item.height) + ", 1, 0, 1, 1)"});
    player.Update(0.001f);
    const RecordedTexture& texture = Recorded(player.texture());
    EXPECT_EQ(texture.last_update_layout, PixelLayout::kColourPlusAlpha);
    // The upload is twice as wide as the texture: 64 * 2 * 32 * 3 = 12288 bytes for the first
    // case.
    ASSERT_EQ(texture.last_update.size(), size_t(item.width) * 2 * item.height * 3);
    for (int y = 0; y < item.height; y += 7) {
      const uint8_t* row = &texture.last_update[size_t(y) * item.width * 2 * 3];
      for (int band = 0; band < 4; ++band) {
        // The middle of the band, away from edges that lossy compression blurs: for width 64 the
        // columns are 72, 88, 104 and 120. The tolerance of 3 allows for the same loss.
        int x = item.width + band * item.band_width + item.band_width / 2;
        EXPECT_NEAR(row[x * 3], AlphaBandGrey(band), 3) << "band " << band << " row " << y;
      }
      // The frame number is coded in the colours of the generated video, not in the copied asset.
      if (item.path == "video/alpha.ogv") {
        EXPECT_EQ(FrameNumberOfColour(row), 0);
      }
    }
  }
}

TEST_F(VideoPlayerTest, AVideoThatCannotBePlayedLeavesNoClipAndTheOldTexture) {
  MakeVideo("video/good.ogv", {.frames = 4});
  temp.WriteFile("data/video/text.ogv", "not a video at all");
  VideoPlayer player;
  player.Load("video/good.ogv");
  Texture* texture = player.texture();
  ASSERT_TRUE(texture);
  const std::pair<const char*, const char*> cases[] = {
      {"video/missing.ogv", "Video video/missing.ogv is in no data directory"},
      {"video/text.ogv", "Video video/text.ogv cannot be played: it is not an Ogg file"},
  };
  for (const auto& [path, message] : cases) {
    player.Load(path);
    EXPECT_FALSE(player.clip()) << path;
    // The failed load drops the clip but keeps the same Texture object, so what was on screen can
    // still be drawn.
    EXPECT_EQ(player.texture(), texture);
    EXPECT_TRUE(reports.Contains(message)) << reports.Log();
    player.Update(0.1f);  // nothing to play, nothing happens
  }
  player.Load("");  // an empty path changes nothing
  EXPECT_EQ(player.texture(), texture);
}

TEST_F(VideoPlayerTest, APictureWiderThanTheLargestTextureIsRefusedUnlessHalfOfItIsAlpha) {
  // 8200 is just over the limit of 8192, while its half, 4100, is well within it.
  MakeVideo("video/wide.ogv", {.width = 8200, .height = 16, .frames = 1});
  VideoPlayer player;
  player.Load("video/wide.ogv");
  EXPECT_FALSE(player.clip());
  EXPECT_FALSE(player.texture());
  EXPECT_TRUE(
      reports.Contains("Video video/wide.ogv cannot be played: its pictures of 8200 x 16 pixels are larger "
                       "than the largest it may have, 8192 x 8192"))
      << reports.Log();
  player.alpha_channel = true;  // a 4100-pixel texture
  player.Load("video/wide.ogv");
  ASSERT_TRUE(player.texture());
  EXPECT_EQ(player.texture()->width, 4100);
}

TEST_F(VideoPlayerTest, AClipWhoseTextureCannotBeMadeIsNotKept) {
  MakeVideo("video/plain.ogv", {.frames = 4});
  // Set after the renderer is up and before Load, so the video itself is good and the texture is
  // the step that fails.
  backend->fail_textures = true;
  VideoPlayer player;
  player.Load("video/plain.ogv");
  EXPECT_FALSE(player.clip());
  EXPECT_FALSE(player.texture());
  EXPECT_TRUE(reports.Contains("Failed to create hardware texture"));
}

TEST_F(VideoPlayerTest, LoadAppliesTheLoopFlagAndCallsTheLoadedHook) {
  MakeVideo("video/plain.ogv", {.frames = 4});
  int loads = 0;
  // The hook captures a local by reference, so it is removed at the end of the test.
  SetVideoLoadedHook([&] { ++loads; });
  VideoPlayer player;
  player.loop = true;
  player.Load("video/plain.ogv");
  ASSERT_TRUE(player.clip());
  EXPECT_TRUE(player.clip()->auto_restart());
  player.Load("video/missing.ogv");
  // Still 1 after the second Load: a load that fails does not call the hook.
  EXPECT_EQ(loads, 1);
  SetVideoLoadedHook(nullptr);
}

TEST_F(VideoPlayerTest, NothingLoadsWithoutAVideoManager) {
  MakeVideo("video/plain.ogv", {.frames = 4});
  DestroyVideoManager();
  VideoPlayer player;
  player.Load("video/plain.ogv");
  EXPECT_FALSE(player.clip());
  EXPECT_FALSE(player.texture());
}

// A rebuild re-creates every blank texture: the clip goes on into the new one.
TEST_F(VideoPlayerTest, ARendererRebuildKeepsThePlaceAndUploadsIntoTheNewTexture) {
  MakeVideo("video/plain.ogv", {.frames = 24});
  VideoPlayer player;
  player.Load("video/plain.ogv");
  // 0.25 s at 24 frames a second is frame 6.
  player.Update(0.25f);
  TextureManager& textures = GetTextureManager();
  // Hardware textures are released while the old renderer is still up, and reloaded once the new
  // one is.
  textures.ReleaseAllHardware();
  GetRenderer().ShutdownRenderer();
  GetRenderer().InitRenderer();
  ASSERT_TRUE(textures.ReloadAll());
  backend->ClearRecord();
  player.Update(1.0f / 24);
  ASSERT_TRUE(player.texture()->loaded);
  // The handle is read from the texture, as the rebuild may have given it another one.
  EXPECT_EQ(backend->CallsStartingWith("UpdateTexture"),
            std::vector<std::string>{"UpdateTexture(" + std::to_string(player.texture()->handle) +
                                     ", 0, 0, 64, 48, 0)"});
  // Frame 6 plus one step is 7; a clip that had started over would show an early frame instead.
  EXPECT_EQ(FrameNumberOfColour(Recorded(player.texture()).last_update.data()), 7);
}

// A texture that is not there again starts the clip afresh, into a new texture.
TEST_F(VideoPlayerTest, ATextureLostForGoodReloadsTheClip) {
  MakeVideo("video/plain.ogv", {.frames = 24});
  VideoPlayer player;
  player.Load("video/plain.ogv");
  player.Update(0.25f);
  // Unlike in the rebuild test, no ReloadAll follows, so the next Update finds the texture
  // unloaded.
  GetTextureManager().ReleaseAllHardware();
  Texture* lost = player.texture();
  player.Update(1.0f / 24);
  ASSERT_TRUE(player.clip());
  EXPECT_NE(player.texture(), lost);
  // The Update that reloads does not spend its step on the new clip, so the time is exactly 0 and
  // the next small step uploads frame 0.
  EXPECT_EQ(player.clip()->time(), 0);
  player.Update(0.001f);
  EXPECT_EQ(FrameNumberOfColour(Recorded(player.texture()).last_update.data()), 0);
}

}  // namespace
}  // namespace brio::testing
