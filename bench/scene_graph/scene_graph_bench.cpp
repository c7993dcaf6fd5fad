// Costs of the scene graph on the recording back end (no GPU): per entity and per pass of a frame
// at 1,000 / 10,000 / 100,000 bitmap entities, beside the same sprites drawn immediately; what an
// entity costs in memory and to create and destroy; animated bitmaps and water grids; an image
// drawn by name every frame and collected after it.
#include <malloc.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/animated_bitmap_component.h"
#include "scene/animated_grid_component.h"
#include "scene/bitmap_component.h"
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

// Builds the global `scene`: one layer with a root and n entities under it, each with the
// component make() returns, at random places; `entities` lists them, `move` places every entity
// one step further with SetXY, as a game's update does.
const char* kBuildScene = R"(
  local n, make = ...
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  entities = {}
  for i = 1, n do
    local e = NewCppEntity()
    e:AttachComponent(make())
    e:SetXY(math.random(0, 1000), math.random(0, 740))
    layer:AttachEntity(e)
    entities[i] = {entity = e, x = e:X(), y = e:Y(), vx = math.random(-3, 3), vy = math.random(-3, 3)}
  end
  function move()
    for i = 1, #entities do
      local b = entities[i]
      local x, y = b.x + b.vx, b.y + b.vy
      if x < 0 or x > 1000 then b.vx = -b.vx end
      if y < 0 or y > 740 then b.vy = -b.vy end
      b.x, b.y = x, y
      b.entity:SetXY(x, y)
    end
  end
)";

// The component makers of the runs.
const char* kBitmap = R"(return function()
  local c = NewCppBitmapComponent()
  c:SetBitmap('bunny')
  return c
end)";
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median milliseconds of `frames` runs of `work`.
double TimeMedian(int frames, const std::function<void()>& work) {
  std::vector<double> times;
  for (int frame = 0; frame < frames; ++frame) {
    Clock::time_point start = Clock::now();
    work();
    times.push_back(MillisecondsSince(start));
  }
  return Median(times);
}

