// The spine on the test platform: start-up order and its failures, the window size rules, focus
// handling, the developer keys, rebuilds and closing, observed through the log and the platform.
#include "app/engine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/report_sinks.h"
#include "base/engine_config.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "platform/test/test_platform.h"
#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "scene/component.h"
#include "scene/entity.h"
#include "scoped_env.h"
#include "script/script_class.h"
#include "script/script_state.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::ScopedEnv;
using testing::ScopedWorkingDirectory;
using testing::TempDir;

// A game folder and a per-user place of their own; each test's product name is unique so the
// single-instance lock of one test never stops another.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : xdg_("XDG_DATA_HOME", user.path()), cwd_(game.path()) {
    SetPlatform(&platform);
    GetEngineConfig() = EngineConfig{};
    GetStartupFacts() = StartupFacts{};
    InitInput();
    engine.SetRenderBackendFactory([] { return std::make_unique<RecordingBackend>(); });
  }
  ~EngineTest() override { SetPlatform(nullptr); }

  // The game's scripts; every test gets callbacks that do nothing unless it writes its own.
  void WriteScript(const std::string& text) { game.WriteFile("data/init.lua", text); }
  void WriteConfig(const std::string& extra) {
    if (!std::filesystem::exists(game / "data/init.lua")) {
      WriteScript("function boot() end function init() end function update(dt) end function render() end");
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    game.WriteFile("config.cfg", "product_name = \"" + name + "\" create_log = true\n" + extra);
  }
  bool Start(const std::string& extra = "") {
    WriteConfig(extra);
    return engine.BrioInit();
  }
  void RunFrames(int count, uint32_t step_ms = 16) {
    for (int i = 0; i < count && engine.TakeWaitingEvents(); ++i) {
      engine.RunFrame();
      platform.AdvanceClock(step_ms);
    }
  }
  void TearDown() override { engine.ShutdownEngine(); }

  // Callbacks that append their names (and update's dt) to the global `calls`.
  void WriteRecordingScript(const std::string& extra = "") {
    WriteScript(R"(
      calls = {}
      local function note(text) calls[#calls + 1] = text end
      function boot() note("boot") end
      function init() note("init") end
      function update(dt) note(string.format("update %.3f", dt)) end
      function render() note("render") end
      function on_lost_focus() note("lost") end
      function on_regained_focus() note("regained") end
      function recreate() note("recreate") end
      function destroy() note("destroy") end
    )" + extra);
  }
  // What the recording script noted since the last call, comma-separated.
  std::string TakeCalls() {
    lua_State* L = GetScriptState();
    lua_getglobal(L, "table");
    lua_getfield(L, -1, "concat");
    lua_getglobal(L, "calls");
    lua_pushstring(L, ",");
    lua_call(L, 2, 1);
    std::string calls = lua_tostring(L, -1);
    lua_pop(L, 2);
    luaL_dostring(L, "calls = {}");
    return calls;
  }

  TempDir game, user;
  TestPlatform platform;
  CapturedReports reports;
  Engine engine;

 private:
  ScopedEnv xdg_;
  ScopedWorkingDirectory cwd_;
};

TEST_F(EngineTest, StartsInOrderAndLogsTheBuildFacts) {
  game.WriteFile("language.txt", "de\n");
  ASSERT_TRUE(Start());
  std::string log = reports.Log();
  const char* in_order[] = {"Brio engine version: 3.X (Nov 14 2014, $vcrevision)\n",
                            "Platform: linux\n",
                            "OpenGL: false\n",
                            "Storage: Writable container at ",
                            "lang/de",
                            "CreateMainWindow begin\n",
                            "CreateMainWindow done\n",
                            "BrioInit done\n"};
  size_t position = 0;
  for (const char* line : in_order) {
    size_t found = log.find(line, position);
    ASSERT_NE(found, std::string::npos) << line << " missing after position " << position << " in\n" << log;
    position = found;
  }
  EXPECT_EQ(GetStartupFacts().language, "de");
}

TEST_F(EngineTest, MissingConfigurationIsFatalAndShownEvenInARelease) {
  EXPECT_THROW(engine.BrioInit(), ErrorException);
  ASSERT_EQ(reports.boxes.size(), 1u);
  EXPECT_TRUE(reports.boxes[0].starts_with("ERROR: ERROR AT brio_main, LINE ")) << reports.boxes[0];
  EXPECT_TRUE(reports.boxes[0].ends_with(":\nCan't load config file (config.cfg).")) << reports.boxes[0];
}

// A named pipe as the configuration would block start-up for ever: it is no file to read.
TEST_F(EngineTest, ConfigurationThatIsAPipeIsTheMissingConfiguration) {
  alarm(20);  // a blocked open ends the test process loudly instead of hanging the suite
  ASSERT_EQ(mkfifo((game / "config.cfg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((game / "other.cfg").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"config.cfg", "config.cfg"},
      {game / "other.cfg", game / "other.cfg"},
  };
  for (const auto& [file, named] : cases) {
    GetStartupFacts().config_file = file;
    reports.boxes.clear();
    EXPECT_THROW(engine.BrioInit(), ErrorException);
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_TRUE(reports.boxes[0].ends_with(":\nCan't load config file (" + named + ").")) << reports.boxes[0];
  }
  GetStartupFacts().config_file = "config.cfg";
  alarm(0);
}

TEST_F(EngineTest, MalformedConfigurationGivesTheStoreMessage) {
  game.WriteFile("config.cfg", "width = 800\nx = { a = 1 ]\n");
  EXPECT_THROW(engine.BrioInit(), ErrorException);
  EXPECT_TRUE(reports.Contains("Error parsing <config.cfg>, line 2: expected '}', got ']'"));
}

TEST_F(EngineTest, SecondInstanceDoesNotStart) {
  WriteConfig("");
  platform.SetOtherInstanceRunning(true);
  EXPECT_FALSE(engine.BrioInit());
  EXPECT_TRUE(engine.already_running());
  EXPECT_TRUE(platform.message_boxes().empty());
}

TEST_F(EngineTest, WindowSizeAndDepthBufferRules) {
  struct Case {
    std::string config;
    int width, height;
    bool full_screen;
    int depth_bits = 0;
  };
  const Case cases[] = {
      {"", 1024, 768, false},
      {"width = 640 height = 480", 640, 480, false},
      {"window_width = 800", 1024, 768, false},  // both window sizes are needed
      {"window_width = 800 window_height = 600", 800, 600, false},
      {"full_screen = true", 1024, 768, true},
      {"zbuffer = true", 1024, 768, false, 16},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string name = "WindowSizeRules" + std::to_string(index++);
    ASSERT_TRUE(Start(c.config + " product_name = \"" + name + "\""));
    EXPECT_EQ(platform.window_settings().client_width, c.width) << c.config;
    EXPECT_EQ(platform.window_settings().client_height, c.height) << c.config;
    EXPECT_EQ(platform.window_settings().full_screen, c.full_screen) << c.config;
    EXPECT_EQ(platform.window_settings().depth_bits, c.depth_bits) << c.config;
    EXPECT_EQ(platform.window_settings().title, name);
    engine.ShutdownEngine();
    GetEngineConfig() = EngineConfig{};
    ASSERT_TRUE(platform.DestroyMainWindow());
  }
}

TEST_F(EngineTest, UnfocusedWindowIsOnlyRedrawnAboutTwentyTimesASecond) {
  ASSERT_TRUE(Start());
  RunFrames(2);
  EXPECT_TRUE(engine.focused());
  EXPECT_EQ(platform.total_slept(), 0u);  // a focused engine never sleeps

  platform.Activate(false);
  RunFrames(3);
  EXPECT_FALSE(engine.focused());
  EXPECT_EQ(platform.total_slept(), 3 * 50u);

  platform.Minimize();
  platform.Activate(true);
  RunFrames(1);
  EXPECT_FALSE(engine.focused());  // active but minimised
  platform.Restore();
  RunFrames(1);
  EXPECT_TRUE(engine.focused());
  EXPECT_TRUE(reports.Contains("Window resized\n"));  // the restore is a resize after the first
}

// The system's millisecond count passes 2^32 after 49.7 days: the game goes on updating.
TEST_F(EngineTest, TheFrameRateLimiterKeepsUpdatingAcrossTwoToTheThirtyTwoMilliseconds) {
  platform.AdvanceClock((uint64_t{1} << 32) - 500);  // the system started 49.7 days ago
  WriteRecordingScript();
  ASSERT_TRUE(Start("fps_limit = 30"));
  RunFrames(1);
  TakeCalls();
  RunFrames(120);  // about 2 s, the first half before 2^32
  std::string calls = TakeCalls();
  int updates = 0;
  // A 16 ms pass is held back and sleeps 16 ms of the 1/30 s; with the next 16 ms the limiter has
  // waited 48 ms, and that pass updates.
  for (size_t at = calls.find("update 0.048"); at != std::string::npos;
       at = calls.find("update 0.048", at + 1)) {
    ++updates;
  }
  EXPECT_EQ(updates, 60) << calls;
}

// Under a cap the loop sleeps until the next update is due, and the frame rate counts updates.
TEST_F(EngineTest, TheFrameRateLimiterSleepsAndTheRateCountsUpdates) {
  WriteRecordingScript();
  ASSERT_TRUE(Start("fps_limit = 60"));
  RunFrames(1);
  TakeCalls();
  uint64_t slept_before = platform.total_slept();
  RunFrames(60, 1);  // passes that take 1 ms each
  std::string calls = TakeCalls();
  int updates = 0;
  for (size_t at = calls.find("update"); at != std::string::npos; at = calls.find("update", at + 1))
    ++updates;
  EXPECT_EQ(updates, 20) << calls;  // a pass, a sleep of 14 ms, two passes: 17 ms per update
  EXPECT_EQ(platform.total_slept() - slept_before, 20 * 14u);
  EXPECT_NEAR(engine.timer().frame_rate(), 1 / 0.017, 0.5);
}

TEST_F(EngineTest, FocusRegainedCatchesTheClockUp) {
  ASSERT_TRUE(Start());
  RunFrames(1);
  platform.Activate(false);
  RunFrames(1);
  platform.AdvanceClock(5000);
  platform.Activate(true);
  RunFrames(1);
  EXPECT_NEAR(engine.timer().delta(), 0.0, 0.001 + 1e-9);  // not the 5 s spent away
}

TEST_F(EngineTest, F12TogglesBorderlessInAWindow) {
  ASSERT_TRUE(Start());
  RunFrames(1);
  platform.PressKey(kKeyF12);
  platform.ReleaseKey(kKeyF12);
  RunFrames(2);
  EXPECT_TRUE(platform.borderless());
  EXPECT_TRUE(reports.Contains("Window resized\n"));
  // The restyled window reports its size; the toggle is still one rebuild.
  EXPECT_TRUE(reports.Contains("       1 :: WM_SIZE L = 4380780 ||"));
  EXPECT_EQ(reports.Log().find("Window resized"), reports.Log().rfind("Window resized"));
  platform.PressKey(kKeyF12);
  RunFrames(1);
  EXPECT_FALSE(platform.borderless());
  EXPECT_EQ(platform.window_settings().client_width, 1024);
}

// F12 takes a screenshot either way; in full screen it also skips that frame's update, in a
// window the update runs and the window turns borderless once the frame is shown.
TEST_F(EngineTest, F12TakesAScreenshotAndInFullScreenSkipsTheUpdate) {
  for (bool full_screen : {true, false}) {
    SCOPED_TRACE(full_screen);
    WriteRecordingScript();
    std::string name = full_screen ? "F12FullScreen" : "F12Window";
    ASSERT_TRUE(
        Start(std::string(full_screen ? "full_screen = true" : "") + " product_name = \"" + name + "\""));
    RunFrames(2);
    TakeCalls();
    platform.PressKey(kKeyF12);
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), full_screen ? "render" : "update 0.016,render");
    EXPECT_EQ(platform.borderless(), !full_screen);
    EXPECT_TRUE(reports.Contains("TakeScreenshot: \"screenshots/screen"));
    engine.ShutdownEngine();
    GetEngineConfig() = EngineConfig{};
    ASSERT_TRUE(platform.DestroyMainWindow());
    reports.lines.clear();
  }
}

TEST_F(EngineTest, AltEnterRecreatesTheWindowInFullScreen) {
  WriteRecordingScript();
  ASSERT_TRUE(Start());
  RunFrames(1);
  platform.PressKey(kKeyAlt);
  platform.PressKey(kKeyEnter);
  RunFrames(4);
  EXPECT_TRUE(reports.Contains("Toggling full screen\n"));
  EXPECT_TRUE(GetEngineConfig().full_screen);
  EXPECT_TRUE(platform.window_settings().full_screen);
  // The new window's size event is counted on, but is no resize: one rebuild, not two.
  std::string log = reports.Log();
  EXPECT_NE(log.find("       1 :: WM_SIZE L = 4380780 ||"), std::string::npos) << log;
  EXPECT_EQ(log.find("Window resized"), std::string::npos) << log;
  std::string calls = TakeCalls();
  EXPECT_EQ(calls.find("recreate"), calls.rfind("recreate")) << calls;
}

// Before the window exists gfx_full_screen only stores the setting; afterwards it asks for the
// toggle that the next frame carries out.
TEST_F(EngineTest, PointerChosenInBootHoldsForTheWindowAndAcrossAToggle) {
  WriteScript(
      "function boot() mouse_hardware_cursor(false) end function init() end"
      " function update(dt) end function render() end");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(platform.hardware_cursor());
  RunFrames(1);
  platform.PressKey(kKeyAlt);
  platform.PressKey(kKeyEnter);
  RunFrames(2);
  ASSERT_TRUE(reports.Contains("Toggling full screen\n"));
  EXPECT_FALSE(platform.hardware_cursor());
}

TEST_F(EngineTest, ScriptFullScreenIsStoredBeforeTheWindowAndToggledAfter) {
  WriteScript(
      "function boot() gfx_full_screen(true) end function init() end"
      " function update(dt) if toggle then gfx_full_screen(false) toggle = false end end"
      " function render() end");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(platform.window_settings().full_screen);
  luaL_dostring(GetScriptState(), "toggle = true");
  RunFrames(3);
  EXPECT_TRUE(reports.Contains("Toggling full screen\n"));
  EXPECT_FALSE(GetEngineConfig().full_screen);
  EXPECT_FALSE(platform.window_settings().full_screen);
}

TEST_F(EngineTest, ResizeReadsTheNewClientSize) {
  ASSERT_TRUE(Start());
  RunFrames(1);
  platform.ResizeWindow(800, 600);
  RunFrames(1);
  EXPECT_EQ(engine.back_width(), 800);
  EXPECT_EQ(engine.back_height(), 600);
  EXPECT_TRUE(reports.Contains("WM_SIZE"));
}

TEST_F(EngineTest, CloseRequestsEndTheLoopAndRecordTheReason) {
  ASSERT_TRUE(Start("confirm_exit = true"));
  RunFrames(1);
  platform.RequestClose(CloseCause::kSystemClose);
  EXPECT_FALSE(engine.TakeWaitingEvents());  // no script exit function: the engine closes
  EXPECT_EQ(engine.close_reason(), CloseReason::kSystemClose);
}

TEST_F(EngineTest, AnUnwritableLogNeverBecomesAFatalError) {
  // log.txt is a directory: neither deleting nor appending can work, and the run goes on.
  user.WriteFile("Fennel Games/AnUnwritableLogNeverBecomesAFatalError/log.txt/keep", "");
  InstallReportSinks();
  ASSERT_TRUE(Start());
  RunFrames(2);
}

TEST_F(EngineTest, CallbacksRunAtTheirPointsOfTheRun) {
  WriteRecordingScript();
  ASSERT_TRUE(Start());
  EXPECT_EQ(TakeCalls(), "boot,init");
  RunFrames(2, 20);
  // The first pass regains focus (the last seen focus starts false) and catches the clock up,
  // so no time has passed for it: only the second pass updates.
  EXPECT_EQ(TakeCalls(), "regained,update 0.020,render");

  platform.AdvanceClock(3000);
  RunFrames(1);
  EXPECT_EQ(TakeCalls(), "update 0.500,render");  // a 3-s frame is passed on as 0.5

  platform.Activate(false);
  RunFrames(2);
  EXPECT_EQ(TakeCalls(), "lost,render,render");  // unfocused: drawn, not updated

  platform.ResizeWindow(640, 480);
  platform.Activate(true);
  RunFrames(1);
  EXPECT_EQ(TakeCalls(), "regained,recreate");
}

// F10 held slows the step down tenfold and F2 shows the frame-rate overlay, in developer mode only.
TEST_F(EngineTest, DeveloperKeysActOnlyInDeveloperMode) {
  for (bool dev_mode : {false, true}) {
    SCOPED_TRACE(dev_mode);
    WriteRecordingScript();
    std::string name = dev_mode ? "DeveloperKeysOn" : "DeveloperKeysOff";
    ASSERT_TRUE(Start(std::string(dev_mode ? "dev_mode = true" : "") + " product_name = \"" + name + "\""));
    RunFrames(2, 20);
    TakeCalls();
    platform.PressKey(kKeyF10);
    platform.PressKey(kKeyF2);
    RunFrames(1, 20);
    EXPECT_EQ(TakeCalls(), dev_mode ? "update 0.002,render" : "update 0.020,render");
    EXPECT_EQ(engine.frame_rate_overlay_shown(), dev_mode);
    engine.ShutdownEngine();
    GetEngineConfig() = EngineConfig{};
    ASSERT_TRUE(platform.DestroyMainWindow());
  }
}

// The open console takes the frame: no update, but the game is still drawn under it; the history
// is saved at shutdown.
TEST_F(EngineTest, TheOpenDeveloperConsoleHoldsUpdateButNotRender) {
  WriteRecordingScript();
  ASSERT_TRUE(Start("dev_mode = true"));
  RunFrames(2, 20);
  TakeCalls();
  platform.PressKey(kKeyTilde);
  platform.ReleaseKey(kKeyTilde);
  RunFrames(2, 20);
  EXPECT_EQ(TakeCalls(), "render,render");
  platform.Type("calls[#calls + 1] = 'typed'");
  platform.PressKey(kKeyEnter);
  platform.ReleaseKey(kKeyEnter);
  RunFrames(1, 20);
  EXPECT_EQ(TakeCalls(), "typed,render");
  platform.PressKey(kKeyTilde);
  platform.ReleaseKey(kKeyTilde);
  RunFrames(1, 20);
  EXPECT_EQ(TakeCalls(), "update 0.020,render");
  engine.ShutdownEngine();
  EXPECT_EQ(testing::ReadFile(user / "Fennel Games/TheOpenDeveloperConsoleHoldsUpdateButNotRender/"
                                     "console_history.txt"),
            "calls[#calls + 1] = 'typed'\n");
}

// The open console darkens the screen and draws the prompt, the input line and the lines above
// them in the debug font, each after its shadow; while closed, a print line flashes.
TEST_F(EngineTest, TheDeveloperConsoleDrawsOverTheGame) {
  WriteScript(
      "function boot() end function init() print('hello') end function update(dt) end function render() end");
  ASSERT_TRUE(Start("dev_mode = true"));
  RunFrames(2, 20);
  auto& backend = static_cast<RecordingBackend&>(GetRenderer().Backend());
  // Quads by colour, each given by its top-left corner.
  auto quads = [&](uint32_t colour) {
    std::vector<std::pair<float, float>> corners;
    for (const RecordedDraw& draw : backend.draws) {
      std::vector<Vertex> vertices = LogicalVertices(draw, 1024, 768);
      for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        if (vertices[i].colour == colour) corners.emplace_back(vertices[i].x, vertices[i].y);
      }
    }
    return corners;
  };
  backend.ClearRecord();
  RunFrames(1, 20);
  EXPECT_EQ(quads(0xFFFFFFFF).size(), 5u);  // closed: "hello" flashes, one quad per letter
  platform.PressKey(kKeyTilde);
  platform.ReleaseKey(kKeyTilde);
  RunFrames(1, 20);
  platform.Type("ab");  // typed after the frame that opened it
  RunFrames(1, 20);
  backend.ClearRecord();
  RunFrames(1, 20);
  // The screen darkened, the prompt and the input at 768 - 10 - 15 (the font's cells start 4 above).
  EXPECT_EQ(quads(0xA5000000), (std::vector<std::pair<float, float>>{{0, 0}}));
  std::vector<std::pair<float, float>> prompt = quads(0xFF99FF99);
  ASSERT_EQ(prompt.size(), 4u);  // "> ab"
  EXPECT_EQ(prompt[0], std::make_pair(0.0f, 739.0f));
  std::vector<std::pair<float, float>> line = quads(0xFFFFFFFF);
  ASSERT_EQ(line.size(), 5u);  // "hello", one line above the prompt
  EXPECT_EQ(line[0], std::make_pair(0.0f, 724.0f));
  std::vector<std::pair<float, float>> shadows = quads(0xCC000000);
  ASSERT_FALSE(shadows.empty());
  EXPECT_EQ(shadows[0], std::make_pair(1.0f, 740.0f));  // the prompt's shadow, one right and down
}

