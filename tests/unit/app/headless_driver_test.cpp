// The brio-headless program as a game's CI runs it: its options, the input script's checks with
// line numbers, typed text as the real platform delivers it, and --gl drawing that follows the
// window through resizes and borderless toggles.
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "private_x_server.h"
#include "test_support.h"

namespace brio {
namespace {

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output and error
};

// A game folder (320 × 240, logging) and its per-user place, run by the real brio-headless.
class HeadlessProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    game.WriteFile("config.cfg",
                   "product_name = \"" + name + "\" create_log = true width = 320 height = 240\n");
    log_path = user / ("Fennel Games/" + name + "/log.txt");
  }
  void WriteScript(const std::string& text) { game.WriteFile("data/init.lua", text); }

  // Runs brio-headless with `args` in the game folder, the video driver as given (empty: unset).
  ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& video_driver = "offscreen") {
    std::string output_file = user / "output.txt";
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(game.path().c_str()) != 0) _exit(126);
      setenv("XDG_DATA_HOME", user.path().c_str(), 1);
      if (video_driver.empty())
        unsetenv("SDL_VIDEODRIVER");
      else
        setenv("SDL_VIDEODRIVER", video_driver.c_str(), 1);
      FILE* out = std::fopen(output_file.c_str(), "w");
      if (!out) _exit(126);
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
      std::vector<char*> argv{const_cast<char*>(BRIO_HEADLESS)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(BRIO_HEADLESS, argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = testing::ReadFile(output_file);
    return run;
  }
  std::string Log() const { return testing::ReadFile(log_path); }

  testing::TempDir game, user;
  std::string log_path;
};

constexpr const char* kIdleGame =
    "function boot() end function init() end function update(dt) end "
    "function render() end";

TEST_F(HeadlessProgramTest, BadOptionsEndWithExitCodeTwoAndSayWhy) {
  WriteScript(kIdleGame);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--input=/"}, "brio-headless: /: cannot be read"},
      {{"--input="}, "brio-headless: --input needs the name of an input script"},
      {{"--input=missing.txt"}, "brio-headless: missing.txt: cannot be read"},
      {{"--frames=3", "--fast"}, "brio-headless: unknown option --fast"},
      {{"--frames"}, "brio-headless: unknown option --frames"},
      {{"--frames=-1"}, "brio-headless: --frames needs a count of frames"},
      {{"--gl", "--screenshot="}, "brio-headless: --screenshot needs frame numbers from 1"},
      {{"--gl", "--screenshot=5,x"}, "brio-headless: --screenshot needs frame numbers from 1"},
      {{"--gl", "--screenshot=0"}, "brio-headless: --screenshot needs frame numbers from 1"},
      {{"--screenshot=5"}, "brio-headless: --screenshot needs --gl: without it nothing is drawn"},
      {{"--audio-out="}, "brio-headless: --audio-out needs the name of a WAVE file to write"},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args[0];
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(RunProgram({"--frames=3"}).exit_code, 0);
}

TEST_F(HeadlessProgramTest, InputScriptsAreCheckedLineByLineBeforeTheGameStarts) {
  WriteScript(kIdleGame);
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"# a comment\n\n5 jump high\n", "input.txt: line 3: unknown action 'jump'"},
      {"1 key space\n2 press nokey\n",
       "input.txt: line 2: press: 'nokey' is not a key name (the names are A to Z, 0 to 9, and those of the "
       "README's key table, such as esc, space, enter, left, f12)"},
      // Names are short and case-sensitive: the key that was probably meant is named.
      {"10 key escape\n", "input.txt: line 1: key: 'escape' is not a key name; did you mean esc? (the names"},
      {"1 key esc\n5 release Enter\n",
       "input.txt: line 2: release: 'Enter' is not a key name; did you mean enter?"},
      {"9 repeat PageDown\n",
       "input.txt: line 1: repeat: 'PageDown' is not a key name; did you mean pagedn?"},
      {"1 key\n", "input.txt: line 1: key takes one key name (such as A, space, f12)"},
      {"1 resize 640\n", "input.txt: line 1: resize takes 2 numbers"},
      {"1 move 10 x\n", "input.txt: line 1: move: 'x' is not a number"},
      {"1 close now\n", "input.txt: line 1: close takes no arguments"},
      {"0 close\n", "input.txt: line 1: expected FRAME ACTION [ARGUMENTS]"},
      {"2 screenshot ../outside\n", "input.txt: line 1: screenshot takes one name of letters, digits"},
      {"2 screenshot\n", "input.txt: line 1: screenshot takes one name of letters, digits"},
  };
  for (const Case& c : cases) {
    game.WriteFile("input.txt", c.script);
    ProgramRun run = RunProgram({"--frames=20", "--input=input.txt"});
    EXPECT_EQ(run.exit_code, 2) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(Log(), "") << "the game started for " << c.script;
  }
}

