// RenderableComponent through a bitmap component: the name tables, colour parsing, pivots,
// bounds and the point test, the render state around drawing, hover opacity, serialisation
// round trips and layout tables with wrong types.
#include "scene/renderable_component.h"

#include <gtest/gtest.h>

#include "component_fixture.h"
#include "scene/bitmap_component.h"
#include "scene/entity.h"

namespace brio::testing {
namespace {

// A hit area that counts the requests to size itself anew.
class CountingArea : public CollidableComponent {
 public:
  // No point is ever inside, so the area takes no hits and serves purely as a counter.
  bool IsPointInside(float, float) override { return false; }
  void AutoSize() override { ++resizes; }
  int resizes = 0;
};

class RenderableTest : public ComponentTest {
 protected:
  // Leaves one bitmap component in the script global c, already attached to the entity e, so the
  // tests' scripts can use both names straight away.
  RenderableTest() { RunLua("c = NewCppBitmapComponent(); e:AttachComponent(c)"); }
};

// Digits fill the colour from its low end, so '12345' gives 012345 and an empty text gives black,
// while digits beyond the sixth from the right have no effect. Text that is not hexadecimal raises
// no error: 'zz' reads as 0000ff and '-1' as 000001.
TEST_F(RenderableTest, ColorsParseFromTheLastCharacterAndPrintAsSixDigits) {
  struct Case {
    const char* text;
    const char* color;
    // clang-format off
  } cases[] = {
      {"ff8000", "ff8000"}, {"#ff8000", "ff8000"}, {"80ff8000", "ff8000"},  // alpha byte ignored
      {"FF8000", "ff8000"}, {"zz", "0000ff"},      {"-1", "000001"},
      {"", "000000"},       {"12345", "012345"},
  };
  // clang-format on
  for (const Case& c : cases) {
    RunLua(std::string("c:SetColor('") + c.text + "')");
    EXPECT_EQ(EvalLua("c:Color()"), c.color) << c.text;
  }
}

TEST_F(RenderableTest, BlendModeNamesFallBackToNormal) {
  // clang-format off
  struct Case {
    const char* name;
    const char* blending;
  } cases[] = {{"Additive", "add"}, {"ADD", "add"},  {"MAX", "max"},      {"sum", "sum"},
               {"None", "none"},    {"nonex", "normal"}, {"whatever", "normal"}, {"ad", "normal"}};
  // One component serves the whole table, so the order of the rows matters: 'nonex' follows
  // 'None', and its result shows that an unknown name resets the mode to normal instead of keeping
  // the one set before.
  for (const Case& c : cases) {
    RunLua(std::string("c:SetBlending('") + c.name + "')");
    EXPECT_EQ(EvalLua("c:Blending()"), c.blending) << c.name;
  }
  // clang-format on
}

TEST_F(RenderableTest, FactorAndAlphaTestNamesIgnoreCaseAndFallBack) {
  // A factor that was never set reads as an empty string. Comparing it with '' inside the script
  // gives a visible "true", where a joined blank would be easy to misread.
  EXPECT_EQ(EvalLua("join(c:BlendingSrc() == '', c:BlendingDst() == '', c:AlphaTestFunction())"),
            "true true ALWAYS");
  RunLua(
      "c:SetBlendingSrc('srcAlpha'); c:SetBlendingDst('INVDESTCOLOR'); "
      "c:SetAlphaTestFunction('greaterequal')");
  EXPECT_EQ(EvalLua("join(c:BlendingSrc(), c:BlendingDst(), c:AlphaTestFunction())"),
            "SRCALPHA INVDESTCOLOR GREATEREQUAL");
  // Both names replace valid ones set above, so the result shows a bad name clearing SRCALPHA and
  // GREATEREQUAL, not merely leaving a default alone.
  RunLua("c:SetBlendingSrc('bogus'); c:SetAlphaTestFunction('sometimes')");
  EXPECT_EQ(EvalLua("join(c:BlendingSrc() == '', c:AlphaTestFunction())"), "true ALWAYS");
  RunLua("c:SetAlphaTestFunction('never')");
  EXPECT_EQ(EvalLua("c:AlphaTestFunction()"), "NEVER");
}

TEST_F(RenderableTest, PivotsSizesAndAutoPivot) {
  RunLua("c:SetSize(31, 20); c:SetAutoPivot(true)");
  // The automatic pivot is half the size without its fraction: 31 / 2 gives 15 and 20 / 2 gives
  // 10.
  EXPECT_EQ(EvalLua("join(c:Pivot())"), "15 10");
  EXPECT_EQ(EvalLua("join(c:IsAutoPivot(), c:Size())"), "true 31 20");
  RunLua("c:SetPivot(3); c:SetWidth(7)");
  // A single argument to SetPivot sets x and makes y zero. Half of the new width 7 is also 3, so
  // it is y = 0, not 10, that tells the explicit pivot from an automatic one.
  EXPECT_EQ(EvalLua("join(c:PivotX(), c:PivotY(), c:Width(), c:Height())"), "3 0 7 20");
  RunLua("c:SetPivot('x', 4)");
  // A text that is no number counts as 0 here and raises no error.
  EXPECT_EQ(EvalLua("join(c:Pivot())"), "0 4");
}

TEST_F(RenderableTest, EverySizeChangeResizesTheOwnersHitArea) {
  auto* area = new CountingArea;  // the entity owns it
  Object<Entity>("e")->AttachComponent(area);
  RunLua("c:SetSize(3, 4); c:SetWidth(2); c:SetHeight(1); c:SetPivot(1, 1)");
  // One request comes from each of the three size setters, SetSize counting once although it
  // changes both dimensions, and none from SetPivot.
  EXPECT_EQ(area->resizes, 3);
}

TEST_F(RenderableTest, RelativeToPlacesAComponentOnALivingSibling) {
  // The ghost is killed before f is prepared, so f finds no living sibling of that name and is
  // placed from the entity: 100 + 5 = 105, not 155. For d the base is alive, which gives 100 + 10
  // + 5 = 115.
  RunLua(R"(
    e:SetXY(100, 0); c:SetId('base'); c:SetX(10)
    d = NewCppBitmapComponent(); e:AttachComponent(d)
    d:CppDeserialize({relativeTo = 'base', x = 5}); d:Prepare()
    f = NewCppBitmapComponent(); e:AttachComponent(f)
    ghost = NewCppBitmapComponent(); e:AttachComponent(ghost); ghost:SetId('ghost'); ghost:SetX(50); ghost:Kill()
    f:CppDeserialize({relativeTo = 'ghost', x = 5}); f:Prepare()
    scene:Update(0)
  )");
  EXPECT_EQ(EvalLua("join(d:XAbs(), f:XAbs())"), "115 105");
}

TEST_F(RenderableTest, KillCallsTheComponentsHandlerAndItsLayersFunction) {
  // The component has two handlers, its own on_kill function and the layer function named in its
  // data, and both must run. The loose component has no owner and so no layer to search; killing
  // it must still mark it dead, and the value of lost stays 'doomed'.
  RunLua(R"(
    function layer:lost(component) lost = component:Id() end
    function c:on_kill() own = true end
    c:CppDeserialize({on_kill = 'lost', id = 'doomed'}); c:CppDeserializeEnd()
    c:Kill()
    loose = NewCppBitmapComponent(); loose:CppDeserialize({on_kill = 'lost'}); loose:Kill()
  )");
  EXPECT_EQ(EvalLua("join(own, lost, c:IsDead(), loose:IsDead())"), "true doomed true true");
}

TEST_F(RenderableTest, BooleanSettersRefuseOtherValues) {
  for (const char* call : {"c:SetAutoPivot(1)", "c:SetMouseHighlight('true')", "c:SetMouseHighlight()"}) {
    // pcall returns false and the message, and select(2, ...) keeps the message for the match. A
    // call that succeeds returns no message to match, so it cannot pass as a refusal.
    EXPECT_EQ(EvalLua(std::string("select(2, pcall(function() ") + call +
                      " end)):match('Wrong argument for function') ~= nil"),
              "true")
        << call;
  }
}

TEST_F(RenderableTest, PointTestIncludesTheLeftTopEdgesAndExcludesTheRightBottomOnes) {
  // The pivot moves the rectangle left and up from the entity: it runs from 100 - 5 = 95 to 125
  // across and from 50 - 4 = 46 to 66 down. The update comes last because the test uses absolute
  // positions, which it brings up to date.
  RunLua("e:SetXY(100, 50); c:SetSize(30, 20); c:SetPivot(5, 4); scene:Update(0)");
  // clang-format off
  struct Case {
    float x, y;
    const char* inside;
  } cases[] = {{95, 46, "true"},      {124.9f, 65.9f, "true"}, {125, 50, "false"},
               {100, 66, "false"},    {94.9f, 50, "false"},    {100, 45.9f, "false"}};
  for (const Case& c : cases) {
    // std::to_string writes six decimals, so 124.9f reaches the script as 124.900002, still short
    // of the edge at 125.
    EXPECT_EQ(EvalLua("c:IsPointInside(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"), c.inside)
        << c.x << ", " << c.y;
  }
  // clang-format on
}

TEST_F(RenderableTest, BoundsAreThePivotedScaledRectangleInTheOwnersSpace) {
  // The scale applies to the position as well as to the size: left is (10 - 5) * 2 = 10 and right
  // (10 - 5 + 30) * 2 = 70; top is (20 - 5) * 2 = 30 and bottom (20 - 5 + 10) * 2 = 50.
  RunLua("c:SetXY(10, 20); c:SetScale(2); c:SetSize(30, 10); c:SetPivot(5, 5)");
  Bounds bounds{};
  ASSERT_TRUE(Object<RenderableComponent>("c")->GetBounds(&bounds));
  EXPECT_FLOAT_EQ(bounds.left, 10);
  EXPECT_FLOAT_EQ(bounds.top, 30);
  EXPECT_FLOAT_EQ(bounds.right, 70);
  EXPECT_FLOAT_EQ(bounds.bottom, 50);
}

TEST_F(RenderableTest, DataSetsBothFactorsOnlyWhenBothAreGiven) {
  struct Case {
    const char* table;
    const char* factors;
  } cases[] = {
      {"{blendingSrc = 'ONE'}", " "},
      {"{blendingDst = 'ONE'}", " "},
      {"{blendingSrc = 'ONE', blendingDst = ''}", " "},
      {"{blendingSrc = 'one', blendingDst = 'zero'}", "ONE ZERO"},
  };
  for (const Case& c : cases) {
    // A new component for every row keeps factors from an earlier row out of the result. Two unset
    // factors join to a single space, the separator between two empty strings.
    RunLua(std::string("d = NewCppBitmapComponent(); d:CppDeserialize(") + c.table + ")");
    EXPECT_EQ(EvalLua("join(d:BlendingSrc(), d:BlendingDst())"), c.factors) << c.table;
  }
}

TEST_F(RenderableTest, SerializationRoundTrips) {
  RunLua(R"(
    c:CppDeserialize({autoPivot = true, pivotX = 3, pivotY = 4, mouseHighlight = true, color = '#10a0ff',
                      blending = 'additive', blendingSrc = 'SRCCOLOR', blendingDst = 'INVSRCALPHA',
                      alphaTestFunction = 'LESS', alphaTestValue = 0.25, excludeFromArea = true,
                      relativeTo = 7})
    first = {}; c:CppSerialize(first)
    d = NewCppBitmapComponent(); d:CppDeserialize(first)
    second = {}; d:CppSerialize(second)
    function same(a, b) for k, v in pairs(a) do if b[k] ~= v then return k end end return true end
  )");
  // same() walks the keys of its first table alone, so both directions are needed to catch a key
  // that just one of the two tables has.
  EXPECT_EQ(EvalLua("same(first, second) and same(second, first)"), "true");
  EXPECT_EQ(EvalLua("join(first.autoPivot, first.pivotX, first.pivotY, first.mouseHighlight, first.color)"),
            "true 3 4 true 10a0ff");
  EXPECT_EQ(EvalLua("join(first.blending, first.blendingSrc, first.blendingDst, first.alphaTestFunction)"),
            "add SRCCOLOR INVSRCALPHA LESS");
  EXPECT_EQ(EvalLua("join(first.alphaTestValue, first.excludeFromArea, first.relativeTo)"), "0.25 true 7");
  EXPECT_EQ(EvalLua("first.width"), "nil");  // the size is not part of the data
}

// A data file that cannot be loaded is a fatal error of its own, so the string case of
// "dataFile" is left out here.
TEST_F(RenderableTest, LayoutTablesWithWrongTypesNeverCrash) {
  // Each key meets each value on a fresh object of three types, and what was read is written out
  // again, since a bad value might do its harm only then. The last two lines run outside pcall, so
  // there even a script error counts as a failure.
  RunLua(R"(
    keys = {'autoPivot', 'pivotX', 'pivotY', 'mouseHighlight', 'color', 'blending', 'blendingSrc',
            'blendingDst', 'alphaTestFunction', 'alphaTestValue', 'excludeFromArea', 'relativeTo',
            'bitmap', 'skipDrawing', 'dither16Bit', 'dataFile', 'rows', 'columns', 'fx', 'range',
            'speed', 'bpivotx', 'bpivoty', 'x', 'alpha'}
    values = {true, 12, -1e300, 0/0, {}, function() end, coroutine.create(function() end), 'text'}
    failed = {}
    for _, key in ipairs(keys) do
      for _, value in ipairs(values) do
        for _, make in ipairs({NewCppBitmapComponent, NewCppAnimatedGridComponent, NewCppAnimatedBitmapComponent}) do
          -- a data file that is not there is fatal, and a number names a file as its text does
          if not (key == 'dataFile' and (type(value) == 'string' or type(value) == 'number')) then
            local object = make()
            local ok = pcall(function() object:CppDeserialize({[key] = value}); object:CppSerialize({}) end)
            if not ok then failed[#failed + 1] = key end
          end
        end
      end
    end
    NewCppBitmapComponent():CppDeserialize(12)
    d = NewCppBitmapComponent(); d:CppDeserialize({pivotX = {}, color = 12, blending = true, alphaTestFunction = 5})
  )");
  // A failing key is listed once for each combination that raised an error, so the message of a
  // failed test names the keys to look at.
  EXPECT_EQ(EvalLua("table.concat(failed, ' ')"), "");
  // A number colour is read as its text, as the string reader reads "12".
  EXPECT_EQ(EvalLua("join(d:PivotX(), d:Color(), d:Blending(), d:AlphaTestFunction())"),
            "0 000012 normal ALWAYS");
}

TEST_F(RenderableTest, RenderStateIsSetAroundTheDrawAndRestoredAfterIt) {
  MakeImage("gfx/quad.png", "-size 16x16 xc:red");
  RunLua(
      "c:SetBitmap('gfx/quad.png'); c:SetBlending('add'); c:SetAlphaTestFunction('GREATER'); "
      "c:SetAlphaTestValue(0.5)");
  RenderScene();
  // The first call belongs to the component's additive drawing and the last puts the normal
  // factors back, so later draws do not inherit the additive ones.
  EXPECT_EQ(backend->CallsStartingWith("SetBlendFactors").front(), "SetBlendFactors(5, 2)");
  EXPECT_EQ(backend->CallsStartingWith("SetBlendFactors").back(), "SetBlendFactors(5, 6)");
  // The test value is scaled to a byte and cut: 0.5 * 255 = 127.5 becomes 127.
  EXPECT_EQ(backend->CallsStartingWith("SetAlphaFunc"), std::vector<std::string>{"SetAlphaFunc(4, 127)"});
  EXPECT_EQ(backend->CallsStartingWith("DisableAlphaTest").size(), 1u);
  RunLua("c:SetBlendingSrc('ONE'); c:SetBlendingDst('DESTCOLOR')");
  RenderScene();
  // The mode is still 'add' here, so the new pair in place of (5, 2) shows that explicit factors
  // win over the named mode.
  EXPECT_EQ(backend->CallsStartingWith("SetBlendFactors").front(), "SetBlendFactors(2, 9)");
}

TEST_F(RenderableTest, MouseHighlightFadesWithTheOwnersHover) {
  MakeImage("gfx/quad.png", "-size 16x16 xc:red");
  RunLua("c:SetBitmap('gfx/quad.png'); c:SetMouseHighlight(true)");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());  // fully transparent: not drawn at all
  RunLua("e:SetAlpha(0.5)");
  // Written straight into the C++ object, this stands for a completed hover without any mouse
  // input.
  Object<Entity>("e")->highlight = 1;  // a zero-length update keeps it
  RunLua("scene:Update(0)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  // The top byte of the colour is alpha. The entity's 0.5 times the full highlight of 1 gives
  // 127.5, cut to 127.
  EXPECT_EQ(backend->draws[0].vertices[0].colour >> 24, 127u);
}

// Each drawing component's methods (and those it inherits) with bad argument lists.
TEST_F(RenderableTest, EveryMethodTakesBadArgumentsWithoutCrashing) { ExpectBadArgumentsAreHandled(); }

}  // namespace
}  // namespace brio::testing
