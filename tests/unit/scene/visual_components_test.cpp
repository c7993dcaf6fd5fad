// The other visual components: the fader's wave over time (a fixed time step), rectangle fitting
// and drawing, the textured quad's image and sizes, the fluid box's nine cells and layout on the
// recording back end, the script-drawn component, and the fatal errors of fitting and textures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/renderer.h"
#include "scene/entity.h"
#include "scene/fader_component.h"
#include "scene_data_fixture.h"

namespace brio::testing {
namespace {

// Builds visual components in Lua under one entity and checks them through script getters or the
// quads kept by the recording back end. The constructor defines the Lua helpers: attach makes a
// component from its class name, attaches it and then gives it its layout table, while alphas
// steps the scene and samples the entity's alpha. Render produces exactly one recorded frame.
// FluidBoxTest adds a small frame image and turns the drawn cells into text that can be compared
// at a glance.
class VisualTest : public SceneDataTest {
 protected:
  VisualTest() {
    RunLua(R"(
      scene = NewCppScene()
      layer = new_layer(scene, "layer")
      entity = new_entity(layer, "holder", 0, 0)
      function attach(class, data)
        local c = _G["NewCpp" .. class]()
        entity:AttachComponent(c)
        if data then c:CppDeserialize(data) end
        return c
      end
      -- the owner's alpha after each of `steps` updates of `dt` seconds
      function alphas(steps, dt)
        local t = {}
        for i = 1, steps do scene:Update(dt) t[i] = string.format("%.3f", entity:Alpha()) end
        return table.concat(t, " ")
      end
    )");
  }
  void Render() {
    backend->ClearRecord();
    // The zero-length update lets changed positions and scales take effect without moving time on.
    // Scripts see it too, as OnUpdate(0).
    RunLua("scene:Update(0) scene:Render()");
    // Quads can still be waiting in the renderer after the scene has rendered; flushing hands them
    // to the back end, where the tests look.
    GetRenderer().Flush(kFlushAllLayers);
  }
};

TEST_F(VisualTest, FaderWavesTheOwnersAlphaOverTwoSecondsAndRepeats) {
  RunLua("fader = attach('FaderComponent') entity:SetAlpha('0 1 5')");  // an animation it overrides
  // The wave is (1 − cos πt) / 2 with a period of 2 s. The first update writes the value for t = 0
  // and the second that for 0.25 s, which is 0.146; the peak 1 comes at 1 s and the ninth sample
  // starts again at 0.
  EXPECT_EQ(EvalLua("alphas(10, 0.25)"), "0.000 0.146 0.500 0.854 1.000 0.854 0.500 0.146 0.000 0.146");
  EXPECT_EQ(EvalLua("entity:IsAlphaInterpolating()"), "false");
  // Equal limits flatten the wave, so the alpha is 0.5 whatever the time.
  RunLua("fader:SetMinOpacity(0.5) fader:SetMaxOpacity(0.5)");
  EXPECT_EQ(EvalLua("alphas(5, 0.3)"), "0.500 0.500 0.500 0.500 0.500");
}

TEST_F(VisualTest, DampedFaderFadesInOnceAndStaysOutForTheRestOfTheCycle) {
  // Until 0.5 s the plain wave is multiplied by 1 − (t / 0.5)², and after that the alpha is 0. At
  // 0.25 s this gives 0.146 × 0.75 = 0.110, and at 0.375 s 0.309 × 0.4375 = 0.135. The 17th sample
  // falls at 2 s, the start of the next cycle, so the two samples after it repeat the rise.
  RunLua("fader = attach('FaderComponent', {dampingTime = 0.5})");
  // One cycle in steps of 0.125 s: a short rise and fall within the first half second, then 0.
  EXPECT_EQ(EvalLua("alphas(17, 0.125)"),
            "0.000 0.036 0.110 0.135 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 "
            "0.000");
  EXPECT_EQ(EvalLua("alphas(2, 0.125)"), "0.036 0.110");  // the next cycle
}

TEST_F(VisualTest, RandomFaderDriftsByHundredthsWithinItsRandomness) {
  // The fader is built in C++ here because the test reads its frequency_offset field after each
  // update.
  auto* entity = new Entity;
  auto* fader = new FaderComponent;
  entity->AttachComponent(fader);
  fader->frequency = 20;  // a cycle every 0.1 s
  fader->randomness = 0.05f;
  std::set<int> offsets;
  // 2000 frames of 0.01 s are 20 s, or about 200 cycles, which gives the drift many chances to
  // move.
  for (int frame = 0; frame < 2000; ++frame) {
    fader->Update(0.01f);
    float hundredths = fader->frequency_offset * 100;
    // In hundredths the offset has to be a whole number, and randomness 0.05 limits it to 5 either
    // way. The small tolerances only absorb float rounding.
    ASSERT_NEAR(hundredths, std::round(hundredths), 1e-3) << frame;
    ASSERT_LE(std::fabs(hundredths), 5.001f) << frame;
    offsets.insert(int(std::lround(hundredths)));
  }
  // Between −5 and 5 there are eleven possible values; seeing five of them shows movement without
  // depending on one random sequence.
  EXPECT_GE(offsets.size(), 5u);  // the drift does change from cycle to cycle
  DestroyObject(entity);
}

TEST_F(VisualTest, RectangleFitsTheUnionPlusPaddingAndNeverShrinks) {
  RunLua(R"(
    a = attach('RectangleComponent') a:SetId('a') a:SetSize(60, 50)
    b = attach('RectangleComponent') b:SetXY(40, 0) b:SetSize(60, 10)
    -- the fitting rectangles keep out of one another's unions
    small = attach('RectangleComponent', {w = 10, h = 10, fitToComponent = "*", padding = 4, excludeFromArea = true})
    wide = attach('RectangleComponent', {width = 200, height = 10, fitToComponent = "*", padding = 4,
                                         excludeFromArea = true})
    named = attach('RectangleComponent', {fitToComponent = "a", padding = 1, excludeFromArea = true})
    unset = attach('RectangleComponent', {width = 5, height = 5, padding = 9, excludeFromArea = true})
    entity:PrepareComponents()
  )");
  // Rectangle a covers 0 to 60 by 0 to 50 and b covers 40 to 100 by 0 to 10, so their union is 100
  // × 50. Padding 4 on both sides makes 108 × 58.
  EXPECT_EQ(EvalLua("join(small:Size())"), "108 58");
  // The given 200 is wider than 108 and stays, while the height still grows from 10 to 58.
  EXPECT_EQ(EvalLua("join(wide:Size())"), "200 58");  // per direction
  // Fitting to a alone gives 60 + 2 by 50 + 2. The next one names no target, so its padding has no
  // effect and its size stays 5 × 5.
  EXPECT_EQ(EvalLua("join(named:Size())"), "62 52");
  EXPECT_EQ(EvalLua("join(unset:Size())"), "5 5");
  RunLua("entity:PrepareComponents()");  // fitting again changes nothing
  EXPECT_EQ(EvalLua("join(small:Size())"), "108 58");
}

TEST_F(VisualTest, RectangleDrawsOneUntexturedQuadInItsTint) {
  RunLua("r = attach('RectangleComponent', {width = 0, height = 10, color = 'ff8000'}) r:SetAlpha(0.5)");
  Render();
  EXPECT_TRUE(backend->draws.empty());  // width 0 draws nothing
  RunLua("r:SetWidth(30) r:SetPivot(10, 5) entity:SetXY(100, 100)");
  Render();
  std::vector<DrawnRect> rects = DrawnRects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].width(), 30);
  EXPECT_EQ(backend->draws[0].texture, 0u);
  // The colour word has alpha in its top byte: 0.5 × 255 is 127.5, cut to 127 or 0x7F, followed by
  // the tint ff8000. Texture 0 stands for no texture.
  EXPECT_EQ(backend->draws[0].vertices[0].colour, 0x7FFF8000u);
}

