// The renderer front end on the recording back end: DrawImage's quad preparation and its skip
// cases, address-mode choice, batching, the state cache, state flushes and screen geometry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "render_fixture.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;

// Calls the renderer directly and compares what the recording back end received. A quad handed to
// DrawImage is prepared and counted at once, then waits in the batch until a flush, a change of
// texture or address mode, or a state change that flushes sends it on. Tests therefore flush
// before they look at draws, except where drawing at once or the implied flush is the point.
// Recorded vertices are in camera space, and LogicalVertices turns them back for the 800 × 600
// back buffer that the fixture sets up.
class RendererTest : public RenderFixture {
 protected:
  void ExpectCorner(const Vertex& v, float x, float y, float u, float vv) const {
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, vv);
  }
  // Handle 7 belongs to no uploaded image; the recording back end just notes it, and it reappears
  // in the expected call strings.
  Texture texture = MakeTexture(7);
};

TEST_F(RendererTest, DrawImagePreparesOneQuadInTheCameraSpace) {
  float tint[3] = {1.0f, 0.5f, 0.0f};
  renderer().DrawImage(&texture, tint, {.x = 100, .y = 50, .z = 3, .width = 20, .height = 10, .alpha = 2});
  renderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 1u);
  const RecordedDraw& draw = backend->draws[0];
  // The two triangles share the diagonal from corner 0 to corner 2, with the corners running
  // clockwise on the screen from the top left.
  EXPECT_EQ(draw.texture, 7u);
  EXPECT_THAT(draw.indices, ElementsAre(0, 1, 2, 0, 2, 3));
  // Prepared: x and y moved by the camera offset (−400, −300), z turned into depth 200 − z.
  EXPECT_FLOAT_EQ(draw.vertices[0].x, 100 - 400.0f);
  EXPECT_FLOAT_EQ(draw.vertices[0].y, 50 - 300.0f);
  EXPECT_FLOAT_EQ(draw.vertices[0].z, 197.0f);
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorner(v[0], 100, 50, 0, 0);
  ExpectCorner(v[1], 120, 50, 1, 0);
  ExpectCorner(v[2], 120, 60, 1, 1);
  ExpectCorner(v[3], 100, 60, 0, 1);
  for (const Vertex& corner : v) EXPECT_EQ(corner.colour, 0xFFFF7F00u);  // alpha clamped to 1
  // The area is counted in logical pixels, 20 · 10.
  EXPECT_EQ(renderer().Statistics().drawn_pixel_area, 200);
  EXPECT_EQ(renderer().Statistics().drawn_quads, 1);
  EXPECT_EQ(renderer().Statistics().drawn_triangles, 2);
  EXPECT_EQ(renderer().Statistics().draw_calls, 1);
}

TEST_F(RendererTest, DrawImageRotatesAboutThePivotAndScales) {
  // The pivot is given in unscaled pixels and scaled with the image: 10 · 2 = 20 and 5 · 3 = 15.
  renderer().DrawImage(&texture, nullptr,
                       {.x = 200,
                        .y = 200,
                        .width = 20,
                        .height = 10,
                        .angle = 90,
                        .scale_x = 2,
                        .scale_y = 3,
                        .pivot_x = 10,
                        .pivot_y = 5});
  renderer().Flush(kFlushAllLayers);
  std::vector<Vertex> v = LogicalVertices();
  // Top-left offset (−20, −15) turned by 90 degrees becomes (15, −20).
  ExpectCorner(v[0], 215, 180, 0, 0);
  // The opposite corner starts at offset (20, 15) and turns into (−15, 20), which gives (185,
  // 220).
  ExpectCorner(v[2], 185, 220, 1, 1);
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(renderer().Statistics().drawn_pixel_area, 20 * 10 * 2 * 3);
}

// A quad with one member that leaves nothing to draw; the name identifies the case in a failure
// message.
struct SkipCase {
  const char* name;
  ImageQuad quad;
};

