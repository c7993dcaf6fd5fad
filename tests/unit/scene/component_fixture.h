// ComponentTest: the scene fixture with storage over a temporary data directory, the drawing
// component classes registered, real images made by ImageMagick and one scene with a layer.
#pragma once

#include <string>
#include <vector>

#include "scene_fixture.h"

namespace brio::testing {

class ComponentTest : public SceneTest {
 protected:
  ComponentTest();
  ~ComponentTest() override;

  // data/<relative> made by `convert <arguments> data/<relative>`.
  void MakeImage(const std::string& relative, const std::string& arguments) const;
  void WriteDataFile(const std::string& relative, const std::string& text) const;
  // scene:Render() with the batch flushed, so that every draw is recorded.
  void RenderScene();
  // The vertices of recorded draw `index` moved back from camera space to logical pixels.
  std::vector<Vertex> LogicalVertices(size_t index = 0) const;
  // The engine object behind the script global `name`.
  template <class T>
  T* Object(const char* name) {
    lua_getglobal(L(), name);
    auto* object = static_cast<T*>(LiveObjectAt(L(), -1, T::kScriptClass));
    lua_pop(L(), 1);
    return object;
  }

  TempDir temp;
};

}  // namespace brio::testing
