// Render-to-texture: the scene is closed and remembered, the target's camera is loaded, the
// bound-texture cache is invalidated, and failures fall back to the back buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;

// Opens and ends a render target and reads the outcome from the recorded calls, the vertex
// positions and the renderer's flags. Beginning a target closes an open scene and swaps the camera
// for one of the target's size. Ending it, failing to begin it or starting the next frame's
// drawing leads back to the back buffer.
class RenderTargetTest : public RenderFixture {
 protected:
  Texture* MakeTarget() {
    Texture* target = GetTextureManager().CreateBlankTexture(128, 64, {.alpha = true, .render_target = true});
    // The calls made while creating the texture are dropped, so tests see what follows. The
    // texture manager keeps ownership of the target.
    backend->ClearRecord();
    return target;
  }
};

TEST_F(RenderTargetTest, APlainTextureIsNotARenderTarget) {
  // This record was not created as a render target, so beginning must throw instead of merely
  // returning false.
  Texture plain = MakeTexture(3);
  EXPECT_THROW(renderer().BeginRenderToTexture(plain, 0), ErrorException);
  EXPECT_TRUE(reports->Contains("BeginRenderToTexture - texture is not a render target"));
}

TEST_F(RenderTargetTest, DrawingGoesIntoTheTargetAndTheSceneReopensAfterwards) {
  Texture* target = MakeTarget();
  Texture sprite = MakeTexture(40);
  ASSERT_TRUE(renderer().BeginFrame());
  renderer().BindTexture(&sprite);
  ASSERT_TRUE(renderer().BeginRenderToTexture(*target, 0x80112233));
  EXPECT_TRUE(renderer().IsRenderToTextureActive());
  EXPECT_FALSE(renderer().IsSceneOpen());
  renderer().DrawImage(&sprite, nullptr, {.width = 1, .height = 1});
  renderer().EndRenderToTexture();
  EXPECT_TRUE(renderer().IsSceneOpen());
  // The quad is still batched when the target is ended, so DrawIndexed has to come before
  // EndRenderTarget; otherwise it would land in the back buffer.
  EXPECT_THAT(backend->calls,
              ElementsAre("LoadProjection()", "BeginScene()", "BindTexture(40)", "EndScene()",
                          "BeginRenderTarget(1, 80112233, 0)", "LoadProjection()",
                          // the cache was invalidated: the same texture is bound again
                          "BindTexture(40)", "SetAddressMode(3)", "DrawIndexed(4, 6)", "EndRenderTarget()",
                          "LoadProjection()", "LoadProjection()", "BeginScene()"));
  // Inside the target the camera is the target's: 128 × 64.
  EXPECT_FLOAT_EQ(backend->draws[0].vertices[0].x, -64);
}

TEST_F(RenderTargetTest, AspectCorrectionIsNotAppliedInsideATarget) {
  renderer().SetDesignSize(400, 300);
  renderer().SetAspectRatioCorrection(true);
  renderer().UpdateScreenGeometry();
  Texture* target = MakeTarget();
  Texture sprite = MakeTexture(40);
  ASSERT_TRUE(renderer().BeginRenderToTexture(*target, 0));
  renderer().DrawImage(&sprite, nullptr, {.x = 10, .width = 1, .height = 1});
  renderer().Flush(kFlushAllLayers);
  // Half of the target's width is 64. With the correction of the 400 × 300 design the position 10
  // would have been doubled first.
  EXPECT_FLOAT_EQ(backend->draws.at(0).vertices[0].x, 10 - 64);
}

TEST_F(RenderTargetTest, AFailedBeginReturnsToTheBackBuffer) {
  Texture* target = MakeTarget();
  backend->fail_begin_render_target = true;
  EXPECT_FALSE(renderer().BeginRenderToTexture(*target, 0));
  EXPECT_FALSE(renderer().IsRenderToTextureActive());
  EXPECT_TRUE(renderer().IsSceneOpen());  // BeginFrame ran again
}

TEST_F(RenderTargetTest, TheNextFrameClosesATargetLeftOpen) {
  Texture* target = MakeTarget();
  ASSERT_TRUE(renderer().BeginRenderToTexture(*target, 0));
  // The target is deliberately not ended by the test, so the single EndRenderTarget comes from
  // this call.
  renderer().StartFrameDrawing();
  EXPECT_FALSE(renderer().IsRenderToTextureActive());
  EXPECT_EQ(backend->CallsStartingWith("EndRenderTarget").size(), 1u);
}

}  // namespace
}  // namespace brio::testing