TEST_F(EngineTest, BootRunsBeforeTheWindowExists) {
  WriteScript("function boot() assert(false, 'boot ran') end");
  WriteConfig("dev_mode = true");
  ASSERT_TRUE(engine.BrioInit());
  EXPECT_TRUE(reports.Contains("boot ran"));
  // The warning of boot comes before the window is made.
  EXPECT_LT(reports.Log().find("boot ran"), reports.Log().find("CreateMainWindow begin"));
}

TEST_F(EngineTest, BootMaySetTheResolutionBeforeTheWindowExists) {
  WriteScript(
      "function boot() gfx_resolution(640, 480, true) end\n"
      "function init() end function update(dt) end function render() end");
  ASSERT_TRUE(Start());
  RunFrames(2);
  EXPECT_EQ(GetRenderer().Geometry().screen_width, 640);
  EXPECT_EQ(GetRenderer().Geometry().screen_height, 480);
}

TEST_F(EngineTest, ConfirmExitLetsTheScriptInterceptASystemClose) {
  WriteRecordingScript("function exit() note('exit') end");
  ASSERT_TRUE(Start("confirm_exit = true"));
  RunFrames(1);
  TakeCalls();
  platform.RequestClose(CloseCause::kSystemClose);
  EXPECT_TRUE(engine.TakeWaitingEvents());  // the window stays
  EXPECT_EQ(TakeCalls(), "exit");
  platform.RequestClose(CloseCause::kLogOff);
  EXPECT_FALSE(engine.TakeWaitingEvents());  // a log-off closes without asking
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(EngineTest, ShutdownCallsDestroy) {
  WriteRecordingScript("function destroy() error('destroy ran') end");
  ASSERT_TRUE(Start("dev_mode = true"));
  engine.ShutdownEngine();
  EXPECT_TRUE(reports.Contains("destroy ran"));
}

// A component that tells its script table when the pre-render pass reaches it.
class PreRenderProbe : public BaseComponent {
 public:
  static const ScriptClassInfo kScriptClass;
  void PreRender() override { CallLuaFunction(this, "reached"); }
};
const ScriptClassInfo PreRenderProbe::kScriptClass{"PreRenderProbe", &BaseComponent::kScriptClass};

TEST_F(EngineTest, ThePreRenderPassRunsBeforeTheScriptsRender) {
  WriteRecordingScript(R"(
    function build()
      scene = NewCppScene()
      local layer = NewCppLayer(); scene:AttachLayer(layer)
      local entity = NewCppEntity(); layer:AttachEntity(entity)
      local probe = NewCppPreRenderProbe(); entity:AttachComponent(probe)
      function probe:reached() note("pre-render") end
    end
  )");
  ASSERT_TRUE(Start());
  RegisterClass<PreRenderProbe>(GetScriptState());
  ASSERT_EQ(luaL_dostring(GetScriptState(), "build()"), 0);
  TakeCalls();
  RunFrames(3);
  EXPECT_NE(TakeCalls().find("update 0.016,pre-render,render"), std::string::npos);
}

}  // namespace
}  // namespace brio
