// The hit areas: box, circle, mask and full-screen point tests as tables, automatic pivot and
// size, pass-through in the layer's dispatch of scripted mouse events, mask areas, the F5 debug
// drawing, and layout tables of every wrong type.
#include <gtest/gtest.h>

#include "base/engine_config.h"
#include "render/renderer.h"
#include "scene_data_fixture.h"

namespace brio::testing {
namespace {

constexpr int kKeyF5 = 116;

class AreaTest : public SceneDataTest {
 protected:
  // The Lua helpers are globals shared by all the tests here. area_of and rect add to the same
  // entity at (100, 50), and a test that calls area_of twice leaves both areas attached. The
  // update inside area_of is needed before point tests, which work on absolute transforms.
  AreaTest() {
    RunLua(R"(
      scene = NewCppScene()
      layer = new_layer(scene, "layer")
      entity = new_entity(layer, "holder", 100, 50)
      function area_of(class, data)
        local area = _G["NewCpp" .. class]()
        entity:AttachComponent(area)
        if data then area:CppDeserialize(data) end
        scene:Update(0)  -- absolute transforms
        return area
      end
      function rect(x, y, w, h)
        local r = NewCppRectangleComponent()
        r:SetXY(x, y)
        r:SetSize(w, h)
        entity:AttachComponent(r)
        return r
      end
    )");
  }
};

struct PointCase {
  // The text is pasted between two updates and may change the entity as well as the area. Changes
  // to the entity last into the following cases, so the order of a table matters.
  const char* setup;  // Lua run with `area` made
  float x, y;
  bool inside;
};

// Each case gets a new area made from the same data, while the entity is shared. A scale or angle
// set by one case therefore holds until another case sets it back.
void ExpectPointCases(const char* area_class, const char* data, const std::vector<PointCase>& cases) {
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::string(area_class) + " " + c.setup + " at " + std::to_string(c.x) + ", " +
                 std::to_string(c.y));
    // The update after the setup recomputes the absolute transforms; without it the point would be
    // tested against the old position, angle or scale.
    RunLua(std::string("area = area_of('") + area_class + "', " + data + ") " + c.setup + " scene:Update(0)");
    EXPECT_EQ(EvalLua("area:IsPointInside(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"),
              c.inside ? "true" : "false");
    // The area is removed before the next case makes its own, so that areas do not pile up on the
    // entity.
    RunLua("area:Kill() scene:Update(0)");
  }
}

// The entity stands at (100, 50); a 40 × 20 box from there, in the entity's space.
TEST_F(AreaTest, BoxTestsTheRotatedScaledPivotRelativeRectangle) {
  // Pivot (20, 10) moves the box to 80..120 × 40..60. Scale 2 makes it 100..180 × 50..90. Turned
  // by 90 degrees at scale 1 it covers 80..100 × 50..90, which holds (95, 60) but not (110, 30).
  ExpectPointCases("BoxAreaComponent", "{width = 40, height = 20}",
                   {
                       {"", 100, 50, true},   // left/top edge is inside
                       {"", 140, 50, false},  // right edge is outside
                       {"", 139.9f, 69.9f, true},
                       {"", 120, 70, false},  // bottom edge is outside
                       {"", 99.9f, 60, false},
                       {"area:SetPivot(20, 10)", 80, 40, true},
                       {"area:SetPivot(20, 10)", 120, 60, false},
                       {"entity:SetScale(2)", 179, 89, true},
                       {"entity:SetScale(2)", 181, 60, false},
                       {"entity:SetAngle(90) entity:SetScale(1)", 95, 60, true},  // turned
                       {"entity:SetAngle(90)", 110, 30, false},
                   });
}

TEST_F(AreaTest, CircleIgnoresPivotAndAngleAndStretchesWithScale) {
  // (107, 57) is inside since 49 + 49 = 98 is below 10² = 100. If the pivotX of 50 in the data
  // counted, the circle would be elsewhere. The last case still has the x scale of 3 from the one
  // before, and its point is 11 below the centre, beyond the unscaled vertical radius of 10.
  ExpectPointCases("CircleAreaComponent", "{radius = 10, pivotX = 50}",
                   {
                       {"", 110, 50, true},  // on the circle
                       {"", 110.1f, 50, false},
                       {"", 107, 57, true},
                       {"entity:SetAngle(45)", 100, 60, true},
                       {"entity:SetAngle(0) entity:SetScaleX(3)", 129, 50, true},
                       {"", 100, 61, false},
                   });
}

