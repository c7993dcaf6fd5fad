// BitmapComponent with real images: display size from the image, crop on the recording back
// end, missing images, serialisation, the editor's warning and the full-alpha load rule.
#include "scene/bitmap_component.h"

#include <gtest/gtest.h>

#include <cstring>

#include "component_fixture.h"
#include "render/render_lua.h"
#include "render/renderer.h"
#include "scene/layer.h"

namespace brio::testing {
namespace {

// Runs Lua scripts against a bitmap component and checks its getters, its error reports and the
// quads that reach the recording back end. The constructor writes a 64 × 32 red image and attaches
// b, still without an image, to the entity e at (100, 50); each test then gives b an image or
// leaves it empty. RenderScene clears the record before it draws, so the draws a test sees begin
// with its latest RenderScene call. Components made later in a script are drawn only if the script
// attaches them.
class BitmapTest : public ComponentTest {
 protected:
  BitmapTest() {
    MakeImage("gfx/card.png", "-size 64x32 xc:red");
    RunLua("b = NewCppBitmapComponent(); e:AttachComponent(b); e:SetXY(100, 50)");
  }
};

TEST_F(BitmapTest, TheImageGivesTheSizeAndAutoPivot) {
  // Auto pivot is on before the image is known, so loading has to set the pivot: half of 64 × 32
  // is (32, 16).
  RunLua("b:SetAutoPivot(true); b:SetBitmap('gfx/card.png')");
  EXPECT_EQ(EvalLua("join(b:Size())"), "64 32");
  EXPECT_EQ(EvalLua("join(b:Pivot())"), "32 16");
  EXPECT_EQ(EvalLua("join(b:Bitmap() ~= '', b:GetSourceFileScale())"), "true 1");
  RunLua("b:SetBitmap('')");  // an empty name keeps the image
  EXPECT_EQ(EvalLua("join(b:Size())"), "64 32");
  EXPECT_EQ(BitmapComponent::LiveCount(), 1);
}

TEST_F(BitmapTest, CropRemovesMarginsFromPositionSizeAndTextureCoordinates) {
  // The crop is left, top, right, bottom: 64 - 4 - 8 = 52 pixels remain across and 32 - 2 - 6 = 24
  // down.
  RunLua("b:SetBitmap('gfx/card.png'); b:SetCrop(4, 2, 8, 6); scene:Update(0)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> quad = LogicalVertices();
  // Vertex 0 is the top left corner, moved in by the left and top margins from (100, 50); vertex 2
  // is the opposite corner.
  EXPECT_FLOAT_EQ(quad[0].x, 104);
  EXPECT_FLOAT_EQ(quad[0].y, 52);
  EXPECT_FLOAT_EQ(quad[2].x, 104 + 52);
  EXPECT_FLOAT_EQ(quad[2].y, 52 + 24);
  EXPECT_FLOAT_EQ(quad[0].u, 4.0f / 64);
  EXPECT_FLOAT_EQ(quad[0].v, 2.0f / 32);
  EXPECT_FLOAT_EQ(quad[2].u, 1 - 8.0f / 64);
  EXPECT_FLOAT_EQ(quad[2].v, 1 - 6.0f / 32);
  // No scene update comes between this and the drawing, so the change must take effect at render
  // time: the right edge returns to 100 + 64.
  RunLua("b:DisableCrop()");
  RenderScene();
  EXPECT_FLOAT_EQ(LogicalVertices()[2].x, 164);
}

// Drawn upright, a bitmap component and gfx_render_sprite of the same image at the same place give
// the back end the very same quad, bit for bit, so it treats both alike (llvmpipe, for one, bins
// such screen-aligned quads as rectangles).
TEST_F(BitmapTest, AnUprightBitmapReachesTheBackEndAsTheSameQuadAsAnImmediateSprite) {
  RegisterScriptFunctions(L(), GraphicsFunctions());
  // Fractions such as 100.3 have no exact float form, so two paths that add or round in a
  // different order would give different bits.
  RunLua("b:SetBitmap('gfx/card.png'); e:SetXY(100.3, 50.7); scene:Update(0)");
  RenderScene();
  // RenderScene would clear the record; flushing directly keeps the component's draw at index 0
  // and adds the sprite's at index 1.
  RunLua("gfx_render_sprite('gfx/card.png', nil, 100.3, 50.7)");
  GetRenderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 2u);
  const RecordedDraw& component = backend->draws[0];
  const RecordedDraw& immediate = backend->draws[1];
  ASSERT_EQ(component.vertices.size(), 4u);
  ASSERT_EQ(immediate.vertices.size(), 4u);
  // EXPECT_FLOAT_EQ would let a few units in the last place pass; memcmp does not.
  EXPECT_EQ(std::memcmp(component.vertices.data(), immediate.vertices.data(), 4 * sizeof(Vertex)), 0);
  EXPECT_EQ(component.indices, immediate.indices);
  EXPECT_EQ(component.address_mode, immediate.address_mode);
  EXPECT_EQ(component.texture, immediate.texture);
  EXPECT_EQ(component.vertices[0].colour, 0xffffffffu);
}

TEST_F(BitmapTest, ACropAsWideAsTheImageDrawsNothing) {
  // The margins 30 + 34 use up all 64 columns, leaving a width of 0.
  RunLua("b:SetBitmap('gfx/card.png'); b:SetCrop(30, 0, 34, 0)");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
}

TEST_F(BitmapTest, SkipDrawingAndMissingImagesDrawNothing) {
  RunLua("b:SetBitmap('gfx/card.png'); b:SetSkipDrawing(true)");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
  RunLua("m = NewCppBitmapComponent(); e:AttachComponent(m); m:SetBitmap('gfx/absent.png')");
  // Killing b and updating the scene takes it out, so that a draw recorded now could come only
  // from m.
  RunLua("b:SetSkipDrawing(false); b:Kill(); scene:Update(0)");
  RenderScene();
  EXPECT_EQ(backend->draws.size(), 0u);
  // A failed load leaves the name empty and both the scale and the width 0, where a loaded image
  // reports scale 1.
  EXPECT_EQ(EvalLua("join(m:Bitmap() == '', m:GetSourceFileScale(), m:Width())"), "true 0 0");
}

TEST_F(BitmapTest, SerializationWritesTheBitmapAndSkipDrawingOnlyWhenSet) {
  RunLua("b:CppDeserialize({bitmap = 'gfx/card.png'}); t = {}; b:CppSerialize(t)");
  EXPECT_EQ(EvalLua("join(t.bitmap == b:Bitmap(), t.skipDrawing, b:Width())"), "true nil 64");
  // The table written by b is read into the new component d, which is never attached: its height
  // of 32 shows that reading alone loads the image.
  RunLua(
      "b:SetSkipDrawing(true); t = {}; b:CppSerialize(t); d = NewCppBitmapComponent(); d:CppDeserialize(t)");
  EXPECT_EQ(EvalLua("join(t.skipDrawing, d:SkipDrawing(), d:Bitmap() == b:Bitmap(), d:Height())"),
            "true true true 32");
}

TEST_F(BitmapTest, TheEditorWarnsOfABitmapWithoutImage) {
  RunLua("b:CppDeserialize({})");
  EXPECT_FALSE(reports.Contains("missing texture definition"));
  // The same lack of a bitmap went unreported above; only the layer's editor flag makes it a
  // warning.
  Object<Layer>("layer")->in_editor = true;
  RunLua("b:CppDeserialize({skipDrawing = false})");
  EXPECT_TRUE(reports.Contains("BitmapComponent in e is missing texture definition"));
  EXPECT_TRUE(reports.Contains("src\\BitmapComponent LINE 76"));
}

TEST_F(BitmapTest, AnAlphaTestedImageLoadsWithFullAlphaDespite16BitTextures) {
  GetEngineConfig().tex_16bit = true;
  // The alpha test function in the table makes this load use 4 bytes a pixel, 8192 in all,
  // although the setting asks for 16 bits.
  RunLua("b:CppDeserialize({bitmap = 'gfx/card.png', alphaTestFunction = 'GREATER'})");
  ASSERT_NE(Object<BitmapComponent>("b")->image().get(), nullptr);
  EXPECT_EQ(Object<BitmapComponent>("b")->image()->texture->memory, 64 * 32 * 4);
  // The full-alpha load must leave the global setting as it was, or later images would load with
  // the wrong depth.
  EXPECT_TRUE(GetEngineConfig().tex_16bit);
  // A second file, so that the result cannot come from the image already loaded for b. Without an
  // alpha test it takes 2 bytes a pixel, 4096 in all.
  MakeImage("gfx/other.png", "-size 64x32 xc:blue");
  RunLua("o = NewCppBitmapComponent(); o:CppDeserialize({bitmap = 'gfx/other.png'})");
  EXPECT_EQ(Object<BitmapComponent>("o")->image()->texture->memory, 64 * 32 * 2);
}

}  // namespace
}  // namespace brio::testing
