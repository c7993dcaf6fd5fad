// SceneDataTest: storage mounted over the temporary data directory, the ImageMagick helper and
// the extents of the recorded draws; the collision mask cache is emptied after every test.
#include "scene_data_fixture.h"

#include <algorithm>
#include <filesystem>

#include "scene/collision_mask.h"
#include "storage/storage.h"

namespace brio::testing {

SceneDataTest::SceneDataTest() {
  std::filesystem::create_directories(temp / "data");
  InitStorage();
  GetStorage().AddDirectoryStorage(temp / "data");
}

SceneDataTest::~SceneDataTest() {
  ReleaseAllCollisionMasks();
  ShutdownStorage();
}

void SceneDataTest::MakeImage(const std::string& relative, const std::string& arguments) const {
  temp.MakeImage("data/" + relative, arguments);
}

std::vector<DrawnRect> SceneDataTest::DrawnRects() const {
  std::vector<DrawnRect> rects;
  for (const RecordedDraw& draw : backend->draws) {
    for (size_t quad = 0; quad + 4 <= draw.vertices.size(); quad += 4) {
      DrawnRect rect{1e9f, 1e9f, -1e9f, -1e9f};
      for (size_t i = quad; i < quad + 4; ++i) {
        rect.left = std::min(rect.left, draw.vertices[i].x);
        rect.top = std::min(rect.top, draw.vertices[i].y);
        rect.right = std::max(rect.right, draw.vertices[i].x);
        rect.bottom = std::max(rect.bottom, draw.vertices[i].y);
      }
      rects.push_back(rect);
    }
  }
  return rects;
}

}  // namespace brio::testing
