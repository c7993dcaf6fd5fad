// ComponentTest set-up: storage over the temporary data directory, the drawing components'
// classes, and a scene "scene" with a layer "layer" and an entity "e" at the origin.
#include "component_fixture.h"

#include <filesystem>

#include "render/renderer.h"
#include "scene/animated_bitmap_component.h"
#include "scene/animated_grid_component.h"
#include "scene/bitmap_component.h"
#include "script/script_class.h"
#include "storage/storage.h"

namespace brio::testing {

ComponentTest::ComponentTest() {
  std::filesystem::create_directories(temp / "data");
  InitStorage();
  GetStorage().AddDirectoryStorage(temp / "data");
  RegisterClass<AnimatedBitmapComponent>(L());
  RegisterClass<BitmapComponent>(L());
  RegisterClass<AnimatedGridComponent>(L());
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "layer")
    e = new_entity(layer, "e")
  )");
}

ComponentTest::~ComponentTest() { ShutdownStorage(); }

void ComponentTest::MakeImage(const std::string& relative, const std::string& arguments) const {
  temp.MakeImage("data/" + relative, arguments);
}

void ComponentTest::WriteDataFile(const std::string& relative, const std::string& text) const {
  temp.WriteFile("data/" + relative, text);
}

void ComponentTest::RenderScene() {
  backend->ClearRecord();
  RunLua("scene:Render()");
  GetRenderer().Flush(kFlushAllLayers);
}

std::vector<Vertex> ComponentTest::LogicalVertices(size_t index) const {
  return brio::LogicalVertices(backend->draws.at(index), 800, 600);
}

}  // namespace brio::testing