void RunLua(lua_State* L, const char* code) {
  if (luaL_dostring(L, code) != 0) {
    std::fprintf(stderr, "script failed: %s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
  }
}

void StartScriptState() {
  CreateScriptState();
  static const ScriptClassRegistration classes[] = {ClassRegistration<Scene>,
                                                    ClassRegistration<Layer>,
                                                    ClassRegistration<Entity>,
                                                    ClassRegistration<BitmapComponent>,
                                                    ClassRegistration<AnimatedBitmapComponent>,
                                                    ClassRegistration<AnimatedGridComponent>};
  RegisterScriptApi(GetScriptState(), ScriptApi{classes, {}, {}});
}

// Builds the scene of `entities` entities made by `maker` and returns it.
Scene* BuildScene(int entities, const char* maker) {
  lua_State* L = GetScriptState();
  luaL_loadstring(L, kBuildScene);
  lua_pushinteger(L, entities);
  luaL_loadstring(L, maker);
  lua_call(L, 0, 1);
  if (lua_pcall(L, 2, 0, 0) != 0) std::fprintf(stderr, "scene failed: %s\n", lua_tostring(L, -1));
  lua_getglobal(L, "scene");
  auto* scene = static_cast<Scene*>(LiveObjectAt(L, -1, Scene::kScriptClass));
  lua_pop(L, 1);
  return scene;
}

void RenderScene(Scene& scene, RecordingBackend& backend) {
  scene.Render();
  GetRenderer().Flush(kFlushAllLayers);
  backend.ClearRecord();
}

// Every entity of the scene's one layer and every component of them.
template <typename Visit>
void ForEachObject(Scene& scene, Visit visit) {
  for (Entity* entity : scene.layers()[0]->render_list()) {
    visit(*entity);
    for (BaseComponent* component : entity->components()) visit(*component);
  }
}

struct PassCost {
  const char* name;
  double milliseconds;
};

// The frame of a game that moves every entity from its update, pass by pass: the script's moves,
// the passes Scene:Update runs (each alone over the whole scene), the whole Scene:Update, and
// Scene:Render.
std::vector<PassCost> MeasurePasses(Scene& scene, int frames, RecordingBackend& backend) {
  lua_State* L = GetScriptState();
  Layer& layer = *scene.layers()[0];
  Entity& root = *layer.root();
  const float dt = 1.0f / 60;
  std::vector<PassCost> costs;
  auto measure = [&](const char* name, const std::function<void()>& work) {
    costs.push_back({name, TimeMedian(frames, work)});
  };
  measure("script SetXY", [&] { RunLua(L, "move()"); });
  measure("interpolations", [&] { ForEachObject(scene, [&](GameClass& o) { o.UpdateInterpolations(dt); }); });
  measure("timers", [&] { ForEachObject(scene, [&](GameClass& o) { o.UpdateTimers(dt); }); });
  measure("scheduled calls",
          [&] { ForEachObject(scene, [&](GameClass& o) { o.UpdateScheduledCalls(dt); }); });
  measure("update tree", [&] { root.UpdateTree(dt); });
  measure("prune", [&] { root.PruneDeadEntities(); });
  measure("abs transforms", [&] { layer.ComputeTransforms(); });
  measure("sort", [&] { layer.SortRenderList(); });
  measure("Scene:Update", [&] { scene.Update(dt); });
  measure("Scene:Render", [&] { RenderScene(scene, backend); });
  return costs;
}

// The same sprites, moved in C++ and drawn straight through the renderer: the floor under the
// scene graph's drawing.
double MeasureImmediate(int entities, int frames, RecordingBackend& backend) {
  const Image* image = GetTextureManager().FindImageInUse("bunny");
  std::vector<float> x(entities), y(entities);
  for (int i = 0; i < entities; ++i) {
    x[i] = float(i % 1000);
    y[i] = float(i % 740);
  }
  return TimeMedian(frames, [&] {
    for (int i = 0; i < entities; ++i) {
      x[i] += 1;
      ImageQuad quad{.x = x[i], .y = y[i], .width = 26, .height = 37};
      SetImageCoordinates(quad, *image);
      GetRenderer().DrawImage(image->texture, nullptr, quad);
    }
    GetRenderer().Flush(kFlushAllLayers);
    backend.ClearRecord();
  });
}

void PrintPassTable(const std::vector<int>& sizes, const std::vector<std::vector<PassCost>>& runs,
                    const std::vector<double>& immediate) {
  std::printf("Bitmap entities under one root, moved with SetXY: median ms per frame (ns per entity)\n");
  std::printf("%-16s", "pass");
  for (int n : sizes) std::printf(" %22d", n);
  std::printf("\n");
  for (size_t pass = 0; pass < runs[0].size(); ++pass) {
    std::printf("%-16s", runs[0][pass].name);
    for (size_t i = 0; i < sizes.size(); ++i) {
      double ms = runs[i][pass].milliseconds;
      std::printf(" %12.3f (%7.1f)", ms, ms * 1e6 / sizes[i]);
    }
    std::printf("\n");
  }
  std::printf("%-16s", "immediate draw");
  for (size_t i = 0; i < sizes.size(); ++i)
    std::printf(" %12.3f (%7.1f)", immediate[i], immediate[i] * 1e6 / sizes[i]);
  std::printf("\n\n");
}

// Bytes of the C++ heap and the script heap together.
double HeapBytes() {
  lua_State* L = GetScriptState();
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  double script = lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0);
  return double(mallinfo2().uordblks) + script;
}

struct EntityCost {
  double bytes, microseconds;
};