TEST_F(RendererTest, DrawImageWithZeroAlphaHeightOrScaleDrawsAndCountsNothing) {
  const SkipCase cases[] = {
      {"alpha", {.width = 10, .height = 10, .alpha = 0}},
      {"height", {.width = 10, .height = 0}},
      {"scaleX", {.width = 10, .height = 10, .scale_x = 0}},
      {"scaleY", {.width = 10, .height = 10, .scale_y = 0}},
  };
  for (const SkipCase& c : cases) {
    renderer().DrawImage(&texture, nullptr, c.quad);
    renderer().Flush(kFlushAllLayers);
    // The record and the counters are not reset between cases, so they must stay at zero
    // throughout. A skipped quad is dropped before it is counted.
    EXPECT_TRUE(backend->draws.empty()) << c.name;
    EXPECT_EQ(renderer().Statistics().drawn_quads, 0) << c.name;
    EXPECT_EQ(renderer().Statistics().drawn_pixel_area, 0) << c.name;
  }
}

TEST_F(RendererTest, TheDrawnAreaStopsAtItsLimitInsteadOfOverflowing) {
  // One quad covers about 8.41e18 pixels, just under the 64-bit limit of about 9.22e18. The second
  // would pass the limit, and the third shows that the sum stays there.
  for (int i = 0; i < 3; ++i) renderer().DrawImage(&texture, nullptr, {.width = 2.9e9f, .height = 2.9e9f});
  EXPECT_EQ(renderer().Statistics().drawn_pixel_area, std::numeric_limits<int64_t>::max());
}

TEST_F(RendererTest, NegativeScaleMirrorsAboutThePivotWhichStaysInPlace) {
  ImageQuad quad{.x = 100,
                 .y = 100,
                 .width = 20,
                 .height = 10,
                 .u_left = 0.25f,
                 .v_top = 0,
                 .u_right = 0.75f,
                 .v_bottom = 1,
                 .scale_x = -1,
                 .scale_y = 1,
                 .pivot_x = 5,
                 .pivot_y = 0};
  renderer().DrawImage(&texture, nullptr, quad);
  quad.scale_x = 1;
  renderer().DrawImage(&texture, nullptr, quad);
  // Both quads have the same texture and address mode, so they end up in one draw, where vertices
  // 0 to 3 are the mirrored quad and 4 to 7 the other.
  renderer().Flush(kFlushAllLayers);
  std::vector<Vertex> v = LogicalVertices();
  // Mirrored: 15 pixels left of the pivot, 5 right, and u runs backwards.
  ExpectCorner(v[0], 85, 100, 0.75f, 0);
  ExpectCorner(v[1], 105, 100, 0.25f, 0);
  // Unmirrored: 5 pixels left of the pivot, 15 right.
  ExpectCorner(v[4], 95, 100, 0.25f, 0);
  ExpectCorner(v[5], 115, 100, 0.75f, 0);
}

TEST_F(RendererTest, NegativeScaleYMirrorsVertically) {
  renderer().DrawImage(&texture, nullptr,
                       {.x = 0, .y = 100, .width = 10, .height = 20, .scale_y = -2, .pivot_y = 0});
  renderer().Flush(kFlushAllLayers);
  std::vector<Vertex> v = LogicalVertices();
  // Twice the height of 20 runs upwards from the pivot at y = 100, so the image covers 60 to 100.
  // The corners keep their order from the top left, and v is swapped instead, starting at 1.
  ExpectCorner(v[0], 0, 60, 0, 1);
  ExpectCorner(v[3], 0, 100, 0, 0);
}

// The texture rectangle and horizontal scroll of a quad, with the address mode they must lead to.
struct AddressCase {
  float u_left, v_top, u_right, v_bottom, scroll_u;
  int expected_mode;
};

TEST_F(RendererTest, AddressModeIsClampInsideTheUnitSquareAndWrapOutside) {
  // clang-format off
  const AddressCase cases[] = {
      {0, 0, 1, 1, 0, kAddressClamp},       {0, 0, 1.0003f, 1, 0, kAddressWrap},
      {-0.001f, 0, 1, 1, 0, kAddressWrap},  {-0.0001f, 0, 1, 1, 0, kAddressClamp},  // int(−0.41) is 0
      {0, 0, 0.5f, 1, 0.75f, kAddressWrap}, {0, 0, 0.25f, 1, 2.5f, kAddressClamp},  // fmod(2.5, 1) = 0.5
  };
  // clang-format on
  for (const AddressCase& c : cases) {
    backend->ClearRecord();
    renderer().DrawImage(&texture, nullptr,
                         {.width = 4,
                          .height = 4,
                          .u_left = c.u_left,
                          .v_top = c.v_top,
                          .u_right = c.u_right,
                          .v_bottom = c.v_bottom,
                          .scroll_u = c.scroll_u});
    renderer().Flush(kFlushAllLayers);
    ASSERT_EQ(backend->draws.size(), 1u);
    EXPECT_EQ(backend->draws[0].address_mode, c.expected_mode)
        << c.u_left << " " << c.u_right << " " << c.scroll_u;
  }
}