TEST_F(AreaTest, FullScreenAreaContainsEveryPoint) {
  // The text nil makes area_of skip deserialising, so the area is tested just as it was created.
  ExpectPointCases("FullScreenAreaComponent", "nil", {{"", -1e6f, 1e6f, true}, {"", 0, 0, true}});
}

TEST_F(AreaTest, AutoPivotFromDataIsTheRoundedDownCentre) {
  // Half of 31 is 15.5, which is cut to 15.
  RunLua("box = area_of('BoxAreaComponent', {width = 31, height = 20, autoPivot = true})");
  EXPECT_EQ(EvalLua("join(box:Pivot())"), "15 10");
  EXPECT_EQ(EvalLua("join(area_of('BoxAreaComponent'):Size())"), "33 33");  // the default box
}

TEST_F(AreaTest, AutoSizeCoversTheUnionOfTheDrawingComponents) {
  // The first two rectangles span 0..30 × 0..40. The disabled one would pull the union to negative
  // coordinates and the excluded one would stretch it to 500, so the expected 30 × 40 shows that
  // both are left out.
  RunLua(R"(
    rect(0, 0, 10, 10)
    rect(20, 5, 10, 35)
    hidden = rect(-50, -50, 5, 5); hidden:SetEnabled(false)
    excluded = rect(0, 0, 500, 500); excluded:CppDeserialize({excludeFromArea = true})
    box = area_of('BoxAreaComponent', {autoSize = true})
    box:Prepare()
  )");
  EXPECT_EQ(EvalLua("join(box:Size())"), "30 40");
  EXPECT_EQ(EvalLua("join(box:Pivot())"), "0 0");
  // A drawing component's new size reaches the area at once; a union off the origin moves the pivot.
  RunLua("r = rect(-10, -4, 2, 2) r:SetSize(4, 4)");
  // The new rectangle spans -10..-6 × -4..0, so the union becomes -10..30 × -4..40. The pivot of
  // (10, 4) puts the area's corner back at (-10, -4).
  EXPECT_EQ(EvalLua("join(box:Size())"), "40 44");
  EXPECT_EQ(EvalLua("join(box:Pivot())"), "10 4");
  // Automatic pivot wins over the one derived from the union: the centre of 40 × 44 is (20, 22).
  RunLua("box:SetAutoPivot(true) box:SetAutoSize(true)");
  EXPECT_EQ(EvalLua("join(box:Pivot())"), "20 22");
  // Without autoSize nothing follows.
  RunLua("box:SetAutoSize(false) r:SetSize(100, 100)");
  EXPECT_EQ(EvalLua("join(box:Size())"), "40 44");
}

TEST_F(AreaTest, CircleRadiusFromBoundsWhenPrepared) {
  // The longer side decides: 31 / 2 is 15.5 and is cut to 15, where the height of 8 would give 4.
  RunLua("rect(0, 0, 31, 8) circle = area_of('CircleAreaComponent', {autoSize = true}) circle:Prepare()");
  EXPECT_EQ(EvalLua("circle:Radius()"), "15");
  RunLua("circle:SetRadius(7)");
  // Size() gives the radius in both directions, not the diameter.
  EXPECT_EQ(EvalLua("join(circle:Radius(), circle:Size())"), "7 7 7");
}

TEST_F(AreaTest, TheLastAttachedAreaIsTheHitArea) {
  // The 1 × 1 box cannot contain a point 20 pixels to the right of the entity, so a hit at (120,
  // 50) can come only from the circle and its default radius.
  RunLua("area_of('BoxAreaComponent', {width = 1, height = 1}) circle = area_of('CircleAreaComponent')");
  EXPECT_EQ(EvalLua("layer:FindEntityAtPoint(120, 50, 1000) == entity"), "true");  // the circle's
}