// Memory of one attached bitmap entity, and the time to create, attach, kill and prune one
// (`count` of them, created and destroyed in one frame each, `rounds` times).
EntityCost MeasureEntityCost(int count, int rounds, Scene& scene) {
  lua_State* L = GetScriptState();
  RunLua(L, R"(
    layer = scene:Layers()[1]
    function create(n)
      spawned = {}
      for i = 1, n do
        local e = NewCppEntity()
        local c = NewCppBitmapComponent()
        c:SetBitmap('bunny')
        e:AttachComponent(c)
        layer:AttachEntity(e)
        spawned[i] = e
      end
    end
    function destroy()
      for i = 1, #spawned do spawned[i]:Kill() end
      spawned = nil
    end
  )");
  double before = HeapBytes();
  lua_getglobal(L, "create");
  lua_pushinteger(L, count);
  lua_call(L, 1, 0);
  double bytes = (HeapBytes() - before) / count;
  RunLua(L, "destroy()");
  scene.Update(0);
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    lua_getglobal(L, "create");
    lua_pushinteger(L, count);
    lua_call(L, 1, 0);
    RunLua(L, "destroy()");
    scene.Update(0);
    lua_gc(L, LUA_GCSTEP, 0);
    times.push_back(MillisecondsSince(start));
  }
  lua_gc(L, LUA_GCCOLLECT, 0);
  return {bytes, Median(times) * 1000 / count};
}

// Frame times of scenes whose entities animate by themselves.
void MeasureAnimations(RecordingBackend& backend) {
  struct Row {
    const char* what;
    int entities, frames;
    const char* maker;
  };
  std::printf("%-16s %9s %12s %12s %14s\n", "component", "entities", "update ms", "render ms",
              "us per entity");
  for (const Row& row :
       {Row{"animated bitmap", 10000, 40, kAnimatedBitmap}, Row{"water grid", 1000, 100, kWaterGrid}}) {
    StartScriptState();
    Scene& scene = *BuildScene(row.entities, row.maker);
    double update = TimeMedian(row.frames, [&] { scene.Update(1.0f / 60); });
    double render = TimeMedian(row.frames, [&] { RenderScene(scene, backend); });
    std::printf("%-16s %9d %12.3f %12.3f %14.3f\n", row.what, row.entities, update, render,
                (update + render) * 1000 / row.entities);
    CloseScriptState();
  }
}

// An image drawn by name every frame without a handle, as a first game does: the collection after
// each frame frees its texture, the next frame asks for it again.
void MeasureImageByName() {
  const Image* image = nullptr;
  auto frame = [&image] {
    image = GetTextureManager().FindImageInUse("photo.png");
    GetTextureManager().GarbageCollect();
  };
  Clock::time_point start = Clock::now();
  frame();
  double first = MillisecondsSince(start);
  double later = TimeMedian(50, frame);
  std::printf(
      "A 512 x 512 PNG drawn by name, collected after every frame: first frame %.3f ms (read and\n"
      "decoded), later frames %.3f ms (from the kept pixels)%s\n\n",
      first, later, image ? "" : " NOT FOUND");
}

// A chain of `depth` entities, each the child of the one before, with a bitmap at the bottom:
// built in C++ (without script tables), then updated, drawn and deleted by the scene.
void MeasureDeepChain(int depth, RecordingBackend& backend) {
  Clock::time_point start = Clock::now();
  auto scene = std::make_unique<Scene>();
  auto* layer = new Layer();
  scene->AttachLayer(layer);
  auto* root = new Entity();
  layer->AttachEntity(root);
  layer->SetRoot(root);
  Entity* last = root;
  for (int i = 0; i < depth; ++i) {
    auto* entity = new Entity();
    layer->AttachEntity(entity);
    entity->SetParent(last);
    entity->x.Set(0.001f);
    last = entity;
  }
  auto* bitmap = new BitmapComponent();
  bitmap->SetBitmap("bunny");
  last->AttachComponent(bitmap);
  double build = MillisecondsSince(start);
  double update = TimeMedian(3, [&] { scene->Update(1.0f / 60); });
  double render = TimeMedian(3, [&] { RenderScene(*scene, backend); });
  start = Clock::now();
  root->children()[0]->Kill();
  scene->Update(0);
  double prune = MillisecondsSince(start);
  start = Clock::now();
  scene.reset();
  std::printf(
      "A chain %d entities deep: built in %.0f ms; Scene:Update %.1f ms, Scene:Render %.1f ms, "
      "killed and pruned in %.0f ms, scene deleted in %.1f ms\n\n",
      depth, build, update, render, prune, MillisecondsSince(start));
}