TEST_F(RendererTest, ScrollMovesBothCoordinatesOfEachAxis) {
  // Whole turns are removed from the scroll, so 1.25 acts as 0.25. The remainder keeps its sign,
  // so −0.5 stays negative and v runs from −0.5 to 0.5.
  renderer().DrawImage(&texture, nullptr, {.width = 4, .height = 4, .scroll_u = 1.25f, .scroll_v = -0.5f});
  renderer().Flush(kFlushAllLayers);
  std::vector<Vertex> v = LogicalVertices();
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[1].u, 1.25f);
  EXPECT_FLOAT_EQ(v[0].v, -0.5f);
  EXPECT_FLOAT_EQ(v[3].v, 0.5f);
}

TEST_F(RendererTest, FiveHundredThirteenQuadsOfOneTextureCostTwoDrawCalls) {
  // A batch takes 512 quads, so the last of these needs a second one.
  for (int i = 0; i < 513; ++i) renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 2u);
  // The full batch has 512 · 4 vertices and 512 · 6 indices.
  EXPECT_EQ(backend->draws[0].vertices.size(), 2048u);
  EXPECT_EQ(backend->draws[0].indices.size(), 3072u);
  // Quad 511 is the last of the batch: its indices start at 511 · 6 = 3066 and its vertices at 511
  // · 4 = 2044.
  EXPECT_EQ(backend->draws[0].indices[3066], 2044);
  EXPECT_EQ(backend->draws[1].vertices.size(), 4u);
  EXPECT_EQ(renderer().Statistics().draw_calls, 2);
  EXPECT_EQ(renderer().Statistics().drawn_triangles, 1026);
  EXPECT_EQ(renderer().Statistics().drawn_quads, 513);
  // The texture was bound once: the cache skips the second bind.
  EXPECT_EQ(backend->CallsStartingWith("BindTexture").size(), 1u);
}

TEST_F(RendererTest, AlternatingTexturesCostOneDrawPerQuad) {
  Texture other = MakeTexture(8);
  for (int i = 0; i < 4; ++i)
    renderer().DrawImage(i % 2 ? &other : &texture, nullptr, {.width = 1, .height = 1});
  // The batch holds one texture at a time and quads are not reordered, so the texture cache saves
  // no bind here either.
  renderer().Flush(kFlushAllLayers);
  EXPECT_EQ(backend->draws.size(), 4u);
  EXPECT_THAT(backend->CallsStartingWith("BindTexture"),
              ElementsAre("BindTexture(7)", "BindTexture(8)", "BindTexture(7)", "BindTexture(8)"));
}

TEST_F(RendererTest, ChangingTheAddressModeEndsTheBatch) {
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  // The texture is the same, but a right edge of u = 2 needs wrapping, and one draw call can have
  // a single address mode.
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1, .u_right = 2});
  renderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 2u);
  EXPECT_EQ(backend->draws[0].address_mode, kAddressClamp);
  EXPECT_EQ(backend->draws[1].address_mode, kAddressWrap);
}

TEST_F(RendererTest, WithoutBatchLayersEachQuadIsDrawnAtOnce) {
  // Without layers there is nowhere to collect quads, so the draw below must appear without a
  // Flush.
  renderer().FreeBatchBuffers();
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_THAT(backend->draws[0].indices, ElementsAre(0, 1, 2, 0, 2, 3));
}

TEST_F(RendererTest, LayerIndexIsClampedToTheLayersThatExist) {
  // The fixture creates a single layer, so an index too high and one below zero both end at 0.
  renderer().SetCurrentLayer(7);
  EXPECT_EQ(renderer().CurrentLayer(), 0);
  renderer().SetCurrentLayer(-3);
  EXPECT_EQ(renderer().CurrentLayer(), 0);
}