TEST_F(VisualTest, TexturedQuadTakesItsImagesSizeWithAutoSize) {
  MakeImage("quad.png", "-size 64x32 xc:green");
  RunLua("q = attach('TexturedQuadComponent')");
  // Without an image the quad starts at 100 × 100, so the later 64 × 32 can only come from the
  // bitmap.
  EXPECT_EQ(EvalLua("join(q:QuadWidth(), q:QuadHeight())"), "100 100");
  // Auto size is switched on before the bitmap is set, so that setting it copies the image's size.
  // The number 1 is accepted and reads back as true.
  RunLua("q:SetAutoSize(1) q:SetBitmap('quad')");
  EXPECT_EQ(EvalLua("join(q:AutoSize(), q:GetBitmap(), q:QuadWidth(), q:QuadHeight())"), "true quad 64 32");
  EXPECT_EQ(EvalLua("join(q:BitmapHeight(), q:BitmapWidth())"), "64 32");  // horizontal, vertical
  RunLua("q:SetMinU(0.5) q:SetQuadWidth('12.7')");
  EXPECT_EQ(EvalLua("join(q:MinU(), q:MinMaxUV())"), "0 0 0 1 1");
  // The width is kept as a whole number: the text '12.7' is converted and its fraction dropped.
  EXPECT_EQ(EvalLua("q:QuadWidth()"), "12");
  // Keys that the table leaves out keep their values, which is why height 32 and bitmap quad are
  // still there when the component is saved.
  RunLua("q:CppDeserialize({minu = 0.25, maxv = 0.5, width = 64}) out = {} q:CppSerialize(out)");
  EXPECT_EQ(EvalLua("join(q:MinMaxUV())"), "0.25 0 1 0.5");
  EXPECT_EQ(EvalLua("join(out.bitmap, out.width, out.height, out.minu, out.maxv)"), "quad 64 32 0.25 0.5");
  Render();
  ASSERT_EQ(DrawnRects().size(), 1u);
  EXPECT_FLOAT_EQ(DrawnRects()[0].width(), 64);
  EXPECT_NE(backend->draws[0].texture, 0u);
}

