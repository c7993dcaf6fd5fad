// Hot reload in a running game: a script file changed on disk runs again at the next frame and
// on_reload is called; a broken version warns and the old functions stay; nothing outside
// developer mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "script_game.h"

namespace brio {
namespace {

class HotReloadTest : public testing::ScriptGameTest {
 protected:
  void StartGame(const std::string& config) {
    game.WriteFile("data/game.lua", "function value() return 'first' end");
    Start(R"(
      file_load_lua('game.lua')
      function update(dt) note(value()) end
      function on_reload(path) note('reloaded ' .. path) end
    )",
          config);
    Frame();
    ASSERT_EQ(TakeNotes(), "first");
  }
  // Replaces the file as editors do: a new file renamed over the old one.
  void Replace(const std::string& relative, const std::string& text) {
    game.WriteFile(relative + ".new", text);
    std::filesystem::rename(game / (relative + ".new"), game / relative);
  }
};

TEST_F(HotReloadTest, AChangedScriptRunsAgainAtTheNextFrame) {
  StartGame("dev_mode = true");
  Replace("data/game.lua", "function value() return 'second' end");
  Frame();
  EXPECT_EQ(TakeNotes(), "reloaded game.lua second");
  game.WriteFile("data/game.lua", "function value() return 'third' end");  // written in place
  Frame();
  EXPECT_EQ(TakeNotes(), "reloaded game.lua third");
  Frame();
  EXPECT_EQ(TakeNotes(), "third");  // once per change
}

TEST_F(HotReloadTest, ABrokenVersionWarnsAndTheOldFunctionsStay) {
  StartGame("dev_mode = true");
  Replace("data/game.lua", "function value() return 'half written");
  Frame();
  EXPECT_EQ(TakeNotes(), "first");
  EXPECT_TRUE(reports.Contains("during loading file: \"game.lua\"")) << reports.Log();
  std::filesystem::remove(game / "data/game.lua");
  Frame();
  EXPECT_EQ(TakeNotes(), "first");  // a deleted file keeps the running version too
  game.WriteFile("data/game.lua", "function value() return 'mended' end");
  Frame();
  EXPECT_EQ(TakeNotes(), "reloaded game.lua mended");
}

// An image file saved again is made into its textures again at once, with its new size.
TEST_F(HotReloadTest, AChangedImageRemakesItsTexture) {
  game.MakeImage("data/gfx/pic.png", "-size 4x4 xc:'rgb(255,0,0)'");
  Start(R"(
    function init() texmgr_cache_image('gfx/pic') end  -- kept loaded: no collection between frames
    function render() gfx_render_sprite('gfx/pic', nil, 0, 0) end
  )",
        "dev_mode = true");
  Frame();
  auto& backend = static_cast<RecordingBackend&>(GetRenderer().Backend());
  // The last texture made from a surface: its size and its first pixel (R, G, B, A bytes).
  auto picture = [&] {
    const RecordedTexture* newest = nullptr;
    for (const auto& [handle, texture] : backend.textures)
      if (texture.from_surface && !texture.pixels.empty()) newest = &texture;
    return newest ? std::to_string(newest->width) + "x" + std::to_string(newest->height) + " " +
                        std::to_string(newest->pixels[0] & 0xFF) + "," +
                        std::to_string((newest->pixels[0] >> 16) & 0xFF)
                  : std::string("none");
  };
  EXPECT_EQ(picture(), "4x4 255,0");
  game.MakeImage("data/gfx/new.png", "-size 8x8 xc:'rgb(0,0,255)'");
  std::filesystem::rename(game / "data/gfx/new.png", game / "data/gfx/pic.png");
  backend.ClearRecord();
  Frame();
  EXPECT_EQ(picture(), "8x8 0,255");
  ASSERT_FALSE(backend.draws.empty());
  std::vector<Vertex> quad = LogicalVertices(backend.draws.back(), 1024, 768);
  EXPECT_FLOAT_EQ(quad[1].x - quad[0].x, 8);  // the sprite takes the image's new width
}

TEST_F(HotReloadTest, NothingIsReloadedOutsideDeveloperMode) {
  StartGame("");
  Replace("data/game.lua", "function value() return 'second' end");
  Frame();
  EXPECT_EQ(TakeNotes(), "first");
}

}  // namespace
}  // namespace brio