TEST_F(RendererTest, TheFirstBindAfterInitAlwaysReachesTheBackEnd) {
  // The cache must not start out believing that no texture is bound, or this first call would be
  // swallowed. The second null bind is the one that it skips.
  renderer().BindTexture(nullptr);
  renderer().BindTexture(nullptr);
  renderer().BindTexture(&texture);
  EXPECT_THAT(backend->CallsStartingWith("BindTexture"), ElementsAre("BindTexture(0)", "BindTexture(7)"));
}

// A mode number with the three calls expected for it, as the recording back end writes them.
struct BlendCase {
  int mode;
  const char* factors;
  const char* enable;
  const char* op;
};

// The three calls are expected in this order for each mode. Modes 3 and 4 differ in the operation
// alone. The unknown mode 9 gets the factors of mode 0 but leaves blending enabled.
TEST_F(RendererTest, BlendModesSetFactorsEnableAndOperation) {
  const BlendCase cases[] = {
      {0, "SetBlendFactors(2, 1)", "SetBlendEnable(0)", "SetBlendOp(add)"},
      {1, "SetBlendFactors(5, 6)", "SetBlendEnable(1)", "SetBlendOp(add)"},
      {2, "SetBlendFactors(5, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"},
      {3, "SetBlendFactors(2, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"},
      {4, "SetBlendFactors(2, 2)", "SetBlendEnable(1)", "SetBlendOp(max)"},
      {9, "SetBlendFactors(2, 1)", "SetBlendEnable(1)", "SetBlendOp(add)"},
  };
  for (const BlendCase& c : cases) {
    backend->ClearRecord();
    renderer().SetBlendMode(c.mode);
    EXPECT_THAT(backend->calls, ElementsAre(c.factors, c.enable, c.op)) << c.mode;
  }
}

// Quads must be drawn with the state that was set when they were submitted, so each pending quad
// is drawn before the new state is sent. The texture is bound once because it is cached, while the
// address mode is sent again with each draw. The changes after the third draw find an empty batch
// and record just their own calls.
TEST_F(RendererTest, StateChangesDrawTheBatchFirst) {
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().SetBlendFunc(5, kBlendKeep);
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().SetAlphaTest(4, 128);
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().SetAlphaTest(kAlphaAlways, 0);
  renderer().SetCullMode(2);
  renderer().SetCullMode(3);
  renderer().SetCullMode(1);
  EXPECT_THAT(backend->calls,
              ElementsAre("BindTexture(7)", "SetAddressMode(3)", "DrawIndexed(4, 6)",
                          "SetBlendFactors(5, 2147483647)", "SetAddressMode(3)", "DrawIndexed(4, 6)",
                          "SetAlphaFunc(4, 128)", "SetAddressMode(3)", "DrawIndexed(4, 6)",
                          "DisableAlphaTest()", "SetCull(back)", "SetCull(front)", "SetCull(none)"));
}

TEST_F(RendererTest, ScissorAndColourMaskDoNotFlushButDisablingTheScissorDoes) {
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  // Since this does not flush, the quad submitted before it is drawn with the scissor already set.
  // Code that wants earlier quads unclipped has to flush first.
  renderer().SetScissor(1, 2, 3, 4);
  renderer().SetColorMask({.green = false, .alpha = false});
  EXPECT_TRUE(backend->draws.empty());
  // Quads collected under the scissor are drawn while it still applies, and it is switched off
  // afterwards.
  renderer().DisableScissor();
  EXPECT_THAT(backend->calls,
              ElementsAre("SetScissorRect(1, 2, 3, 4)", "SetColorMask(1, 0, 1, 0)", "BindTexture(7)",
                          "SetAddressMode(3)", "DrawIndexed(4, 6)", "DisableScissor()"));
}

TEST_F(RendererTest, DepthChangesNeedTheDepthBuffer) {
  // The request is dropped without a call while the configuration has no depth buffer.
  renderer().SetDepthEnable(true);
  EXPECT_TRUE(backend->CallsStartingWith("SetDepthTest").empty());
  GetEngineConfig().zbuffer = true;
  // The back end is replaced here, so the record starts empty and backend points to the new one.
  MakeRenderer();
  renderer().SetDepthEnable(true);
  renderer().SetDepthEnable(false);
  EXPECT_THAT(backend->CallsStartingWith("SetDepthTest"), ElementsAre("SetDepthTest(1)", "SetDepthTest(0)"));
}