TEST_F(VisualTest, TexturedQuadWarnsAboutMissingTextures) {
  // A table with no bitmap key and one with an empty name give different warnings. Both name the
  // entity, holder, so that a layout can be searched for it.
  RunLua("layer:SetInEditor(true) q = attach('TexturedQuadComponent', {})");
  EXPECT_TRUE(reports.Contains("TexturedQuadComponent in holder is missing texture definition"))
      << reports.Log();
  RunLua("q:CppDeserialize({bitmap = ''})");
  EXPECT_TRUE(reports.Contains("Can't find texture '' in 'holder'")) << reports.Log();
  Render();
  EXPECT_TRUE(backend->draws.empty());
}

// A 48 × 30 frame: columns of 16 pixels, rows of 10, on a 64 × 32 texture.
class FluidBoxTest : public VisualTest {
 protected:
  FluidBoxTest() { MakeImage("frame.png", "-size 48x30 xc:white"); }
  // The drawn rectangles relative to the first one's corner, as "left,top,width,height" each.
  std::string CellLayout() {
    Render();
    std::vector<DrawnRect> rects = DrawnRects();
    std::string text;
    for (const DrawnRect& r : rects) {
      char cell[64];
      // Offsets are taken from the first rectangle, so the entity's position drops out of the
      // text. This relies on the top-left cell being drawn first. %g prints whole sizes without
      // decimals.
      std::snprintf(cell, sizeof cell, "%s%g,%g,%g,%g", text.empty() ? "" : " ", r.left - rects[0].left,
                    r.top - rects[0].top, r.width(), r.height());
      text += cell;
    }
    return text;
  }
};

TEST_F(FluidBoxTest, TheMiddleRowAndColumnStretchToTheSize) {
  RunLua("box = attach('FluidBoxComponent', {bitmap = 'frame', w = 80, h = 50})");
  EXPECT_EQ(EvalLua("join(box:Size())"), "80 50");
  // The corners keep 16 × 10 and the middle takes the rest: 80 − 2 × 16 = 48 across and 50 − 2 ×
  // 10 = 30 down. The cells are drawn row by row from the left.
  EXPECT_EQ(CellLayout(),
            "0,0,16,10 16,0,48,10 64,0,16,10 "
            "0,10,16,30 16,10,48,30 64,10,16,30 "
            "0,40,16,10 16,40,48,10 64,40,16,10");
  // Texture coordinates: the top-left cell is the image's first third of 48 on a 64-wide texture.
  const RecordedDraw& draw = backend->draws.at(0);
  // Starting the minimum at 1 and the maximum at 0 lets any coordinate in the range replace them.
  // The first four vertices belong to the top-left cell.
  float u_min = 1, u_max = 0;
  for (size_t i = 0; i < 4; ++i) {
    u_min = std::fmin(u_min, draw.vertices[i].u);
    u_max = std::fmax(u_max, draw.vertices[i].u);
  }
  EXPECT_FLOAT_EQ(u_min, 0);
  EXPECT_FLOAT_EQ(u_max, 16.0f / 64);
}