// A w × h PNG of a colour gradient (compresses like a picture, not like a flat colour).
void WritePng(const std::filesystem::path& path, int w, int h) {
  std::vector<uint8_t> pixels(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 255;
    }
  }
  stbi_write_png(path.string().c_str(), w, h, 4, pixels.data(), w * 4);
}

// A w × h uncompressed true-colour TGA of one colour.
void WriteTga(const std::filesystem::path& path, int w, int h, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t header[18] = {0, 0, 2};
  header[12] = uint8_t(w);
  header[14] = uint8_t(h);
  header[16] = 32;    // bits per pixel
  header[17] = 0x28;  // top-down, 8 alpha bits
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int i = 0; i < w * h; ++i) {
    const uint8_t pixel[4] = {blue, green, red, 255};
    out.write(reinterpret_cast<const char*>(pixel), sizeof pixel);
  }
}

// The images and the animation file of the runs, in a fresh directory that the storage serves.
std::filesystem::path MakeBenchData() {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brio-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "walk");
  for (int i = 0; i < 4; ++i)
    WriteTga(dir / ("walk/f" + std::to_string(i) + ".tga"), 32, 32, uint8_t(60 * i), 128, 200);
  WriteTga(dir / "flag.tga", 32, 32, 200, 40, 40);
  WriteTga(dir / "bunny.tga", 26, 37, 240, 240, 240);
  WritePng(dir / "photo.png", 512, 512);
  std::ofstream(dir / "walk.txt") << "_animations = [ { name = \"walk\" set = \"walk\" fps = 12 ping = false "
                                     "frames = \"f0, f1, f2, f3\" } ]\n";
  return dir;
}

// The scene sizes of the pass table: SCENE_GRAPH_SIZES ("100000", "1000 10000") when set.
std::vector<int> SizesToRun() {
  const char* setting = std::getenv("SCENE_GRAPH_SIZES");
  if (!setting) return {1000, 10000, 100000};
  std::vector<int> sizes;
  std::istringstream words(setting);
  for (int n; words >> n;) sizes.push_back(n);
  return sizes;
}

void CloseAll(const std::filesystem::path& data) {
  DestroyTextureManager();
  ShutdownStorage();
  std::filesystem::remove_all(data);
  DestroyRenderer();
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
  GetTextureManager().CacheImage("bunny");

  const std::vector<int> sizes = SizesToRun();
  const char* frames_setting = std::getenv("SCENE_GRAPH_FRAMES");
  std::vector<std::vector<PassCost>> runs;
  std::vector<double> immediate;
  EntityCost cost{};
  for (int entities : sizes) {
    int frames = entities >= 100000 ? 11 : entities >= 10000 ? 41 : 201;
    if (frames_setting) frames = std::max(1, std::atoi(frames_setting));
    StartScriptState();
    Scene& scene = *BuildScene(entities, kBitmap);
    runs.push_back(MeasurePasses(scene, frames, backend));
    immediate.push_back(MeasureImmediate(entities, frames, backend));
    if (entities == 10000) cost = MeasureEntityCost(entities, 5, scene);
    CloseScriptState();
  }
  PrintPassTable(sizes, runs, immediate);
  if (std::getenv("SCENE_GRAPH_PASSES_ONLY")) {
    CloseAll(data);
    return 0;
  }
  MeasureImageByName();
  MeasureDeepChain(1000000, backend);
  if (cost.bytes > 0) {  // measured in the scene of 10,000
    std::printf(
        "Entity with one bitmap component: %.0f bytes each (C++ and script heap); create, attach,\n"
        "kill and prune: %.2f us each (10000 in one frame, median of 5 frames)\n\n",
        cost.bytes, cost.microseconds);
  }
  MeasureAnimations(backend);
  CloseAll(data);
  return 0;
}
