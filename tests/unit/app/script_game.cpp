// The game-folder fixture of the script function tests.
#include "script_game.h"

#include "app/input.h"
#include "base/engine_config.h"
#include "script_test_support.h"

namespace brio::testing {

ScriptGameTest::ScriptGameTest() : xdg_("XDG_DATA_HOME", user.path()), cwd_(game.path()) {
  SetPlatform(&platform);
  GetEngineConfig() = EngineConfig{};
  GetStartupFacts() = StartupFacts{};
  InitInput();
}

ScriptGameTest::~ScriptGameTest() { SetPlatform(nullptr); }

bool ScriptGameTest::Start(const std::string& init_body, const std::string& extra_config) {
  game.WriteFile("data/init.lua", "function boot() end\nfunction init()\n" + init_body +
                                      "\nend\nfunction update(dt) end\nfunction render() end\n");
  // Each test's product name is its own, so the single-instance lock of one never stops another.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  game.WriteFile("config.cfg", "product_name = \"" + name +
                                   "\" create_log = true writable_directory = \"saves\"\n" + extra_config);
  return engine.BrioInit();
}

std::string Eval(const std::string& expression) { return EvalLua(expression); }

std::string LuaLiteral(const std::string& bytes) {
  std::string literal = "\"";
  for (unsigned char c : bytes) literal += "\\" + std::to_string(c);
  return literal + "\"";
}

}  // namespace brio::testing
