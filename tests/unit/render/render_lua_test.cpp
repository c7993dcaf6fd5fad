// The gfx_ and texmgr_ script functions driven from Lua on the recording back end: the exact
// quads and calls they produce, the colour-argument rule, bitmaps, and bad arguments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/render_lua.h"
#include "render/texture_lua.h"
#include "render_fixture.h"
#include "script/script_state.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Lua snippets run against the renderer and texture manager that the base fixture made, and the
// tests read the effect from the recorded draws and calls, the reports, the configuration or the
// renderer's own state. Quads wait in a batch until something flushes it, so tests of sprites and
// boxes go through Draw, which flushes after the snippet. Tests of state changes go through
// CallsOf, which empties the record first and hands back what the snippet caused. Draw leaves the
// record alone, so draws add up within a test, and loops that expect one draw per case clear it
// themselves.
class GraphicsScriptTest : public RenderFixture {
 protected:
  void SetUp() override {
    // The renderer, the storage and the texture manager have to exist before the first snippet
    // runs at the end of this method.
    RenderFixture::SetUp();
    for (ScriptFunctionFamily family :
         {GraphicsDitheringFunctions(), GraphicsFunctions(), TextureManagerFunctions()})
      RegisterScriptFunctions(script.state(), family);
    // Line points stay stored after they are drawn, so the buffer is emptied here to give the test
    // a known start whatever ran before it in the process.
    RunLua("gfx_reset_line_data()");
  }
  void TearDown() override {
    // The callback is installed through a free function and would outlive the test that set it. A
    // later test would then run as if a window existed.
    SetFullScreenToggleRequest(nullptr);
    RenderFixture::TearDown();
  }
  // Runs `code`, then draws what it batched.
  void Draw(const std::string& code) {
    RunLua(code);
    // Without this flush a sprite or box would still sit in the batch layer and backend->draws
    // would be empty.
    renderer().Flush(kFlushAllLayers);
  }
  // The back-end calls a snippet makes, from a clean record.
  std::vector<std::string> CallsOf(const std::string& code) {
    // There is no flush after the snippet, so a quad that it batched would not show up in the
    // result. The calls are returned by value and therefore survive the next clearing of the
    // record.
    backend->ClearRecord();
    RunLua(code);
    return backend->calls;
  }
  // The texture record behind the bitmap value in global `name`.
  Texture* GlobalBitmap(const char* name) {
    // A global that holds no userdata gives a null pointer here, which is how a bitmap that was
    // not created shows. The pop leaves the Lua stack as it was found.
    lua_getglobal(script.state(), name);
    auto* texture = static_cast<Texture*>(lua_touserdata(script.state(), -1));
    lua_pop(script.state(), 1);
    return texture;
  }
  // Positions were moved from camera space back to logical pixels in floating point, so they get a
  // tolerance of a thousandth of a pixel. Depth and colour are not compared here.
  void ExpectCorner(const Vertex& v, float x, float y, float u, float vv) const {
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.u, u, 1e-6);
    EXPECT_NEAR(v.v, vv, 1e-6);
  }

  // Being a member, the script state is built before SetUp registers functions in it and is
  // destroyed after TearDown has ended. Bitmap values left in its globals must not be followed
  // once TearDown has destroyed the texture manager.
  ScopedScriptState script;
};

// A component is clamped to 0..1, multiplied by 255 and cut to a whole number: 0.5 gives 127.5,
// then 127, which is 7f, and 0.2 gives 51, which is 33. Missing, nil and non-numeric components
// count as 1, while NaN counts as 0.
TEST_F(GraphicsScriptTest, ColorFormatsClampedComponentsAsSixHexDigits) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"gfx_color(1, 0.5, 0)", "ff7f00"}, {"gfx_color()", "ffffff"},       {"gfx_color(2, -1, '0.5')", "ff007f"},
      {"gfx_color('x', nil, 0)", "ffff00"}, {"gfx_color(0/0, {}, 0.2)", "00ff33"},
  };
  // clang-format on
  for (const auto& [call, expected] : cases) EXPECT_EQ(EvalLua(call), expected) << call;
}