// An image under three pixels has empty outer cells: the whole image is the middle cell, and it
// stretches to the size asked for.
TEST_F(FluidBoxTest, AnImageUnderThreePixelsStretchesWhole) {
  MakeImage("tiny.png", "-size 2x2 xc:white");
  // A third of 2 pixels is 0 in whole numbers, so no outer column or row takes space from the 50 ×
  // 50 asked for.
  RunLua("box = attach('FluidBoxComponent', {bitmap = 'tiny', w = 50, h = 50})");
  EXPECT_EQ(EvalLua("join(box:Size())"), "50 50");
  Render();
  // The outline of all the rectangles is compared, so the test does not depend on how many quads
  // make up the box.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const DrawnRect& r : DrawnRects()) {
    left = std::fmin(left, r.left);
    top = std::fmin(top, r.top);
    right = std::fmax(right, r.right);
    bottom = std::fmax(bottom, r.bottom);
  }
  EXPECT_FLOAT_EQ(right - left, 50);
  EXPECT_FLOAT_EQ(bottom - top, 50);
}

TEST_F(FluidBoxTest, SizesLayOutWithFractionalRepeatsAndScaleThePivot) {
  RunLua("box = attach('FluidBoxComponent', {bitmap = 'frame'})");
  EXPECT_EQ(EvalLua("join(box:Width(), box:Height(), box:Pivot())"),
            "48 30 0 0");                              // the natural size, pivot 0, 0
  RunLua("box:SetPivot(24, 15) box:SetSize(60, 20)");  // below the natural height: one repeat
  // The pivot follows the requested size: 24 × 60 / 48 = 30 and 15 × 20 / 30 = 10. The height
  // itself stops at the natural 30, yet the pivot is still scaled by the requested 20.
  EXPECT_EQ(EvalLua("join(box:Width(), box:Height(), box:Pivot())"), "60 30 30 10");
  // The middle column gets 60 − 32 = 28, which is 1.75 repeats of its 16 pixels, and the right one
  // starts at 16 + 28 = 44. The 28 characters compared end at the third cell's width.
  EXPECT_EQ(CellLayout().substr(0, 28), "0,0,16,10 16,0,28,10 44,0,16");
}

TEST_F(FluidBoxTest, CentreAndMirroring) {
  RunLua(
      "box = attach('FluidBoxComponent', {bitmap = 'frame', cx = 10, cy = 5, mirror_x = true}) "
      "entity:SetXY(200, 100)");
  EXPECT_EQ(EvalLua("join(box:Pivot())"), "38 5");  // mirrored: width − cx
  Render();
  const RecordedDraw& draw = backend->draws.at(0);
  // Mirrored as a whole: the top-left cell shows the image's right column, its left edge the
  // image's right edge.
  size_t leftmost = 0;
  // The leftmost vertex is searched for because mirroring may change which corner comes first in
  // the quad.
  for (size_t i = 1; i < 4; ++i)
    if (draw.vertices[i].x < draw.vertices[leftmost].x) leftmost = i;
  // The image's right edge lies at 48 on the 64-wide texture, so u is 0.75 there and not 1.
  EXPECT_FLOAT_EQ(draw.vertices[leftmost].u, 48.0f / 64);
}

TEST_F(FluidBoxTest, FittingGrowsThroughTheLayout) {
  // The target is 100 × 60, and padding 2 on both sides makes 104 × 64. This class spells its key
  // fit_to_component, while the rectangle uses fitToComponent.
  RunLua(R"(
    r = attach('RectangleComponent') r:SetSize(100, 60)
    box = attach('FluidBoxComponent', {bitmap = 'frame', fit_to_component = '*', padding = 2})
    entity:PrepareComponents()
  )");
  EXPECT_EQ(EvalLua("join(box:Size())"), "104 64");
}

