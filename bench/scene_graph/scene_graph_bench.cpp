// Frame times of the scene graph: N entities (1000, 10000, 50000), each with one drawing
// component and an OnUpdate script method that moves it, run through Scene:Update and
// Scene:Render on the recording back end (no GPU), against an immediate-mode loop of the same
// quads drawn straight through the renderer. Prints medians and the cost per entity.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "scene/component.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/scene.h"
#include "script/script_api.h"
#include "script/script_class.h"
#include "script/script_state.h"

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
                            {.x = abs_x, .y = abs_y, .width = 32, .height = 32, .angle = abs_angle,
                             .alpha = abs_alpha, .scale_x = abs_scale_x, .scale_y = abs_scale_y});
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

const char* kBuildScene = R"(
  local n = ...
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
    e:AttachComponent(NewCppBenchBitmap())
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

FrameTimes RunSceneGraph(int entities, int frames, RecordingBackend& backend) {
  CreateScriptState();
  lua_State* L = GetScriptState();
  static const ScriptRegistration classes[] = {&RegisterClass<Scene>, &RegisterClass<Layer>,
                                               &RegisterClass<Entity>, &RegisterClass<BenchBitmap>};
  RegisterScriptApi(L, ScriptApi{classes, {}, {}});
  luaL_loadstring(L, kBuildScene);
  lua_pushinteger(L, entities);
  if (lua_pcall(L, 1, 0, 0) != 0) std::fprintf(stderr, "scene failed: %s\n", lua_tostring(L, -1));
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
  std::printf("%-9s %12s %12s %12s %14s %14s\n", "entities", "update ms", "render ms", "frame ms",
              "us per entity", "immediate ms");
  for (int entities : {1000, 10000, 50000}) {
    int frames = entities >= 50000 ? 15 : entities >= 10000 ? 40 : 200;
    FrameTimes scene = RunSceneGraph(entities, frames, backend);
    double immediate = RunImmediate(entities, frames, backend);
    double frame = scene.update + scene.render;
    std::printf("%-9d %12.3f %12.3f %12.3f %14.3f %14.3f\n", entities, scene.update, scene.render, frame,
                frame * 1000 / entities, immediate);
  }
  DestroyRenderer();
  return 0;
}