// Two boxes over one another in one layer, scripted clicks through the test platform.
TEST_F(AreaTest, PassThroughLetsTheClickReachTheEntityBelow) {
  // Both boxes cover 0..50 in each direction, so a click at (10, 10) lies in both and the z index
  // decides which is asked first. Each handler records its own id, which gives the order of
  // dispatch.
  RunLua(R"(
    clicks = {}
    function button(id, z)
      local e = new_entity(layer, id, 0, 0)
      e:SetZIndex(z)
      local box = NewCppBoxAreaComponent()
      e:AttachComponent(box)
      box:SetSize(50, 50)
      function box:OnLeftClick() clicks[#clicks + 1] = id end
      return box
    end
    below = button("below", 1)
    above = button("above", 2)
    scene:Update(0)
  )");
  for (bool pass_through : {false, true}) {
    SCOPED_TRACE(pass_through);
    RunLua(std::string("clicks = {} above:SetPassThrough(") + (pass_through ? "true" : "false") + ")");
    // Press and release each get their own input frame and scene update, so that the scene sees
    // the button go down before it sees it come up.
    platform.PressButton(1, 10, 10);
    InputFrame();
    RunLua("scene:Update(0.01)");
    platform.ReleaseButton(1, 10, 10);
    InputFrame();
    RunLua("scene:Update(0.01)");
    // With pass-through the upper box still handles the click itself, and does so before the lower
    // one.
    EXPECT_EQ(EvalLua("table.concat(clicks, ' ')"), pass_through ? "above below" : "above");
    EXPECT_EQ(EvalLua("above:IsPassThrough()"), pass_through ? "true" : "false");
  }
}

// An 8 × 4 mask: opaque in the left half (black), transparent red in the right half.
class MaskAreaTest : public AreaTest {
 protected:
  // The colours are chosen to expose a wrong channel: the opaque half has no red and the
  // transparent half has full red, so a test that read red instead of alpha would give the
  // opposite answers.
  MaskAreaTest() {
    MakeImage(
        "masks/halves.png",
        "-size 8x4 xc:'rgba(255,0,0,0)' -fill black -draw 'rectangle 0,0 3,3' -define png:color-type=6");
  }
};

TEST_F(MaskAreaTest, MaskAreaTestsTheAlphaChannelAroundItsPivot) {
  RunLua("mask = area_of('MaskAreaComponent', {mask = 'masks/halves'})");
  // The name is given and returned without its extension, and the size comes from the image.
  EXPECT_EQ(EvalLua("join(mask:Mask(), mask:Size())"), "masks/halves 8 4");
  // The area's pivot 0, 0 is the instance's: the mask covers 100..108 × 50..54.
  // clang-format off
  const PointCase cases[] = {{"", 100, 50, true},   {"", 103.9f, 53.9f, true}, {"", 104, 50, false},
                             {"", 98.9f, 50, false}, {"", 100, 54, false},
                             {"", 99.5f, 50, true}};  // mask pixels truncate toward zero: -0.5 is pixel 0
  // clang-format on
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(EvalLua("mask:IsPointInside(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"),
              c.inside ? "true" : "false");
  }
  RunLua("entity:SetAngle(180) scene:Update(0)");  // turned half round about its position
  // After the half turn the mask covers 92..100 × 46..50. The point (97, 49) maps back to (3, 1),
  // in the opaque half, and (103, 51) to (-3, -1), outside the mask.
  EXPECT_EQ(EvalLua("join(mask:IsPointInside(97, 49), mask:IsPointInside(103, 51))"), "true false");
  // A negative pivot when the mask is set selects the mask's centre.
  RunLua("entity:SetAngle(0) mask:SetPivot(-1, -1) mask:SetMask('masks/halves') scene:Update(0)");
  // The centre of the 8 × 4 mask is (4, 2), so it now covers 96..104 × 48..52. The point (96, 48)
  // falls on the opaque pixel (0, 0) and (100, 50) on the transparent pixel (4, 2). The pivot must
  // be set before the mask, because it is looked at when the mask is set.
  EXPECT_EQ(EvalLua("join(mask:IsPointInside(96, 48), mask:IsPointInside(100, 50))"), "true false");
}

TEST_F(MaskAreaTest, MissingMaskWarnsAndNeverHits) {
  RunLua("mask = area_of('MaskAreaComponent', {mask = 'masks/none'})");
  EXPECT_TRUE(reports.Contains("Can't find mask 'masks/none' in 'holder'")) << reports.Log();
  EXPECT_EQ(EvalLua("join(mask:IsPointInside(100, 50), mask:Size())"), "false 0 0");
  // A failed load does not spoil the component: a later valid mask brings its size, and the
  // automatic pivot is half of it.
  RunLua("mask:SetAutoPivot(true) mask:SetMask('masks/halves')");
  EXPECT_EQ(EvalLua("join(mask:PivotX(), mask:PivotY(), mask:Size())"), "4 2 8 4");
  RunLua("mask:CppDeserialize({})");  // no "mask" key: the mask is cleared
  EXPECT_EQ(EvalLua("join(mask:Mask() == '', mask:Size())"), "true 0 0");
}

