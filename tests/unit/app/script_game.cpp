// The game fixture of the script-function tests.
#include "script_game.h"

#include "app/engine.h"
#include "base/engine_config.h"
#include "input/input.h"
#include "render/backends/recording/recording_backend.h"
#include "script_test_support.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"

namespace brio::testing {
namespace {

constexpr const char* kScriptPrelude = R"lua(
notes = {}
function note(value) notes[#notes + 1] = tostring(value) end
function boot() end
function init() end
function update(dt) end
function render() end
)lua";

// Each test's product name is its own, so the single-instance lock of one never stops another.
std::string ProductName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

}  // namespace

ScriptGameTest::ScriptGameTest() : xdg_("XDG_DATA_HOME", user.path()), cwd_(game.path()) {
  SetPlatform(&platform);
  GetEngineConfig() = EngineConfig{};
  GetStartupFacts() = StartupFacts{};
  GetEngine() = Engine{};
  GetEngine().SetRenderBackendFactory([] { return std::make_unique<RecordingBackend>(); });
  InitInput();
}

ScriptGameTest::~ScriptGameTest() {
  if (started_) GetEngine().ShutdownEngine();
  SetPlatform(nullptr);
}

void ScriptGameTest::Start(const std::string& script, const std::string& config) {
  StartWithInitScript(kScriptPrelude + script, config);
}

void ScriptGameTest::StartWithInitScript(const std::string& init_lua, const std::string& config) {
  std::string name = ProductName();
  game.WriteFile("data/init.lua", init_lua);
  // Sound stays off unless a test asks for it: the sound thread's own log lines would otherwise
  // arrive at any time, in the middle of what a test counts.
  std::string audio = config.find("disable_audio") == std::string::npos ? "disable_audio = true\n" : "";
  game.WriteFile("config.cfg", "product_name = \"" + name + "\" create_log = true\n" + audio + config);
  started_ = true;
  ASSERT_TRUE(GetEngine().BrioInit());
  ASSERT_TRUE(GetEngine().TakeWaitingEvents());
  GetEngine().RunFrame();
}

bool ScriptGameTest::Frame(uint32_t step_ms) {
  platform.AdvanceClock(step_ms);
  if (!GetEngine().TakeWaitingEvents()) return false;
  GetEngine().RunFrame();
  return true;
}

void ScriptGameTest::Shutdown() {
  if (started_) GetEngine().ShutdownEngine();
  started_ = false;
}

std::string ScriptGameTest::TakeNotes() {
  std::string notes = EvalLua("table.concat(notes, ' ')");
  RunLua("notes = {}");
  return notes;
}

std::string ScriptGameTest::LogFileText() const {
  return ReadFile(user / ("Fennel Games/" + ProductName() + "/log.txt"));
}

std::string ScriptGameTest::WorkingRoot() const {
  return GetStorage().GetWorkingDirectoryContainer()->GetRootPath();
}

}  // namespace brio::testing
