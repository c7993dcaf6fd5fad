// The developer console on real input state, a real script state and real files: editing keys,
// history browsing, the history file's rules, commands and their errors, paging and the flash.
#include "app/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/console_lines.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "scoped_env.h"
#include "script_test_support.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::EvalLua;
using testing::TempDir;

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : xdg_("XDG_DATA_HOME", user.path()), cwd_(game.path()) {
    InitInput();
    InitStorage();
    game.WriteFile("data/.keep", "");
    GetStorage().AddDirectoryStorage("data");
    MountSettings settings;
    settings.writable_directory = "Fennel Games/console test";
    GetStorage().MountWritable(settings);
    GetConsoleLines().Clear();
  }
  ~ConsoleTest() override { ShutdownStorage(); }

  // One frame: each key pressed and released, the characters typed, then the console's update.
  bool Frame(std::initializer_list<int> keys, std::string_view typed = "", float dt = 0.016f) {
    for (int key : keys) {
      QueueInputEvent(InputEventType::kKeyDown, key, 0, 0, false);
      QueueInputEvent(InputEventType::kKeyUp, key, 0, 0, false);
    }
    for (char c : typed) QueueInputEvent(InputEventType::kCharacter, (unsigned char)c, 0, 0, false);
    UpdateInput();
    return console.Update(dt);
  }
  void Enter(const std::string& command) { Frame({kKeyEnter}, command); }
  std::string Lines() const {
    std::string text;
    for (const ConsoleLine& line : GetConsoleLines().Lines()) {
      text += std::to_string(int(line.kind)) + ":" + line.text + "|";
    }
    return text;
  }

  TempDir game, user;
  testing::ScopedEnv xdg_;
  testing::ScopedWorkingDirectory cwd_;
  testing::ScopedScriptState script;
  CapturedReports reports{true};
  DeveloperConsole console;
};

TEST_F(ConsoleTest, EditingKeysChangeTheInputLineAndItsCursor) {
  struct Step {
    std::initializer_list<int> keys;
    const char* typed;
    const char* input;
    size_t cursor;
  };
  // clang-format off
  const Step steps[] = {
      {{kKeyTilde}, "`", "", 0},  // opening: the key's own character is not typed
      {{}, "print(1)", "print(1)", 8},
      {{kKeyLeft}, "", "print(1)", 7},
      {{}, "2", "print(12)", 8},
      {{kKeyHome}, "", "print(12)", 0},
      {{kKeyLeft}, "", "print(12)", 0},  // the cursor stays within the line
      {{kKeyDelete}, "", "rint(12)", 0},
      {{kKeyBackspace}, "", "rint(12)", 0},
      {{kKeyEnd}, "", "rint(12)", 8},
      {{kKeyRight}, "", "rint(12)", 8},
      {{kKeyBackspace}, "", "rint(12", 7},
      {{kKeyDelete}, "", "rint(12", 7},
      {{kKeyEscape}, "", "", 0},
  };
  // clang-format on
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    EXPECT_TRUE(Frame(step.keys, step.typed));
    EXPECT_EQ(console.input_line(), step.input);
    EXPECT_EQ(console.cursor(), step.cursor);
  }
  EXPECT_FALSE(Frame({kKeyTilde}, "`"));  // closing gives the frame back
  EXPECT_FALSE(console.open());
}

TEST_F(ConsoleTest, CommandsRunEchoAndGoIntoTheHistoryOnce) {
  Frame({kKeyTilde});
  Enter("  answer = 6 * 7  ");
  Enter("answer = 6 * 7");
  Enter("note = 'hi'");
  EXPECT_EQ(EvalLua("answer .. note"), "42hi");
  EXPECT_EQ(Lines(), "6:answer = 6 * 7|6:answer = 6 * 7|6:note = 'hi'|");
  Enter("cls");
  EXPECT_EQ(Lines(), "");
  Enter("   ");  // nothing but white space runs nothing
  EXPECT_EQ(console.history(), (std::vector<std::string>{"answer = 6 * 7", "note = 'hi'", "cls"}));

  // Up walks back from the newest entry and wraps; Down walks forward and wraps to the oldest.
  const std::pair<int, const char*> browse[] = {
      {kKeyUp, "cls"}, {kKeyUp, "note = 'hi'"}, {kKeyDown, "cls"}, {kKeyDown, "answer = 6 * 7"}};
  for (const auto& [key, shown] : browse) {
    Frame({key});
    EXPECT_EQ(console.input_line(), shown);
    EXPECT_EQ(console.cursor(), console.input_line().size());
  }
}