class AreaDebugDrawTest : public AreaTest {
 protected:
  // Input is processed first so that the frame sees the current key and mouse state. The record is
  // cleared so that the checks see this frame's draws alone, and the flush hands what the scene
  // queued to the back end.
  void RenderFrame() {
    InputFrame();
    backend->ClearRecord();
    RunLua("scene:Render()");
    GetRenderer().Flush(kFlushAllLayers);
  }
};

TEST_F(AreaDebugDrawTest, AreasDrawOnlyInDeveloperModeWhileF5IsHeld) {
  RunLua("box = area_of('BoxAreaComponent', {width = 40, height = 20})");
  platform.PressKey(kKeyF5);
  RenderFrame();
  EXPECT_TRUE(backend->draws.empty());  // not in developer mode
  // F5 is still held from before, so developer mode is the only condition that changes.
  GetEngineConfig().dev_mode = true;
  // The box covers 100..140 × 50..70; the mouse is put well outside it to get the plain colour
  // first.
  platform.MoveMouse(300, 300);
  RenderFrame();
  ASSERT_EQ(DrawnRects().size(), 1u);
  EXPECT_FLOAT_EQ(DrawnRects()[0].width(), 40);
  EXPECT_EQ(backend->draws[0].texture, 0u);
  // 0.3 × 255 = 76.5 is cut to 76, which is 0x4C in the alpha byte.
  EXPECT_EQ(backend->draws[0].vertices[0].colour, 0x4CFFFFFFu);  // white at 0.3
  platform.MoveMouse(110, 55);
  RenderFrame();
  EXPECT_EQ(backend->draws[0].vertices[0].colour, 0x4CFF0000u);  // red under the mouse
  platform.ReleaseKey(kKeyF5);
  RenderFrame();
  EXPECT_TRUE(backend->draws.empty());
}

// Every key of every component's layout, given each wrong type, leaves it working.
TEST_F(AreaTest, LayoutTablesOfWrongTypesNeverCrash) {
  // FluidBoxComponent is given this valid image below, so its layout is exercised with a real
  // bitmap while the remaining keys hold wrong values.
  MakeImage("frame.png", "-size 12x12 xc:blue");
  // Nine classes meet nine values, and in each round every key holds the same value. A value may
  // suit some keys, as 7 does for x, but never all of them. Each component then goes through
  // attaching, reading, preparing, writing, updating, drawing and the removal of its entity, so
  // that a bad value stored early would show up later. There are no expectations on results: the
  // test passes if the script runs to its end. A new component or layout key has to be added to
  // these lists to be covered.
  RunLua(R"(
    keys = {"id", "enabled", "x", "y", "angle", "scale", "alpha", "zIndex", "on_kill", "excludeFromArea",
            "relativeTo", "passThrough", "autoPivot", "pivotX", "pivotY", "autoSize", "width", "height",
            "radius", "mask", "color", "blending", "blendingSrc", "blendingDst", "alphaTestFunction",
            "alphaTestValue", "mouseHighlight", "isLooping", "minOpacity", "maxOpacity", "frequency",
            "phaseShift", "dampingTime", "randomness", "w", "h", "fitToComponent", "padding", "bitmap",
            "minu", "minv", "maxu", "maxv", "mirror_x", "mirror_y", "fit_to_component", "cx", "cy"}
    wrongs = {true, false, 7, -1e300, "text", "", {}, {1, 2}, function() end}
    classes = {"BoxAreaComponent", "FullScreenAreaComponent", "CircleAreaComponent", "MaskAreaComponent",
               "LuaComponent", "RectangleComponent", "FluidBoxComponent", "FaderComponent",
               "TexturedQuadComponent"}
    for _, class in ipairs(classes) do
      for _, wrong in ipairs(wrongs) do
        local data = {}
        for _, key in ipairs(keys) do data[key] = wrong end
        -- a fit target of the right type that names no component is the fatal error, tested apart
        if type(wrong) == "string" then data.fitToComponent = "*" end
        if class == "FluidBoxComponent" then data.bitmap = "frame" ; data.fit_to_component = nil end
        local e = new_entity(layer, "e", 0, 0)
        local c = _G["NewCpp" .. class]()
        e:AttachComponent(c)
        c:CppDeserialize(data)
        c:CppDeserializeEnd()
        c:Prepare()
        local out = {}
        c:CppSerialize(out)
        scene:Update(0.1)
        scene:Render()
        e:Kill()
      end
      _G["NewCpp" .. class]():CppDeserialize(5)  -- not a table at all
    end
    scene:Update(0)
  )");
}

}  // namespace
}  // namespace brio::testing
