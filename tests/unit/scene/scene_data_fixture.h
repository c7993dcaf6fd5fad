// SceneDataTest: the scene fixture with storage over a temporary data directory, images made by
// ImageMagick in it, and the recorded draws as rectangles.
#pragma once

#include <string>
#include <vector>

#include "scene_fixture.h"

namespace brio::testing {

// The axis-aligned extent of one recorded draw, in back-buffer units.
struct DrawnRect {
  float left, top, right, bottom;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
};

class SceneDataTest : public SceneTest {
 protected:
  SceneDataTest();
  ~SceneDataTest() override;

  // data/<relative> made by `convert <arguments> data/<relative>`.
  void MakeImage(const std::string& relative, const std::string& arguments) const;
  std::vector<DrawnRect> DrawnRects() const;

  TempDir temp;
};

}  // namespace brio::testing