TEST_F(ConsoleTest, AFailingCommandWarnsQuotingItAndShowsTheInterpretersMessage) {
  Frame({kKeyTilde});
  Enter("error('boom')");
  EXPECT_TRUE(reports.Contains("LUA ERROR in dostring: \"error('boom')\"")) << reports.Log();
  EXPECT_NE(Lines().find("2:[string \"error('boom')\"]:1: boom|"), std::string::npos) << Lines();
  Enter("x = = 1");
  EXPECT_TRUE(reports.Contains("LUA ERROR in dostring: \"x = = 1\""));
}

TEST_F(ConsoleTest, ACommandThatNeverEndsIsStoppedAndTheGameGoesOn) {
  console.SetCommandTimeLimit(0.2);
  Frame({kKeyTilde});
  auto start = std::chrono::steady_clock::now();
  Enter("while true do end");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(Lines().find("The command ran for more than 0.2 seconds and was stopped."), std::string::npos)
      << Lines();
  Enter("after = 1");  // the state is usable, and compiled code runs again
  EXPECT_EQ(EvalLua("after"), "1");
  EXPECT_EQ(EvalLua("(function() local s = 0 for i = 1, 1000 do s = s + i end return s end)()"), "500500");
}

TEST_F(ConsoleTest, TheHistoryFileIsTrimmedLoadedAndSavedWhole) {
  game.WriteFile("data/console_history.txt", "  one \r\n\n\ttwo\none\none\n\x01\x02 binary\n");
  console.Start();
  EXPECT_EQ(console.history(), (std::vector<std::string>{"one", "two", "one"}));
  Frame({kKeyTilde});
  Enter("three");
  console.Stop();
  std::string saved = GetStorage().GetWritablePath("console_history.txt");
  EXPECT_EQ(testing::ReadFile(saved), "one\ntwo\none\nthree\n");
  EXPECT_FALSE(std::filesystem::exists(saved + ".saving"));
}

TEST_F(ConsoleTest, AHistoryFileThatIsNoHistoryIsSkipped) {
  game.WriteFile("data/console_history.txt", std::string(2 << 20, 'x'));
  console.Start();
  EXPECT_TRUE(console.history().empty());
  EXPECT_TRUE(reports.Contains("console_history.txt is larger than"));
  console.Stop();  // nothing to save, and nothing saved over the file
  EXPECT_FALSE(std::filesystem::exists(GetStorage().GetWritablePath("console_history.txt")));
}

TEST_F(ConsoleTest, PrintLinesFlashWhileClosedAndLogLinesDoNot) {
  GetConsoleLines().Add(ConsoleLineKind::kLog, "logged\n");
  Frame({});
  EXPECT_FALSE(console.flash_active());
  console.AddPrintLine("printed");
  EXPECT_TRUE(console.flash_active());
  Frame({}, "", 2.5f);
  EXPECT_FLOAT_EQ(console.flash_alpha(), 1.0f);
  Frame({}, "", 1.0f);
  EXPECT_FLOAT_EQ(console.flash_alpha(), 0.5f);  // fading out in the last second
  Frame({}, "", 1.0f);
  EXPECT_FALSE(console.flash_active());
  EXPECT_EQ(console.flashed_up_to(), 1);
}

TEST_F(ConsoleTest, PagesScrollBackAsFarAsThereAreLines) {
  for (int i = 0; i < 5; ++i) GetConsoleLines().Add(ConsoleLineKind::kLog, "line\n");
  Frame({kKeyTilde});
  ASSERT_EQ(console.lines_per_page(), 1);  // no renderer: the smallest page
  for (int expected : {1, 2, 3, 4, 5, 5}) {
    Frame({kKeyPageUp});
    EXPECT_EQ(console.scroll(), expected);
  }
  Frame({kKeyPageDown});
  EXPECT_EQ(console.scroll(), 4);
  Frame({kKeyTilde});
  Frame({kKeyTilde});  // opening again starts at the newest page
  EXPECT_EQ(console.scroll(), 0);
}

}  // namespace
}  // namespace brio