// The line keeps the packed colour as it is, so it shows every alpha byte, 0 included.
TEST_F(GraphicsScriptTest, ColourArgumentsReadHexDigitsFromTheRightWithTheirAlpha) {
  // The colour and alpha are pieces of Lua source pasted into the call, so the quotes of a string
  // belong to the case. The expected value is packed with alpha in the top byte, then red, green
  // and blue. A number is read through its text, so 255 becomes 0x255, and '1234567' keeps its
  // last six digits. A character that is no hex digit still takes up a place: '1-2' gives 0x102.
  // Values that are neither string nor number give white.
  struct Case {
    const char* colour;
    const char* alpha;
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"'ff0000'", "0.5", 0x7FFF0000}, {"'ff0000'", "-1", 0x00FF0000},  {"nil", "nil", 0xFFFFFFFF},
      {"'80'", "2", 0xFF000080},       {"255", "1", 0xFF000255},        {"'FfAa01'", "1", 0xFFFFAA01},
      {"'zz'", "1", 0xFF0000FF},       {"'1-2'", "1", 0xFF000102},      {"'1234567'", "1", 0xFF234567},
      {"''", "1", 0xFF000000},         {"0.5", "0", 0x00000005},        {"{}", "'0.5'", 0x7FFFFFFF},
      {"true", "false", 0xFFFFFFFF},   {"'ff'", "0/0", 0x000000FF},
  };
  // clang-format on
  RunLua("gfx_add_line_point(0, 0) gfx_add_line_point(10, 0)");
  for (const Case& c : cases) {
    // The two points added before the loop survive each rendering, so clearing the record is
    // enough to get a single draw per case. RunLua suffices without a flush because lines are
    // drawn at once.
    backend->ClearRecord();
    RunLua(std::string("gfx_render_line(") + c.colour + ", " + c.alpha + ")");
    ASSERT_EQ(backend->draws.size(), 1u) << c.colour;
    EXPECT_EQ(backend->draws[0].vertices[0].colour, c.expected) << c.colour << " with alpha " << c.alpha;
  }
}

// The rectangle takes its size from the image: 32 × 16 at (100, 50) ends at (132, 66), with
// texture coordinates over the whole image. Opacity 0.5 becomes 0x7F, because 127.5 is cut and not
// rounded.
TEST_F(GraphicsScriptTest, RenderSpriteDrawsTheImageRectangleAndReleasesItsHandle) {
  MakeImage("gfx/ship.png", "-size 32x16 xc:red");
  Draw("gfx_render_sprite('gfx/ship.png', 0, 100, 50, 0.5, 0, 1, 1)");
  ASSERT_EQ(backend->draws.size(), 1u);
  Texture* texture = GetTextureManager().LoadedTextures().at(0);
  EXPECT_EQ(backend->draws[0].texture, texture->handle);
  EXPECT_EQ(backend->draws[0].address_mode, kAddressClamp);
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorner(v[0], 100, 50, 0, 0);
  ExpectCorner(v[1], 132, 50, 1, 0);
  ExpectCorner(v[2], 132, 66, 1, 1);
  ExpectCorner(v[3], 100, 66, 0, 1);
  for (const Vertex& corner : v) EXPECT_EQ(corner.colour, 0x7FFFFFFFu);
  // The call gave its reference back before the flush drew the quad. That works because the
  // texture stays loaded when the count falls to 0.
  EXPECT_EQ(texture->ref_count, 0);
}

// The fifth argument is the opacity; anything that is not a number (or a numeric string) falls
// back to 1, opaque; 0 draws nothing.
TEST_F(GraphicsScriptTest, RenderSpriteOpacityFallsBackToOpaqueWhenItIsNotANumber) {
  MakeImage("gfx/ship.png", "-size 32x16 xc:red");
  const std::pair<const char*, uint32_t> cases[] = {
      {"'x'", 0xFFFFFFFFu},
      {"nil", 0xFFFFFFFFu},
      {"{}", 0xFFFFFFFFu},
      {"true", 0xFFFFFFFFu},
      {"'0.5'", 0x7FFFFFFFu},
      {"0.5", 0x7FFFFFFFu},
      {"0", 0},
  };
  for (const auto& [alpha, colour] : cases) {
    // The record is emptied for each opacity, so that a draw left from the case before cannot
    // stand in for a missing one.
    backend->ClearRecord();
    Draw(std::string("gfx_render_sprite('gfx/ship.png', 0, 100, 50, ") + alpha + ")");
    // A colour of 0 in the table marks a case without a draw. The quad is dropped before it
    // reaches the batch, so there are no vertices to compare.
    if (colour == 0) {
      EXPECT_TRUE(backend->draws.empty()) << alpha;
      continue;
    }
    ASSERT_EQ(backend->draws.size(), 1u) << alpha;
    for (const Vertex& corner : LogicalVertices()) EXPECT_EQ(corner.colour, colour) << alpha;
  }
}