// Every layout key reads a number written as text as the number, and a text key reads a number as
// its text, as the table readers do at the object level.
TEST_F(FluidBoxTest, LayoutKeysReadNumbersWrittenAsText) {
  struct Case {
    const char* make;
    const char* read;
    const char* expected;
  };
  // Number keys accept surrounding spaces and hexadecimal, so ' 8 ' is 8 and '0x10' is 16. The
  // colour goes the other way: the number 123456 is taken as the digits of a colour word. With
  // autoPivot a 20 × 10 box gets the pivot 10, 5, its middle.
  const Case cases[] = {
      {"attach('RectangleComponent', {w = '12.5', h = '4'})", "join(c:Size())", "12.5 4"},
      {"attach('RectangleComponent', {width = '7', height = ' 8 '})", "join(c:Size())", "7 8"},
      {"attach('RectangleComponent', {pivotX = '3', pivotY = '0x10'})", "join(c:Pivot())", "3 16"},
      {"attach('RectangleComponent', {color = 123456})", "c:Color()", "123456"},
      {"attach('RectangleComponent', {fitToComponent = 5, padding = '2'})",
       "(function() local t = {} c:CppSerialize(t) return join(t.fitToComponent, t.padding) end)()", "5 2"},
      {"attach('TexturedQuadComponent', {minu = '0.25', maxv = '0.5', width = '64'})",
       "join(c:MinU(), c:MaxV(), c:QuadWidth())", "0.25 0.5 64"},
      {"attach('CircleAreaComponent', {radius = '5', width = '9', pivotX = '2'})",
       "join(c:Radius(), c:Width(), c:PivotX())", "5 9 2"},
      {"attach('FaderComponent', {frequency = '2', minOpacity = '0.5', isLooping = false})",
       "join(c:Frequency(), c:MinOpacity(), c:IsLooping())", "2 0.5 false"},
      {"attach('FluidBoxComponent', {bitmap = 'frame', w = '80', h = '50'})", "join(c:Size())", "80 50"},
      {"attach('BoxAreaComponent', {width = '20', height = '10', autoPivot = true})",
       "join(c:Width(), c:Height(), c:Pivot())", "20 10 10 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    RunLua(std::string("c = ") + c.make);
    EXPECT_EQ(EvalLua(c.read), c.expected);
  }
}

TEST_F(VisualTest, ScriptComponentCallsItsMethodsAndKeepsTheRenderState) {
  // OnUpdate is in place before CppDeserializeEnd is called. Below, that call is repeated once
  // OnRender has been added, before the frame that is expected to run it.
  RunLua(R"(
    calls = {}
    lua = NewCppLuaComponent()
    function lua:OnUpdate(dt) calls[#calls + 1] = "update " .. dt end
    entity:AttachComponent(lua)
    lua:SetBlending("add")
    lua:CppDeserializeEnd()
    scene:Update(0.5)
  )");
  EXPECT_EQ(EvalLua("table.concat(calls, ' ')"), "update 0.5");
  Render();  // no OnRender: nothing drawn, the blend state set and put back
  EXPECT_TRUE(backend->draws.empty());
  EXPECT_EQ(backend->CallsStartingWith("SetBlend").size() >= 2, true);
  // The list is emptied last, so it holds only what the next Render causes: the zero-length update
  // first and then the render call.
  RunLua("function lua:OnRender() calls[#calls + 1] = 'render' end lua:CppDeserializeEnd() calls = {}");
  Render();
  EXPECT_EQ(EvalLua("table.concat(calls, ' ')"), "update 0 render");
}

using VisualDeathTest = FluidBoxTest;

TEST_F(VisualDeathTest, FitTargetsNamingNoComponentAndMissingTexturesAreFatal) {
  // Each row pairs a script with the end of its fatal message. The empty target leaves two spaces
  // where the name would be, so '' counts as a name that matches nothing and not as no fitting at
  // all.
  const char* cases[][2] = {
      {"attach('RectangleComponent', {fitToComponent = 'nothing'}) entity:PrepareComponents()",
       "rectangle/fitToComponent: component nothing not found"},
      {"attach('FluidBoxComponent', {bitmap = 'frame', fit_to_component = ''}) entity:PrepareComponents()",
       "fluid_box/fit_to_component: component  not found"},
      {"attach('FluidBoxComponent', {bitmap = 'absent'})", "FluidBoxComponent is missing texture definition"},
      {"attach('FluidBoxComponent', {})", "FluidBoxComponent is missing texture definition"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    // The script runs in a child process, so one fatal case does not stop the next. If nothing
    // fails, exit(0) gives a code other than the expected 3, and the test fails.
    EXPECT_EXIT((RunLua(c[0]), std::exit(0)), ::testing::ExitedWithCode(3),
                std::string("ERROR AT .*") + c[1]);
  }
}

}  // namespace
}  // namespace brio::testing