TEST_F(RendererTest, DrawPrimitivesDrawsAtOnceAndRefusesMoreVerticesThanTheBuffer) {
  std::vector<Vertex> vertices(3);
  const uint16_t indices[3] = {0, 1, 2};
  // No Flush is needed: the draw is recorded as soon as the call returns, with the address mode
  // that the caller passed.
  renderer().DrawPrimitives(vertices.data(), 3, indices, 3, &texture, kAddressMirror);
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].address_mode, kAddressMirror);
  // One vertex more than fits is refused as a whole, even though the three indices use just the
  // first three. The count is what is checked, and the draw recorded earlier remains the last.
  vertices.resize(kScratchVertexCapacity + 1);
  renderer().DrawPrimitives(vertices.data(), int(vertices.size()), indices, 3, &texture, kAddressWrap);
  EXPECT_EQ(backend->draws.size(), 1u);
  EXPECT_TRUE(reports->Contains("DrawPrimitives - 8193 vertices do not fit the vertex buffer of 8192"));
}

TEST_F(RendererTest, PolylineIsOneLineStripInItsColour) {
  // Three points as x, y pairs.
  const float points[6] = {0, 0, 10, 0, 10, 10};
  renderer().DrawPolyline(points, 3, 0x80FF0000);
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_TRUE(backend->draws[0].line_strip);
  EXPECT_EQ(backend->draws[0].vertices[2].colour, 0x80FF0000u);
  // Polylines go through the same camera offset as quads, half the back buffer's width.
  EXPECT_FLOAT_EQ(backend->draws[0].vertices[2].x, 10 - 400.0f);
}

TEST_F(RendererTest, UpdateTextureBindsThenUploads) {
  // Two by two pixels of three bytes each make the 12 bytes.
  uint8_t pixels[12] = {};
  renderer().UpdateTexture(texture, 1, 2, 2, 2, pixels, PixelLayout::kRgb);
  EXPECT_THAT(backend->calls, ElementsAre("BindTexture(7)", "UpdateTexture(7, 1, 2, 2, 2, 0)"));
}

TEST_F(RendererTest, AspectRatioCorrectionFitsTheDesignIntoTheBackBuffer) {
  MakeRenderer(BackendKind::kOpenGL, 1280, 720);
  renderer().SetDesignSize(1024, 768);
  renderer().SetAspectRatioCorrection(true);
  renderer().UpdateScreenGeometry();
  const ScreenGeometry& g = renderer().Geometry();
  // The factors per axis would be 1280 / 1024 = 1.25 and 720 / 768 = 0.9375. The smaller is used
  // for both, so the design keeps its shape and fits.
  EXPECT_FLOAT_EQ(g.scale_x, 0.9375f);
  EXPECT_FLOAT_EQ(g.scale_y, 0.9375f);
  // The design becomes 1024 · 0.9375 = 960 pixels wide, and half of the remaining 320 goes to the
  // left side.
  EXPECT_FLOAT_EQ(g.offset_x, 160);
  EXPECT_FLOAT_EQ(g.offset_y, 0);
  EXPECT_EQ(g.screen_width, 1024);
  EXPECT_EQ(g.screen_height, 768);
  renderer().DrawImage(&texture, nullptr, {.width = 1024, .height = 768});
  renderer().Flush(kFlushAllLayers);
  const std::vector<Vertex>& v = backend->draws.at(0).vertices;  // camera offset (−640, −360)
  // LogicalVertices assumes an 800 × 600 back buffer, so the camera offset is added back by hand.
  // A full-screen image then spans 160 to 1120, leaving equal bars at both sides.
  EXPECT_FLOAT_EQ(v[0].x + 640, 160);
  EXPECT_FLOAT_EQ(v[2].x + 640, 1120);
  EXPECT_FLOAT_EQ(v[2].y + 360, 720);
}

TEST_F(RendererTest, WithoutCorrectionTheLogicalSizeIsTheBackBuffer) {
  renderer().SetAspectRatioCorrection(false);
  renderer().UpdateScreenGeometry();
  EXPECT_EQ(renderer().Geometry().screen_width, 800);
  EXPECT_EQ(renderer().Geometry().screen_height, 600);
  EXPECT_FLOAT_EQ(renderer().Geometry().scale_x, 1);
  EXPECT_FLOAT_EQ(renderer().Geometry().offset_x, 0);
}