// The first eight arguments are followed by a nil in ninth place, which the rule does not cover.
// The tail starts at the tenth, so the pivot is the fifteenth and sixteenth. A missing sixteenth
// gives a pivot y of 0, while 'x' in thirteenth place discards the pivot altogether.
TEST_F(GraphicsScriptTest, RenderSpritePivotNeedsEveryArgumentFromTheTenthOnToBeANumber) {
  MakeImage("gfx/ship.png", "-size 32x16 xc:red");
  const std::pair<const char*, std::pair<float, float>> cases[] = {
      {"0, 0, 0, 0, 0, 16, 8", {16, 8}},
      {"0, 0, 0, 0, 0, 16", {16, 0}},
      {"0, 0, 0, 'x', 0, 16, 8", {0, 0}},
      {"", {0, 0}},  // eight arguments
  };
  for (const auto& [tail, pivot] : cases) {
    backend->ClearRecord();
    // An empty tail must add nothing at all, not even the nil, to make a call of exactly eight
    // arguments.
    std::string extra = *tail ? std::string(", nil, ") + tail : "";
    Draw("gfx_render_sprite('gfx/ship.png', 0, 100, 50, 1, 0, 1, 1" + extra + ")");
    ASSERT_EQ(backend->draws.size(), 1u) << tail;
    std::vector<Vertex> v = LogicalVertices();
    // With scale 1 and no rotation the pivot merely shifts the image: (16, 8) puts the top-left
    // corner at (84, 42) and the bottom-right one at (116, 58).
    ExpectCorner(v[0], 100 - pivot.first, 50 - pivot.second, 0, 0);
    ExpectCorner(v[2], 132 - pivot.first, 66 - pivot.second, 1, 1);
  }
}

TEST_F(GraphicsScriptTest, RenderSpriteOfAMissingImageDrawsNothing) {
  // A call without arguments and one with a table for the name end quietly too. The report checked
  // below comes from the first call, which names a file.
  Draw("gfx_render_sprite('gfx/missing.png', 0, 1, 2) gfx_render_sprite() gfx_render_sprite({}, 0, 1, 2)");
  EXPECT_TRUE(backend->draws.empty());
  EXPECT_TRUE(reports->Contains("Suitable texture for uncached image gfx/missing.png could not be found!!!"));
}

// The string is passed over without using up a place, so the quad is made of entries 1, 3, 4 and
// 5, and the sixth is ignored. Fields that are missing or not numeric count as 0, colour and alpha
// included, unlike the colour arguments elsewhere, which fall back to white and opaque.
TEST_F(GraphicsScriptTest, VertexTableQuadTakesTheFirstFourTablesWithTheirColours) {
  Draw(R"lua(
    bitmap = gfx_create_bitmap(64, 64)
    gfx_render_sprite_by_vertex_table(bitmap, {
      {x = 1, y = 2, z = 3, u = 0.25, v = 0.5, alpha = 1, r = 1, g = 0.5, b = 0},
      "not a vertex",
      {x = 10, y = 2, u = 1, alpha = 0.5, r = 2, g = -1, b = 1},
      {x = 10, y = 20},
      {x = 1, y = "20", v = 1, alpha = 1, r = "x"},
      {x = 99},
    })
  )lua");
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].texture, GlobalBitmap("bitmap")->handle);
  // Wrapping is used here even though the coordinates stay within 0..1, where DrawImage would
  // choose clamping.
  EXPECT_EQ(backend->draws[0].address_mode, kAddressWrap);
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorner(v[0], 1, 2, 0.25f, 0.5f);
  EXPECT_NEAR(v[0].z, 3, 1e-4);
  ExpectCorner(v[1], 10, 2, 1, 0);
  ExpectCorner(v[2], 10, 20, 0, 0);
  ExpectCorner(v[3], 1, 20, 0, 1);
  EXPECT_EQ(v[0].colour, 0xFFFF7F00u);
  // Components are clamped before packing: red 2 becomes FF, green −1 becomes 00, and alpha 0.5
  // becomes 7F.
  EXPECT_EQ(v[1].colour, 0x7FFF00FFu);
  // A vertex without colour fields is fully transparent black, yet it still counts as one of the
  // four corners.
  EXPECT_EQ(v[2].colour, 0x00000000u);
  EXPECT_EQ(v[3].colour, 0xFF000000u);
}

