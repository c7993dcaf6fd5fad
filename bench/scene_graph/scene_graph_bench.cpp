// Frame times of the scene graph: N entities (1000, 10000, 50000), each with one drawing
// component and an OnUpdate script method that moves it, run through Scene:Update and
// Scene:Render on the recording back end (no GPU), against an immediate-mode loop of the same
// quads drawn straight through the renderer; then 10000 animated bitmaps playing a looping
// four-frame animation and 1000 water grids of 8 × 4 cells. Prints medians and the cost per entity.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/animated_bitmap_component.h"
#include "scene/animated_grid_component.h"
#include "scene/component.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/scene.h"
#include "script/script_api.h"
#include "script/script_class.h"
#include "script/script_state.h"
#include "storage/storage.h"

namespace brio {
namespace {

using Clock = std::chrono::steady_clock;

// The bench's own drawing component: one 32 × 32 sprite at the component's absolute place (the
// engine's bitmap component comes with the components).
class BenchBitmap : public BaseComponent {
 public:
  static const ScriptClassInfo kScriptClass;
  void Render() override {
    GetRenderer().DrawImage(&SpriteTexture(), nullptr,
                            {.x = abs_x,
                             .y = abs_y,
                             .width = 32,
                             .height = 32,
                             .angle = abs_angle,
                             .alpha = abs_alpha,
                             .scale_x = abs_scale_x,
                             .scale_y = abs_scale_y});
  }
  static const Texture& SpriteTexture() {
    static const Texture texture = [] {
      Texture t;
      t.handle = 1;
      t.width = t.height = 32;
      t.loaded = true;
      return t;
    }();
    return texture;
  }
};

const ScriptClassInfo BenchBitmap::kScriptClass{"BenchBitmap", &BaseComponent::kScriptClass};

// Builds `scene` with n moving entities, each with the component make() returns.
const char* kBuildScene = R"(
  local n, make = ...
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  local function move(self, dt)
    local x, y = self:XY()
    x, y = x + self.vx * dt, y + self.vy * dt
    if x < 0 or x > 1024 then self.vx = -self.vx end
    if y < 0 or y > 768 then self.vy = -self.vy end
    self:SetXY(x, y)
  end
  for i = 1, n do
    local e = NewCppEntity()
    e:SetXY(math.random(0, 1024), math.random(0, 768))
    e.vx, e.vy = math.random(-200, 200), math.random(-200, 200)
    e.OnUpdate = move
    e:CppDeserializeEnd()
    e:AttachComponent(make())
    layer:AttachEntity(e)
  end
)";

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void CallSceneMethod(lua_State* L, const char* method, double dt) {
  lua_getglobal(L, "scene");
  lua_getfield(L, -1, method);
  lua_pushvalue(L, -2);
  lua_pushnumber(L, dt);
  if (lua_pcall(L, 2, 0, 0) != 0) {
    std::fprintf(stderr, "%s failed: %s\n", method, lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

struct FrameTimes {
  double update, render;
};

// The component makers of the runs.
const char* kBenchBitmap = "return NewCppBenchBitmap";
const char* kAnimatedBitmap = R"(return function()
  local c = NewCppAnimatedBitmapComponent()
  c:CppDeserialize({dataFile = 'walk.txt'})
  c:play_animation('walk', true)
  return c
end)";
const char* kWaterGrid = R"(return function()
  local c = NewCppAnimatedGridComponent()
  c:CppDeserialize({bitmap = 'flag', rows = 8, columns = 4, fx = 'water'})
  return c
end)";

FrameTimes RunSceneGraph(int entities, int frames, const char* maker, RecordingBackend& backend) {
  CreateScriptState();
  lua_State* L = GetScriptState();
  static const ScriptClassRegistration classes[] = {ClassRegistration<Scene>,
                                                    ClassRegistration<Layer>,
                                                    ClassRegistration<Entity>,
                                                    ClassRegistration<BenchBitmap>,
                                                    ClassRegistration<AnimatedBitmapComponent>,
                                                    ClassRegistration<AnimatedGridComponent>};
  RegisterScriptApi(L, ScriptApi{classes, {}, {}});
  luaL_loadstring(L, kBuildScene);
  lua_pushinteger(L, entities);
  luaL_loadstring(L, maker);
  lua_call(L, 0, 1);
  if (lua_pcall(L, 2, 0, 0) != 0) std::fprintf(stderr, "scene failed: %s\n", lua_tostring(L, -1));
  std::vector<double> updates, renders;
  for (int frame = 0; frame < frames; ++frame) {
    Clock::time_point start = Clock::now();
    CallSceneMethod(L, "Update", 1.0 / 60);
    updates.push_back(MillisecondsSince(start));
    start = Clock::now();
    CallSceneMethod(L, "Render", 0);
    GetRenderer().Flush(kFlushAllLayers);
    renders.push_back(MillisecondsSince(start));
    backend.ClearRecord();
  }
  CloseScriptState();
  return {Median(updates), Median(renders)};
}

// The same quads moved in C++ and drawn straight through the renderer: the floor under the
// scene graph's cost.
double RunImmediate(int entities, int frames, RecordingBackend& backend) {
  std::vector<float> x(entities), y(entities);
  for (int i = 0; i < entities; ++i) {
    x[i] = float(i % 1024);
    y[i] = float(i % 768);
  }
  std::vector<double> times;
  for (int frame = 0; frame < frames; ++frame) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < entities; ++i) {
      x[i] += 1;
      GetRenderer().DrawImage(&BenchBitmap::SpriteTexture(), nullptr,
                              {.x = x[i], .y = y[i], .width = 32, .height = 32});
    }
    GetRenderer().Flush(kFlushAllLayers);
    times.push_back(MillisecondsSince(start));
    backend.ClearRecord();
  }
  return Median(times);
}

