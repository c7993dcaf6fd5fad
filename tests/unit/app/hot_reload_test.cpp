// Hot reload in a running game: a script file changed on disk runs again at the next frame and
// on_reload is called; a broken version warns and the old functions stay; nothing outside
// developer mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST_F(HotReloadTest, NothingIsReloadedOutsideDeveloperMode) {
  StartGame("");
  Replace("data/game.lua", "function value() return 'second' end");
  Frame();
  EXPECT_EQ(TakeNotes(), "first");
}

}  // namespace
}  // namespace brio