TEST_F(RendererTest, ADesignSizeWithoutAreaIsDrawnUncorrected) {
  // A width of 0 would have to be divided by to find the scale. The whole design size is set aside
  // then, its valid height included.
  renderer().SetDesignSize(0, 768);
  renderer().SetAspectRatioCorrection(true);
  renderer().UpdateScreenGeometry();
  EXPECT_EQ(renderer().Geometry().screen_width, 800);
  EXPECT_FLOAT_EQ(renderer().Geometry().scale_x, 1);
}

TEST_F(RendererTest, InitRendererLogsTheBackBufferAndTheBackEnd) {
  MakeRenderer(BackendKind::kDirect3D, 640, 480);
  // MakeRenderer clears the reports after its own initialisation, so the renderer is shut down and
  // initialised again to get the messages back.
  renderer().ShutdownRenderer();
  renderer().InitRenderer();
  EXPECT_TRUE(reports->Contains("InitRenderer - width=640 height=480 fullScreen=false"));
  EXPECT_TRUE(reports->Contains("Init Renderer - Direct3D"));
}

TEST_F(RendererTest, Direct3DShutdownLogsTheQuadCountsOfTheLastFrame) {
  MakeRenderer(BackendKind::kDirect3D);
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  // The two quads were never flushed, so the count in the message shows that DrawImage does the
  // counting, not the draw call.
  renderer().ShutdownRenderer();
  EXPECT_TRUE(reports->Contains("DrawImage - drawn: 2, skipped: 0 ( 0.0%)\n"));
}

TEST_F(RendererTest, BackEndInitFailureIsFatal) {
  const std::pair<BackendKind, const char*> cases[] = {
      {BackendKind::kOpenGL, "Cannot initialize OpenGL"},
      {BackendKind::kDirect3D, "Cannot initialize Direct3D"}};
  for (const auto& [kind, message] : cases) {
    auto failing = std::make_unique<RecordingBackend>(kind);
    // The flag has to be set before the back end is moved into the renderer, which owns it from
    // then on.
    failing->fail_init = true;
    // A separate renderer is used, so the fixture's own one stays initialised for TearDown.
    Renderer broken(std::move(failing));
    EXPECT_THROW(broken.InitRenderer(), ErrorException);
    EXPECT_TRUE(reports->Contains(message)) << message;
  }
}

TEST_F(RendererTest, FrameSequenceOpensAndClosesTheScene) {
  renderer().Clear();
  ASSERT_TRUE(renderer().BeginFrame());
  // Starting the frame's drawing puts the ordinary blend preset in place, the same three calls as
  // mode 1.
  renderer().StartFrameDrawing();
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  // The quad is still in the batch at this point. It has to be drawn before the scene closes, so
  // DrawIndexed precedes EndScene.
  renderer().EndFrame();
  renderer().Present();
  EXPECT_THAT(backend->calls,
              ElementsAre("Clear()", "LoadProjection()", "BeginScene()", "SetBlendFactors(5, 6)",
                          "SetBlendEnable(1)", "SetBlendOp(add)", "BindTexture(7)", "SetAddressMode(3)",
                          "DrawIndexed(4, 6)", "EndScene()", "Present()"));
  EXPECT_FALSE(renderer().IsSceneOpen());
}

TEST_F(RendererTest, AFrameThatCannotBeginLeavesTheSceneClosed) {
  // The back end refuses to open the scene, and the renderer must not report it as open after
  // that.
  backend->fail_begin_scene = true;
  EXPECT_FALSE(renderer().BeginFrame());
  EXPECT_FALSE(renderer().IsSceneOpen());
}

TEST_F(RendererTest, StartFrameDrawingZeroesTheFrameCounters) {
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().Flush(kFlushAllLayers);
  // A texture outlives the frame in which it was created, so its count and its 100 bytes must
  // survive the reset below, while the draw counters go back to zero.
  renderer().CountTextureCreated(100);
  renderer().StartFrameDrawing();
  EXPECT_EQ(renderer().Statistics().draw_calls, 0);
  EXPECT_EQ(renderer().Statistics().drawn_quads, 0);
  EXPECT_EQ(renderer().Statistics().drawn_pixel_area, 0);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 1);  // only InitRenderer zeroes these
  EXPECT_EQ(renderer().Statistics().allocated_texture_bytes, 100);
}

}  // namespace
}  // namespace brio::testing