// A 32 × 32 uncompressed true-colour TGA of one colour.
void WriteTga(const std::filesystem::path& path, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t header[18] = {0, 0, 2};
  header[12] = header[14] = 32;
  header[16] = 32;    // bits per pixel
  header[17] = 0x28;  // top-down, 8 alpha bits
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int i = 0; i < 32 * 32; ++i) {
    const uint8_t pixel[4] = {blue, green, red, 255};
    out.write(reinterpret_cast<const char*>(pixel), sizeof pixel);
  }
}

// The images and the animation file of the component runs, in a fresh directory that the
// storage serves.
std::filesystem::path MakeBenchData() {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brio-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "walk");
  for (int i = 0; i < 4; ++i)
    WriteTga(dir / ("walk/f" + std::to_string(i) + ".tga"), uint8_t(60 * i), 128, 200);
  WriteTga(dir / "flag.tga", 200, 40, 40);
  std::ofstream(dir / "walk.txt") << "_animations = [ { name = \"walk\" set = \"walk\" fps = 12 ping = false "
                                     "frames = \"f0, f1, f2, f3\" } ]\n";
  return dir;
}

void PrintRow(const char* what, int entities, const FrameTimes& times, double immediate) {
  double frame = times.update + times.render;
  std::printf("%-16s %9d %12.3f %12.3f %12.3f %14.3f", what, entities, times.update, times.render, frame,
              frame * 1000 / entities);
  if (immediate >= 0) std::printf(" %14.3f", immediate);
  std::printf("\n");
}

}  // namespace
}  // namespace brio

int main() {
  using namespace brio;
  auto recording = std::make_unique<RecordingBackend>();
  RecordingBackend& backend = *recording;
  CreateRenderer(std::move(recording));
  GetRenderer().SetBackBufferSize(1024, 768);
  GetRenderer().InitRenderer();
  GetRenderer().CreateBatchBuffers();
  std::filesystem::path data = MakeBenchData();
  InitStorage();
  GetStorage().AddDirectoryStorage(data.string());
  CreateTextureManager();
  std::printf("%-16s %9s %12s %12s %12s %14s %14s\n", "component", "entities", "update ms", "render ms",
              "frame ms", "us per entity", "immediate ms");
  for (int entities : {1000, 10000, 50000}) {
    int frames = entities >= 50000 ? 15 : entities >= 10000 ? 40 : 200;
    FrameTimes scene = RunSceneGraph(entities, frames, kBenchBitmap, backend);
    PrintRow("sprite", entities, scene, RunImmediate(entities, frames, backend));
  }
  PrintRow("animated bitmap", 10000, RunSceneGraph(10000, 40, kAnimatedBitmap, backend), -1);
  PrintRow("water grid", 1000, RunSceneGraph(1000, 100, kWaterGrid, backend), -1);
  DestroyTextureManager();
  ShutdownStorage();
  std::filesystem::remove_all(data);
  DestroyRenderer();
  return 0;
}
