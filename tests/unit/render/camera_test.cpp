// The camera: the projection maps the logical screen at depth 200 exactly onto the viewport, a
// positive z enlarges about the centre, and OpenGL render targets flip the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "render/camera.h"
#include "render_fixture.h"

namespace brio::testing {
namespace {

struct Projected {
  float x, y, depth;
};

// A logical point through vertex preparation and the row-vector projection, to device coordinates.
Projected Project(const CameraView& view, float x, float y, float z = 0) {
  float px = x + view.offset_x, py = y + view.offset_y, pz = 200.0f - z;
  const Matrix4& m = view.projection;
  float cx = px * m[0] + py * m[4] + pz * m[8] + m[12];
  float cy = px * m[1] + py * m[5] + pz * m[9] + m[13];
  float cz = px * m[2] + py * m[6] + pz * m[10] + m[14];
  float cw = px * m[3] + py * m[7] + pz * m[11] + m[15];
  return {cx / cw, cy / cw, cz / cw};
}

TEST(CameraTest, TheLogicalScreenCoversTheViewportExactly) {
  CameraView view = BuildCamera(800, 600, 1, 1, 0, 0, CameraTarget::kBackBuffer);
  EXPECT_FLOAT_EQ(view.offset_x, -400);
  EXPECT_FLOAT_EQ(view.offset_y, -300);
  Projected top_left = Project(view, 0, 0), bottom_right = Project(view, 800, 600),
            centre = Project(view, 400, 300);
  EXPECT_NEAR(top_left.x, -1, 1e-5);
  EXPECT_NEAR(top_left.y, 1, 1e-5);  // y grows downward on screen
  EXPECT_NEAR(bottom_right.x, 1, 1e-5);
  EXPECT_NEAR(bottom_right.y, -1, 1e-5);
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_GT(top_left.depth, 0);
  EXPECT_LT(top_left.depth, 1);
}

// Clip coordinates at the viewport's corners, computed as a vertex shader does: a vertex of the
// screen's edge must not fall outside the clip volume by a rounding error.
TEST(CameraTest, TheViewportEdgesStayInsideTheClipVolume) {
  const std::pair<float, float> sizes[] = {{1024, 768},  {1280, 720}, {800, 600},
                                           {1920, 1080}, {1023, 767}, {333, 77}};
  for (CameraTarget target : {CameraTarget::kBackBuffer, CameraTarget::kRenderTargetRowsBottomUp}) {
    for (const auto& [width, height] : sizes) {
      CameraView view = BuildCamera(width, height, 1, 1, 0, 0, target);
      const Matrix4& m = view.projection;
      for (float x : {0.0f, width})
        for (float y : {0.0f, height}) {
          float px = x + view.offset_x, py = y + view.offset_y;
          float cx = px * m[0], cy = py * m[5], cw = 200.0f * m[11];
          EXPECT_LE(std::fabs(cx), cw) << width << " x " << height << " at x " << x;
          EXPECT_LE(std::fabs(cy), cw) << width << " x " << height << " at y " << y;
          EXPECT_NEAR(std::fabs(cx), cw, cw * 1e-6);  // and still on the boundary
          EXPECT_NEAR(std::fabs(cy), cw, cw * 1e-6);
        }
    }
  }
}

TEST(CameraTest, APositiveZEnlargesAboutTheCentre) {
  CameraView view = BuildCamera(800, 600, 1, 1, 0, 0, CameraTarget::kBackBuffer);
  EXPECT_LT(Project(view, 0, 0, 100).x, -1.9f);  // at half the distance, twice as far out
}

TEST(CameraTest, MatrixElementsFollowTheOffCenterFormula) {
  Matrix4 m = PerspectiveOffCenter(-2, 2, 1.5f, -1.5f, 1, 100000);
  EXPECT_FLOAT_EQ(m[0], 0.5f);
  EXPECT_FLOAT_EQ(m[5], 2.0f / -3.0f);
  EXPECT_FLOAT_EQ(m[10], 100000.0f / 99999.0f);
  EXPECT_FLOAT_EQ(m[11], 1);
  EXPECT_FLOAT_EQ(m[14], 100000.0f / -99999.0f);
  EXPECT_FLOAT_EQ(m[15], 0);
}

TEST(CameraTest, RenderTargetsIgnoreZoomAndOpenGLTargetsFlipRows) {
  CameraView zoomed = BuildCamera(256, 256, 2, 2, 0, 0, CameraTarget::kRenderTarget);
  EXPECT_FLOAT_EQ(zoomed.offset_x, -128);
  CameraView flipped = BuildCamera(256, 256, 1, 1, 0, 0, CameraTarget::kRenderTargetRowsBottomUp);
  EXPECT_NEAR(Project(flipped, 0, 0).y, -1, 1e-5);
}

class SetupCameraTest : public RenderFixture {};

TEST_F(SetupCameraTest, OnlyOpenGLRenderTargetsAreFlipped) {
  const std::pair<BackendKind, float> cases[] = {{BackendKind::kOpenGL, 1}, {BackendKind::kDirect3D, -1}};
  for (const auto& [kind, sign] : cases) {
    MakeRenderer(kind);
    renderer().SetupCamera(256, 256, 1, 1, 0, 0, true);
    EXPECT_GT(backend->projection[5] * sign, 0);
  }
}

}  // namespace
}  // namespace brio::testing
