// Scenes dropped by a script are freed by the collector without the script's help: a game that
// makes a new scene every frame keeps its resident memory flat over 1,000 switches.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_support.h"

namespace brio {
namespace {

// Every frame drops the scene and makes a new one: a layer, its root and 20 entities with a
// rectangle and a hit area each. Nothing calls collectgarbage.
constexpr const char* kChurningGame = R"lua(
local scene
local function make_scene()
  local s, layer = NewCppScene(), NewCppLayer()
  s:AttachLayer(layer)
  layer:SetRootEntity(NewCppEntity())
  for i = 1, 20 do
    local e, face = NewCppEntity(), NewCppRectangleComponent()
    layer:AttachEntity(e)
    e:AttachComponent(face)
    face:CppDeserialize({w = 10, h = 10})
    e:AttachComponent(NewCppBoxAreaComponent())
    e:SetXY(i, i)
  end
  return s
end
function boot() end
function init() scene = make_scene() end
function update(dt) scene = make_scene() scene:Update(dt) end
function render() scene:Render() end
)lua";

// Runs brio-headless in `game` for `frames` frames; its peak resident memory in kilobytes, or -1
// when it did not end normally.
long PeakResidentKilobytes(const testing::TempDir& game, const testing::TempDir& user, int frames) {
  std::string frames_option = "--frames=" + std::to_string(frames);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(game.path().c_str()) != 0) _exit(127);
    setenv("XDG_DATA_HOME", user.path().c_str(), 1);
    // Under AddressSanitizer freed memory is held back for a while; the engine's own memory is
    // what is measured here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan ? asan : "") + ":quarantine_size_mb=0:detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execl(BRIO_HEADLESS, BRIO_HEADLESS, frames_option.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

TEST(DroppedSceneMemory, StaysFlatOverAThousandSceneSwitches) {
  testing::TempDir game, user;
  game.WriteFile("config.cfg", "product_name = \"scene churn\"\ndisable_audio = true\n");
  game.WriteFile("data/init.lua", kChurningGame);
  long after_100 = PeakResidentKilobytes(game, user, 100);
  long after_1000 = PeakResidentKilobytes(game, user, 1000);
  ASSERT_GT(after_100, 0);
  ASSERT_GT(after_1000, 0);
  std::printf("peak resident memory: %ld KB after 100 scene switches, %ld KB after 1000\n", after_100,
              after_1000);
  // Left to its own pace the collector let this grow by about 240 MB under AddressSanitizer
  // (1.4 GB in a release build with 100 entities a scene).
  EXPECT_LT(after_1000 - after_100, 32 * 1024);
}

}  // namespace
}  // namespace brio