TEST_F(GraphicsScriptTest, VertexTableWithoutABitmapIsUntexturedAndFewerThanFourTablesDrawNothing) {
  Draw("gfx_render_sprite_by_vertex_table(nil, {{x = 1}, {x = 2}, {x = 3}})");
  EXPECT_TRUE(backend->draws.empty());
  // Four empty tables are enough for a quad, with the coordinates at 0. The second call passes a
  // number instead of a table and adds nothing, so one draw is expected from the two calls.
  Draw("gfx_render_sprite_by_vertex_table(nil, {{}, {}, {}, {}}) gfx_render_sprite_by_vertex_table(nil, 5)");
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].texture, 0u);
}

TEST_F(GraphicsScriptTest, RenderBoxIsAnUntexturedTintedRectangle) {
  // The last two arguments are the scales, 2 and 1, and the pivot before them is (0, 0). The right
  // edge is therefore at 10 + 30 · 2 = 70 and the bottom edge at 20 + 40 = 60.
  Draw("gfx_render_box(10, 20, 30, 40, 0.5, 0, '00ff00', 0, 0, 2, 1)");
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].texture, 0u);
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorner(v[0], 10, 20, 0, 0);
  ExpectCorner(v[1], 70, 20, 0, 0);
  ExpectCorner(v[2], 70, 60, 0, 0);
  ExpectCorner(v[3], 10, 60, 0, 0);
  for (const Vertex& corner : v) EXPECT_EQ(corner.colour, 0x7F00FF00u);
}

TEST_F(GraphicsScriptTest, RenderBoxRotatesAboutItsPivotWhiteByDefault) {
  Draw("gfx_render_box(100, 100, 20, 10, nil, 90, nil, 10, 5)");
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices();
  // Top-left offset (−10, −5) turned by 90 degrees is (5, −10).
  ExpectCorner(v[0], 105, 90, 0, 0);
  // The bottom-right offset (10, 5) turns into (−5, 10), which gives (95, 110).
  ExpectCorner(v[2], 95, 110, 0, 0);
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  // The record is not cleared, so the count of 1 below is still the first box.
  Draw("gfx_render_box(0, 0, 20, 0)");
  EXPECT_EQ(backend->draws.size(), 1u);  // no height, nothing drawn
}

TEST_F(GraphicsScriptTest, TiledLineRepeatsTheWholeTextureAlongTheSegment) {
  MakeImage("gfx/rope.png", "-size 16x16 xc:blue");
  Draw("gfx_render_tiled_line(10, 20, 40, 60, 8, 'gfx/rope.png', 1, 2, 3)");
  ASSERT_EQ(backend->draws.size(), 1u);
  // The texture coordinate passes 1 along the line, so clamping would smear the last column of the
  // image instead of repeating it.
  EXPECT_EQ(backend->draws[0].address_mode, kAddressWrap);
  // Length 50 at atan2(40, 30); the strip is 4 thick with its pivot at half of that.
  std::vector<Vertex> v = LogicalVertices();
  // The direction is (0.6, 0.8), so half the thickness, 2, across it is (1.6, −1.2). Added to the
  // start (10, 20), that gives (11.6, 18.8).
  ExpectCorner(v[0], 11.6f, 18.8f, 0, 0);
  // The coordinate ends at 12.5, the length 50 divided by the thickness 4.
  ExpectCorner(v[1], 41.6f, 58.8f, 12.5f, 0);
  ExpectCorner(v[2], 38.4f, 61.2f, 12.5f, 1);
  ExpectCorner(v[3], 8.4f, 21.2f, 0, 1);
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(GetTextureManager().LoadedTextures().at(0)->ref_count, 0);
  // Equal end points leave a line without length, which adds no draw to the one already recorded.
  Draw("gfx_render_tiled_line(5, 5, 5, 5, 8, 'gfx/rope.png')");
  EXPECT_EQ(backend->draws.size(), 1u);
}

