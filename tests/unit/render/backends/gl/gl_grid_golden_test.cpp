// Golden image of animated grids on OpenGL: a checkerboard under water ripples and one bent
// about its bottom centre, which only the drawn pixels show as a whole.
// BRIO_UPDATE_GOLDENS=1 rewrites tests/golden/*.png from this run; look at each before committing.
#include "gl_fixture.h"
#include "scene/animated_grid_component.h"
#include "storage/storage.h"

namespace brio::testing {
namespace {

class GLGridGoldenTest : public GLRenderFixture {
 protected:
  void SetUp() override {
    GLRenderFixture::SetUp();
    temp.MakeImage("data/gfx/checker.png",
                   "-size 60x120 pattern:checkerboard -fill 'rgba(255,0,0,0.6)' -draw 'rectangle 0,0 59,19'");
    InitStorage();
    GetStorage().AddDirectoryStorage(temp / "data");
  }
  void TearDown() override {
    ShutdownStorage();
    GLRenderFixture::TearDown();
  }
};

TEST_F(GLGridGoldenTest, WaterAndBendDeformations) {
  AnimatedGridComponent water, bend;
  for (AnimatedGridComponent* grid : {&water, &bend}) {
    grid->SetRows(8);
    grid->SetColumns(4);
    grid->SetBitmap("gfx/checker.png");
  }
  water.x.Set(2);
  water.y.Set(4);
  bend.SetEffect("bend");
  bend.range = 12;
  bend.speed = 4;
  bend.bend_pivot_x = 30;
  bend.bend_pivot_y = 120;
  bend.x.Set(66);
  bend.y.Set(4);
  for (AnimatedGridComponent* grid : {&water, &bend}) {
    grid->ComputeAbsoluteTransform();
    grid->Update(0.7f);
    grid->Update(0);
  }
  BeginFrame();
  water.Render();
  bend.Render();
  ExpectMatchesGolden(ReadScreen(), "gl_grid_deformations");
}

}  // namespace
}  // namespace brio::testing