// Typed text goes through the real platform's translation: one 8-bit code per character that
// has one (ß is 223), the others (€) dropped.
TEST_F(HeadlessProgramTest, TypedTextBecomesEightBitCharactersAsInAWindow) {
  WriteScript(R"(
    function boot() end function init() end function render() end
    function update(dt)
      local typed = kbd_chars()
      if typed then log("typed: " .. table.concat({typed:byte(1, -1)}, " ")) end
    end
  )");
  game.WriteFile("input.txt", "3 type \xc3\x9f\xe2\x82\xacx\n");
  ProgramRun run = RunProgram({"--frames=5", "--input=input.txt"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(Log().find("typed: 223 120\n"), std::string::npos) << Log();
}

// A game whose scripts were compiled by Lua 5.1's luac: the PUC-Rio build runs it; the LuaJIT
// build stops with a message that names the cause and the two ways out. Lua 5.1's compatibility
// functions are there either way.
TEST_F(HeadlessProgramTest, AGameCompiledByLuacRunsOnPucRioAndSaysWhatToDoOnLuaJit) {
  game.WriteFile("source.lua",
                 "function boot() end function init() log('compiled game runs, ' .. math.mod(7, 3)) end "
                 "function update(dt) end function render() end");
  std::filesystem::create_directories(game / "data");
  std::string command = "luac5.1 -o '" + (game / "data/init.lua") + "' '" + (game / "source.lua") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ProgramRun run = RunProgram({"--frames=2"});
  if (BRIO_LUAJIT) {
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(Log().find("init.lua was compiled by Lua 5.1's luac, whose bytecode the LuaJIT runtime of this "
                         "build cannot load: ship the script's source instead, or build the engine with the "
                         "PUC-Rio Lua 5.1 runtime (cmake -DBRIO_LUA=puc)"),
              std::string::npos)
        << Log();
  } else {
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(Log().find("compiled game runs, 1\n"), std::string::npos) << Log();
  }
}

// A game's own test decides the exit status of its CI job.
TEST_F(HeadlessProgramTest, SysExitWithANumberIsTheExitStatus) {
  const std::pair<const char*, int> cases[] = {{"sys_exit(7)", 7}, {"sys_exit()", 0}, {"sys_exit('x')", 0}};
  for (const auto& [call, status] : cases) {
    WriteScript(std::string("function boot() end function init() end function render() end "
                            "function update(dt) ") +
                call + " end");
    ProgramRun run = RunProgram({"--frames=10"});
    EXPECT_EQ(run.exit_code, status) << call << run.output;
  }
}

TEST_F(HeadlessProgramTest, AScreenshotWithoutGlIsRefusedBeforeTheGameStarts) {
  WriteScript(kIdleGame);
  game.WriteFile("input.txt", "2 screenshot title\n");
  ProgramRun run = RunProgram({"--frames=5", "--input=input.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("input.txt: screenshots need --gl"), std::string::npos) << run.output;
  EXPECT_EQ(Log(), "");
}

// The sound output goes into the WAVE file named: a sound the game plays is in it.
TEST_F(HeadlessProgramTest, AudioOutCapturesTheSoundOutput) {
  std::filesystem::create_directories(game / "data/sounds");
  std::string make =
      "sox -n -r 44100 -c 1 -b 16 '" + (game / "data/sounds/tone.wav") + "' synth 0.5 sine 441";
  ASSERT_EQ(std::system(make.c_str()), 0);
  WriteScript(
      "function boot() end function init() snd_load() snd_play_sound('tone') end "
      "function update(dt) end function render() end");
  ProgramRun run = RunProgram({"--frames=30", "--audio-out=captured.wav"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string wave = testing::ReadFile(game / "captured.wav");
  ASSERT_GT(wave.size(), 44u) << run.output;
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  size_t loud = 0;
  for (size_t i = 44; i + 1 < wave.size(); i += 2) {
    int16_t sample = int16_t(uint8_t(wave[i]) | (uint8_t(wave[i + 1]) << 8));
    if (sample > 1000 || sample < -1000) ++loud;
  }
  EXPECT_GT(loud, 100u) << "the tone is not in the capture";
}

// The picture of a screenshot: orange, with the blue top-left corner the game draws.
void ExpectScreenshotHoldsTheFrame(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << path;
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (size_t(y) * width + x) * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(at(10, 10), "0,0,255") << path;
  EXPECT_EQ(at(200, 150), "255,128,0") << path;
  stbi_image_free(pixels);
}

// With --gl the hidden window follows the recorded one: after a resize, and in and out of the
// borderless window, each screenshot holds the frame; with SDL's offscreen driver and on an X
// display alike.
TEST_F(HeadlessProgramTest, GlDrawingFollowsResizesAndBorderlessToggles) {
  WriteScript(R"(
    function boot() end function init() end function update(dt) end
    function render()
      gfx_render_box(0, 0, 320, 240, 1, 0, "ff8000")
      gfx_render_box(0, 0, 40, 30, 1, 0, "0000ff")
    end
  )");
  game.WriteFile("input.txt", "3 resize 640 480\n6 key f12\n9 key f12\n12 key f12\n");
  testing::PrivateXServer x_server;
  for (const char* driver : {"offscreen", "x11"}) {
    if (std::string(driver) == "x11" && !x_server.started()) continue;
    SCOPED_TRACE(driver);
    std::error_code ignored;
    std::filesystem::remove_all(user / "Fennel Games", ignored);
    ProgramRun run = RunProgram({"--frames=15", "--gl", "--input=input.txt"}, driver);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::string shots = user / ("Fennel Games/" +
                                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                "/screenshots/");
    for (const char* name : {"screen000.bmp", "screen001.bmp", "screen002.bmp"})
      ExpectScreenshotHoldsTheFrame(shots + name);
  }
}

// --screenshot frames and screenshot actions write PNG pictures of their frames, and the window
// keeps its style (no borderless toggle, no F12 pictures).
// A game's screenshots stay comparable with golden images only if its random numbers are the
// same in every run: the script's and the engine's own (particles, faders) draw from the process's
// generator, which start-up seeds from the platform's calendar, and the test platform's calendar
// is virtual. The second run starts in a later second of the real calendar.
TEST_F(HeadlessProgramTest, EveryRunDrawsTheSameRandomNumbers) {
  WriteScript(
      "function boot() end function update(dt) end function render() end "
      "function init() log(string.format('random: %.6f %.6f %d', math.random(), math.random(), "
      "math.random(1000000))) end");
  ProgramRun first = RunProgram({"--frames=1"});
  ASSERT_EQ(first.exit_code, 0) << first.output;
  std::string numbers = Log().substr(Log().find("random: "));
  for (std::time_t start = std::time(nullptr); std::time(nullptr) == start;) usleep(20000);
  ProgramRun second = RunProgram({"--frames=1"});
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_EQ(Log().substr(Log().find("random: ")), numbers);
}

TEST_F(HeadlessProgramTest, ScreenshotsOfChosenFramesArePngPicturesOfTheFrame) {
  WriteScript(R"(
    function boot() end function init() end function update(dt) end
    function render()
      gfx_render_box(0, 0, 320, 240, 1, 0, "ff8000")
      gfx_render_box(0, 0, 40, 30, 1, 0, "0000ff")
    end
  )");
  game.WriteFile("input.txt", "3 screenshot title\n");
  ProgramRun run = RunProgram({"--frames=6", "--gl", "--screenshot=2,5", "--input=input.txt"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string shots =
      user / ("Fennel Games/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "/screenshots/");
  for (const char* name : {"frame2.png", "title.png", "frame5.png"})
    ExpectScreenshotHoldsTheFrame(shots + name);
  EXPECT_FALSE(std::filesystem::exists(shots + "screen000.bmp"));
  EXPECT_EQ(Log().find("Window resized"), std::string::npos);
}

}  // namespace
}  // namespace brio