TEST_F(GraphicsScriptTest, RenderLineFlushesThenDrawsTheStoredPointsWhichStay) {
  Draw(
      "gfx_render_box(0, 0, 5, 5) gfx_add_line_point(1, 2) gfx_add_line_point(3, '4') gfx_add_line_point(5, "
      "6)"
      " gfx_render_line('00ff00', 0.5) gfx_render_line()");
  // The box is drawn first, because rendering a line flushes the batch before it. The two strips
  // follow, and the second shows that the first did not use up the points. A line keeps its place
  // in the drawing order this way.
  ASSERT_EQ(backend->draws.size(), 3u);
  EXPECT_FALSE(backend->draws[0].line_strip);
  EXPECT_TRUE(backend->draws[1].line_strip);
  std::vector<Vertex> v = LogicalVertices(1);
  ASSERT_EQ(v.size(), 3u);
  ExpectCorner(v[0], 1, 2, 0, 0);
  ExpectCorner(v[1], 3, 4, 0, 0);
  ExpectCorner(v[2], 5, 6, 0, 0);
  EXPECT_EQ(v[0].colour, 0x7F00FF00u);
  EXPECT_EQ(LogicalVertices(2).size(), 3u);
  EXPECT_EQ(LogicalVertices(2)[0].colour, 0xFFFFFFFFu);
}

TEST_F(GraphicsScriptTest, TheLineBufferHoldsTheFirst1024Points) {
  Draw("for i = 1, 1025 do gfx_add_line_point(i, 0) end gfx_render_line()");
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices();
  ASSERT_EQ(v.size(), 1024u);
  // Points past the capacity are dropped, not written over the oldest ones: the last x is 1024,
  // and the point with x = 1025 is gone.
  EXPECT_FLOAT_EQ(v.back().x, 1024);
  backend->ClearRecord();
  // After a reset there are no points, and rendering then makes no draw call.
  Draw("gfx_reset_line_data() gfx_render_line()");
  EXPECT_TRUE(backend->draws.empty());
}

// The word must match in full: 'ad' is not 'add'. Case is ignored for 'add', but 'None' is not
// taken for 'none'. What matches nothing, a number included, selects the ordinary preset with
// factors 5 and 6. The comparison also fixes the order of the three calls.
TEST_F(GraphicsScriptTest, BlendingModeWordsSelectThePresets) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"'add'", {"SetBlendFactors(5, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"'Additive'", {"SetBlendFactors(5, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"'ADD'", {"SetBlendFactors(5, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"'none'", {"SetBlendFactors(2, 1)", "SetBlendEnable(0)", "SetBlendOp(add)"}},
      {"'sum'", {"SetBlendFactors(2, 2)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"'max'", {"SetBlendFactors(2, 2)", "SetBlendEnable(1)", "SetBlendOp(max)"}},
      {"'ad'", {"SetBlendFactors(5, 6)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"'None'", {"SetBlendFactors(5, 6)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"nil", {"SetBlendFactors(5, 6)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
      {"2", {"SetBlendFactors(5, 6)", "SetBlendEnable(1)", "SetBlendOp(add)"}},
  };
  for (const auto& [mode, calls] : cases)
    EXPECT_THAT(CallsOf(std::string("gfx_blending(") + mode + ")"), ElementsAreArray(calls)) << mode;
}

TEST_F(GraphicsScriptTest, BlendingSetsTheColourMaskWhenOneOfItsFlagsIsTrue) {
  // One true flag is enough to set the whole mask, and then the flags that are not true switch
  // their channels off.
  EXPECT_EQ(CallsOf("gfx_blending('add', true, false, nil, false)").back(), "SetColorMask(1, 0, 0, 0)");
  // Neither 1 nor 'x' is the boolean true, so no mask is sent and the blend operation stays the
  // last call.
  EXPECT_EQ(CallsOf("gfx_blending('add', false, 1, 'x')").back(), "SetBlendOp(add)");
}

// A script number is rounded and then raised by one for the back end: 4.4 becomes 4 and then 5,
// and '5.6' becomes 6 and then 7. Names ignore case and land on the same values. Anything else,
// such as 10 or −1, sends 2147483647, the value that keeps the present factor.
TEST_F(GraphicsScriptTest, BlendFactorsAreNumbersZeroToNineOrNamesElseKeep) {
  const std::pair<const char*, const char*> cases[] = {
      {"4, 'invsrcalpha'", "SetBlendFactors(5, 6)"},
      {"0, 9", "SetBlendFactors(1, 10)"},
      {"'ZERO', 'InvDestColor'", "SetBlendFactors(1, 10)"},
      {"4.4, '5.6'", "SetBlendFactors(5, 7)"},
      {"10, -1", "SetBlendFactors(2147483647, 2147483647)"},
      {"'bogus', true", "SetBlendFactors(2147483647, 2147483647)"},
      {"nil, {}", "SetBlendFactors(2147483647, 2147483647)"},
  };
  for (const auto& [arguments, call] : cases)
    EXPECT_THAT(CallsOf(std::string("gfx_blending_src_dest(") + arguments + ")"), ElementsAre(call))
        << arguments;
}

// The comparison is chosen by name in any case, so the number 4 switches the test off although 4
// is what 'GREATER' sends. The reference value is rounded, 7.6 to 8, and counts as 0 when it is
// missing.
TEST_F(GraphicsScriptTest, AlphaTestNamesTheComparisonAlwaysOrAnythingElseSwitchesItOff) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"'GREATER', 128", "SetAlphaFunc(4, 128)"}, {"'lessequal', '7.6'", "SetAlphaFunc(3, 8)"},
      {"'never'", "SetAlphaFunc(0, 0)"},          {"'ALWAYS', 9", "DisableAlphaTest()"},
      {"'bogus', 1", "DisableAlphaTest()"},       {"4, 1", "DisableAlphaTest()"},
  };
  // clang-format on
  for (const auto& [arguments, call] : cases)
    EXPECT_THAT(CallsOf(std::string("gfx_alpha_test(") + arguments + ")"), ElementsAre(call)) << arguments;
}

// The last four cases end in the same mode and still record a call each, so this state is not
// filtered by a cache.
TEST_F(GraphicsScriptTest, CullModeNamesInAnyCaseElseNoCulling) {
  const std::pair<const char*, const char*> cases[] = {
      {"'BACK'", "SetCull(back)"},     {"'front'", "SetCull(front)"}, {"'None'", "SetCull(none)"},
      {"'sideways'", "SetCull(none)"}, {"3", "SetCull(none)"},        {"nil", "SetCull(none)"},
  };
  for (const auto& [mode, call] : cases)
    EXPECT_THAT(CallsOf(std::string("gfx_cull(") + mode + ")"), ElementsAre(call)) << mode;
}

TEST_F(GraphicsScriptTest, DepthFollowsTheArgumentsTruthWithADepthBuffer) {
  // Without this flag depth changes are not passed on. It is set before the renderer is made anew,
  // and TearDown puts the saved configuration back.
  GetEngineConfig().zbuffer = true;
  MakeRenderer();
  // Lua's own truth applies: the string 'no' is true, and a missing argument is false.
  const std::pair<const char*, const char*> cases[] = {{"1", "SetDepthTest(1)"},
                                                       {"'no'", "SetDepthTest(1)"},
                                                       {"false", "SetDepthTest(0)"},
                                                       {"", "SetDepthTest(0)"}};
  for (const auto& [flag, call] : cases)
    EXPECT_THAT(CallsOf(std::string("gfx_depth_enable(") + flag + ")"), ElementsAre(call)) << flag;
}

// The fixture creates one batch layer, so 0 is the one valid index and the place where any index
// must end up.
TEST_F(GraphicsScriptTest, BatchLayerIsClampedToTheLayersThatExist) {
  for (const char* index : {"7", "-3", "'x'", "0.4"}) {
    RunLua(std::string("gfx_batch_layer(") + index + ")");
    EXPECT_EQ(renderer().CurrentLayer(), 0) << index;
  }
}

TEST_F(GraphicsScriptTest, ResolutionTakesEffectWithTheNextScreenGeometry) {
  MakeRenderer(BackendKind::kOpenGL, 1280, 720);
  // The function joins the five results of gfx_current_mode into one string, so that a single
  // comparison covers them.
  const std::string mode =
      "(function(w, h, f, bw, bh) return w .. ' ' .. h .. ' ' .. tostring(f) .. ' ' .. bw .. ' ' .. bh end)"
      "(gfx_current_mode())";
  EXPECT_EQ(EvalLua(mode), "1280 720 false 1280 720");
  // The height is rounded to 768 and the third argument switches the correction on. The logical
  // size stays as it was until UpdateScreenGeometry runs.
  RunLua("gfx_resolution(1024, 767.6, true)");
  EXPECT_EQ(EvalLua(mode), "1280 720 false 1280 720");
  renderer().UpdateScreenGeometry();
  EXPECT_EQ(EvalLua(mode), "1024 768 false 1280 720");
  // The smaller ratio wins: 720 / 768 = 0.9375 against 1280 / 1024 = 1.25.
  EXPECT_FLOAT_EQ(renderer().Geometry().scale_x, 0.9375f);
  // The design size itself is stored at once, without waiting for the geometry update. A value
  // that is no number is stored as 0.
  RunLua("gfx_resolution('800', {})");
  EXPECT_EQ(renderer().Geometry().design_width, 800);
  EXPECT_EQ(renderer().Geometry().design_height, 0);
  RunLua("gfx_resolution(800, '600.2')");  // correction stays on
  renderer().UpdateScreenGeometry();
  // Had the missing third argument switched the correction off, the logical size would be that of
  // the back buffer, 1280 × 720.
  EXPECT_EQ(EvalLua(mode), "800 600 false 1280 720");
  EXPECT_EQ(EvalLua("gfx_aspect_ratio_correction()"), "false");
}

// The counter has namespace scope so that the callback can reach it without a capture.
int g_toggle_requests = 0;

TEST_F(GraphicsScriptTest, FullScreenRequestsAToggleOnlyWhenTheSettingChangesAndAWindowExists) {
  GetEngineConfig().full_screen = false;
  EXPECT_EQ(EvalLua("gfx_full_screen()"), "false");
  RunLua("gfx_full_screen(true)");  // no window: the setting is stored
  // A number is not taken as a new setting. The call reads the present one, like a call without
  // arguments, whereas passing a boolean returns no value.
  EXPECT_EQ(EvalLua("gfx_full_screen(1)"), "true");
  g_toggle_requests = 0;
  SetFullScreenToggleRequest([] { return ++g_toggle_requests > 0; });
  // The setting is already true, so the callback must not be asked.
  RunLua("gfx_full_screen(true)");
  EXPECT_EQ(g_toggle_requests, 0);
  EXPECT_EQ(EvalLua("select('#', gfx_full_screen(false))"), "0");
  EXPECT_EQ(g_toggle_requests, 1);
  EXPECT_TRUE(GetEngineConfig().full_screen);  // the window shell switches it on the next frame
  EXPECT_EQ(EvalLua("select(3, gfx_current_mode())"), "true");
}

TEST_F(GraphicsScriptTest, DitheringFlagIsSetOnlyByABoolean) {
  // In Lua 0 counts as true, but it is not a boolean and leaves the flag alone, here still on from
  // the first call.
  RunLua("gfx_enable_dithering_16_bit(true) gfx_enable_dithering_16_bit(0)");
  EXPECT_EQ(EvalLua("gfx_is_dithering_16_bit_enabled()"), "true");
  RunLua("gfx_enable_dithering_16_bit(false)");
  EXPECT_EQ(EvalLua("gfx_is_dithering_16_bit_enabled()"), "false");
}

TEST_F(GraphicsScriptTest, CreatedBitmapsAreRenderTargetsThatScriptsDrawInto) {
  RunLua("bitmap = gfx_create_bitmap(64, 32, true)");
  Texture* texture = GlobalBitmap("bitmap");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(backend->textures.at(texture->handle).render_target);
  EXPECT_TRUE(backend->textures.at(texture->handle).alpha);
  EXPECT_EQ(texture->ref_count, 1);
  // The colour and opacity form the packed clear colour FFFF0000 seen in the recorded call.
  EXPECT_EQ(EvalLua("gfx_render_target(bitmap, 'ff0000', 1)"), "true");
  EXPECT_TRUE(renderer().IsRenderToTextureActive());
  EXPECT_THAT(backend->CallsStartingWith("BeginRenderTarget"),
              ElementsAre("BeginRenderTarget(" + std::to_string(texture->handle) + ", FFFF0000, 0)"));
  // A call without a bitmap ends the target and returns nothing, so counting the results tells it
  // from a failed begin.
  EXPECT_EQ(EvalLua("select('#', gfx_render_target())"), "0");
  EXPECT_FALSE(renderer().IsRenderToTextureActive());
  // When no colour is given the target is cleared to 00000000, not to the opaque white that
  // drawing functions use by default.
  EXPECT_EQ(EvalLua("gfx_render_target(bitmap)"), "true");
  EXPECT_EQ(backend->CallsStartingWith("BeginRenderTarget").back(),
            "BeginRenderTarget(" + std::to_string(texture->handle) + ", 00000000, 0)");
  EXPECT_EQ(EvalLua("gfx_create_bitmap(0, 10)"), "nil");
  EXPECT_EQ(EvalLua("gfx_create_bitmap(16, 16, 1) ~= nil"), "true");
  // The record is ordered by handle, so its last entry is the bitmap just created as long as
  // handles grow.
  EXPECT_FALSE(backend->textures.rbegin()->second.alpha);  // only true asks for alpha
}

TEST_F(GraphicsScriptTest, AReleasedBitmapIsCollectedAndItsValueIsNeverFollowedAgain) {
  RunLua("bitmap = gfx_create_bitmap(8, 8) gfx_release_bitmap(bitmap)");
  EXPECT_FALSE(reports->Contains("gfx_release_bitmap(NULL)"));
  // Releasing brings the reference count down; the collection is what removes the texture from the
  // manager and the back end.
  RunLua("gfx_garbage_collect()");
  EXPECT_EQ(GetTextureManager().BlankTextureCount(), 0u);
  EXPECT_TRUE(backend->textures.empty());
  // The global still holds the old value. It must be recognised as stale before anything is read
  // through it, and it is then treated like a missing bitmap.
  RunLua("gfx_release_bitmap(bitmap)");
  EXPECT_TRUE(reports->Contains("gfx_release_bitmap(NULL)"));
  backend->ClearRecord();
  EXPECT_EQ(EvalLua("select('#', gfx_render_target(bitmap))"),
            "0");  // as for no bitmap: back to the back buffer
  EXPECT_TRUE(backend->CallsStartingWith("BeginRenderTarget").empty());
}

TEST_F(GraphicsScriptTest, ReleasingNoBitmapWarns) {
  RunLua("gfx_release_bitmap()");
  EXPECT_TRUE(reports->Contains("WARNING AT lua_api"));
  EXPECT_TRUE(reports->Contains("gfx_release_bitmap(NULL)"));
}

TEST_F(GraphicsScriptTest, LoadBitmapGivesTheAtlasTextureWithAReference) {
  temp.WriteFile("data/db/images.txt", "coin,gfx/atlas,0,0,8,8,1\n");
  MakeImage("gfx/atlas.png", "-size 16x16 xc:red");
  // The texture manager was made in SetUp, before this file existed, so the database has to be
  // read now for the atlas to be known.
  GetTextureManager().LoadImageDatabase();
  RunLua("atlas = gfx_load_bitmap('gfx/atlas')");
  Texture* texture = GlobalBitmap("atlas");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->loaded);
  EXPECT_EQ(texture->ref_count, 1);
  // A name that cannot be resolved returns no value at all, not a nil, which is why the results
  // are counted.
  EXPECT_EQ(EvalLua("select('#', gfx_load_bitmap('gfx/nothing'))"), "0");
  EXPECT_EQ(EvalLua("select('#', gfx_load_bitmap())"), "0");
  RunLua("gfx_release_bitmap(atlas)");
  EXPECT_EQ(texture->ref_count, 0);
}

TEST_F(GraphicsScriptTest, CachedImagesStayThroughGarbageCollection) {
  MakeImage("gfx/ship.png", "-size 32x16 xc:red");
  EXPECT_EQ(EvalLua("type(texmgr_cache_image('gfx/ship.png'))"), "number");
  // Caching differs from drawing here: the image has to stay loaded although no bitmap value
  // refers to it. The memory information is written to the reports, where the name is looked for.
  RunLua("gfx_garbage_collect() texmgr_memory_info()");
  ASSERT_EQ(GetTextureManager().LoadedTextures().size(), 1u);
  EXPECT_TRUE(GetTextureManager().LoadedTextures()[0]->loaded);
  EXPECT_TRUE(reports->Contains("Texture: gfx/ship.png"));
}

TEST_F(GraphicsScriptTest, UnimplementedFunctionsWarnAndScreenshotDoesNothing) {
  RunLua("gfx_sprite_params(1, 2) gfx_crop_sprite('x')");
  std::string log = reports->Log();
  size_t first = log.find("NOT IMPLEMENTED");
  ASSERT_NE(first, std::string::npos);
  // The second search starts one character after the first hit, so it cannot find the same warning
  // again.
  EXPECT_NE(log.find("NOT IMPLEMENTED", first + 1), std::string::npos);  // one warning each
  EXPECT_TRUE(reports->Contains("WARNING AT lua_api"));
  backend->ClearRecord();
  RunLua("gfx_screenshot()");
  EXPECT_TRUE(backend->calls.empty());
}

using GraphicsScriptDeathTest = GraphicsScriptTest;

// The alias gives the suite a name ending in DeathTest, and GoogleTest runs such suites ahead of
// the others. The set-up is still that of GraphicsScriptTest.
TEST_F(GraphicsScriptDeathTest, BadArgumentsNeverCrash) {
  MakeImage("gfx/ship.png", "-size 32x16 xc:red");
  ExpectBadArgumentsAreHandled();
}

}  // namespace
}  // namespace brio::testing
