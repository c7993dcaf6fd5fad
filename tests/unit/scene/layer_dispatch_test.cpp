// Mouse dispatch driven by scripted mouse events on the test platform: click handlers with
// ios_simulation on and off, pass-through, locks, editor mode, solo layer, ignore-next-click,
// hover, the entity button callbacks, FindEntityAtPoint, and scripts that change the tree from
// inside handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/engine_config.h"
#include "input/input.h"
#include "scene_fixture.h"

namespace brio::testing {
namespace {

// Sets up two overlapping layers whose hit areas write each handler call to the Lua list "events".
// A test queues platform events, calls Frame and compares Taken with the expected calls, so both
// the set of handlers and their order are checked.
class DispatchTest : public SceneTest {
 protected:
  // The order of creation decides what lies on top: "top" covers "bottom", and "high" covers
  // "under" in the same layer. These three areas overlap at (50, 50), while "far" stands alone at
  // (500, 500).
  DispatchTest() {
    RunLua(R"(
      events = {}
      function watch(area, name)
        for _, h in ipairs({"OnLeftDown", "OnLeftClick", "OnLeftUp", "OnRightDown", "OnRightClick",
                            "OnRightUp", "OnWheelUp", "OnWheelDown", "OnMouseIn", "OnMouseOut"}) do
          area[h] = function(self) events[#events + 1] = name .. "." .. h end
        end
      end
      function button(layer, name, x, y)
        local entity = new_entity(layer, name, x, y)
        local area = NewCppTestArea()
        area:SetSize(100, 100)
        entity:AttachComponent(area)
        watch(area, name)
        return entity, area
      end
      function taken() local text = table.concat(events, " "); events = {}; return text end
      scene = NewCppScene()
      bottom = new_layer(scene, "bottom")
      top = new_layer(scene, "top")
      low, low_area = button(bottom, "low", 0, 0)
      under, under_area = button(top, "under", 0, 0)
      high, high_area = button(top, "high", 0, 0)
      far = button(top, "far", 500, 500)
    )");
    platform.MoveMouse(300, 300);  // over nothing
    Frame();                       // transforms in place
    RunLua("taken()");
  }

  // Input comes before the update because handlers run inside scene:Update. Events queued before a
  // call are therefore dispatched in that same call.
  void Frame() {
    InputFrame();
    RunLua("scene:Update(0.01)");
  }
  // Reading empties the list, so each expectation covers only the calls since the last one.
  std::string Taken() { return EvalLua("taken()"); }
};

TEST_F(DispatchTest, LeftPressClicksAtOnceWithoutIosSimulation) {
  platform.PressButton(1, 50, 50);
  Frame();
  // The press carries its own position, so hover follows without a separate mouse move, and it is
  // sent after the clicks. "under" and "low" lie below and get nothing.
  EXPECT_EQ(Taken(), "high.OnLeftDown high.OnLeftClick high.OnMouseIn");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftUp");
}

TEST_F(DispatchTest, IosSimulationClicksOnRelease) {
  GetEngineConfig().ios_simulation = true;
  platform.PressButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftDown high.OnMouseIn");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  // The click moves from the press to the release and comes before OnLeftUp.
  EXPECT_EQ(Taken(), "high.OnLeftClick high.OnLeftUp");
}

TEST_F(DispatchTest, RightButtonAndWheel) {
  platform.MoveMouse(50, 50);
  Frame();
  // Drops the OnMouseIn, so that only buttons and the wheel remain to compare.
  RunLua("taken()");
  // All four events fall into one frame. Each must be delivered on its own and in order, even
  // though the button is already up again when the frame is handled.
  platform.PressButton(2, 50, 50);
  platform.ReleaseButton(2, 50, 50);
  platform.TurnWheel(1);
  platform.TurnWheel(-1);
  Frame();
  EXPECT_EQ(Taken(), "high.OnRightDown high.OnRightClick high.OnRightUp high.OnWheelUp high.OnWheelDown");
}

TEST_F(DispatchTest, PassThroughLetsTheEventReachEntitiesAndLayersBelow) {
  RunLua("high_area:SetPassThrough(true)");
  platform.PressButton(1, 50, 50);
  Frame();
  // "high" lets the press through to "under", which stops it, so "low" in the layer below stays
  // silent. Hover takes the same path.
  EXPECT_EQ(Taken(),
            "high.OnLeftDown high.OnLeftClick under.OnLeftDown under.OnLeftClick "
            "high.OnMouseIn under.OnMouseIn");
  // The object under the cursor is the last one reached, not the topmost.
  EXPECT_EQ(EvalLua("scene:ObjectUnderCursor() == under"), "true");
  RunLua("under_area:SetPassThrough(true)");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  // "low" gets an OnLeftUp without ever having had the press, since every event is routed afresh.
  // Only "low" is new under the pointer, so the others get no second OnMouseIn.
  EXPECT_EQ(Taken(), "high.OnLeftUp under.OnLeftUp low.OnLeftUp low.OnMouseIn");
  EXPECT_EQ(EvalLua("scene:ObjectUnderCursor() == low"), "true");
}

TEST_F(DispatchTest, HoverSendsInAndOutAndTracksTheObjectUnderTheCursor) {
  platform.MoveMouse(50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnMouseIn");
  Frame();
  // OnMouseIn marks the entry only; a pointer at rest sends nothing.
  EXPECT_EQ(Taken(), "");
  platform.MoveMouse(520, 520);
  Frame();
  // The new object's OnMouseIn comes before the old one's OnMouseOut.
  EXPECT_EQ(Taken(), "far.OnMouseIn high.OnMouseOut");
  EXPECT_EQ(EvalLua("scene:ObjectUnderCursor() == far"), "true");
  platform.MoveMouse(300, 300);
  Frame();
  EXPECT_EQ(Taken(), "far.OnMouseOut");
  EXPECT_EQ(EvalLua("scene:ObjectUnderCursor() == nil"), "true");
}

TEST_F(DispatchTest, LockedLayersGetNoInputButKeepDrawing) {
  RunLua(R"(
    q = NewCppTestQuad(); q:SetNumber(9); high:AttachComponent(q)
    top:LockInput(true)
  )");
  platform.PressButton(1, 50, 50);
  Frame();
  // A locked layer does not block the pointer: the press falls through to the layer below.
  EXPECT_EQ(Taken(), "low.OnLeftDown low.OnLeftClick low.OnMouseIn");
  RunLua("scene:Render()");
  EXPECT_EQ(DrawOrder(), "9");
  RunLua("top:LockInput(false); scene:LockInput(true)");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  // The scene's lock silences every layer, and no OnMouseOut is sent for "low" either.
  EXPECT_EQ(Taken(), "");
  // The scene's lock is kept apart from the layers' own, so "top" still reports false.
  EXPECT_EQ(EvalLua("join(scene:IsInputLocked(), top:IsInputLocked())"), "true false");
}

TEST_F(DispatchTest, EditorModeLayersGetNoClicksAndNoHover) {
  RunLua("top:SetInEditor(true)");
  platform.PressButton(1, 50, 50);
  Frame();
  // Layers in editor mode are passed over like locked ones, and "low" takes the press.
  EXPECT_EQ(Taken(), "low.OnLeftDown low.OnLeftClick low.OnMouseIn");
}

TEST_F(DispatchTest, SoloLayerAloneUpdatesAndTakesInputWhileAllAreDrawn) {
  // The OnUpdate functions are put in place first and CppDeserializeEnd is called after them.
  RunLua(R"(
    function top:OnUpdate() events[#events + 1] = "top.OnUpdate" end
    function bottom:OnUpdate() events[#events + 1] = "bottom.OnUpdate" end
    top:CppDeserializeEnd(); bottom:CppDeserializeEnd()
    scene:SetSoloUpdate(bottom)
    lq = NewCppTestQuad(); lq:SetNumber(1); low:AttachComponent(lq)
    hq = NewCppTestQuad(); hq:SetNumber(2); high:AttachComponent(hq)
  )");
  platform.PressButton(1, 50, 50);
  Frame();
  // "bottom" takes the click although "top" covers it, and top.OnUpdate is missing.
  EXPECT_EQ(Taken(), "low.OnLeftDown low.OnLeftClick low.OnMouseIn bottom.OnUpdate");
  RunLua("scene:Render()");
  EXPECT_EQ(DrawOrder(), "1 2");
  RunLua("scene:ClearSoloUpdate(); top:CppDeserialize({soloUpdate = true})");
  Frame();
  // The layout key soloUpdate makes "top" the solo layer. "low" was under the pointer but gets no
  // OnMouseOut, because its layer no longer takes part.
  EXPECT_EQ(Taken(), "high.OnMouseIn top.OnUpdate");
}

TEST_F(DispatchTest, IgnoreNextClickSilencesButtonsUntilAReleaseButNotTheWheel) {
  RunLua("scene:IgnoreNextClickMessage()");
  platform.MoveMouse(50, 50);  // the wheel turns where the pointer last moved to
  platform.PressButton(1, 50, 50);
  platform.TurnWheel(1);
  Frame();
  EXPECT_EQ(Taken(), "high.OnWheelUp high.OnMouseIn");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  // The release that ends the silence is itself swallowed; only the next press is reported.
  EXPECT_EQ(Taken(), "");
  platform.PressButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftDown high.OnLeftClick");
  // Clearing takes the request back at once, so the release below is reported.
  RunLua("scene:IgnoreNextClickMessage(); scene:ClearIgnoreNextClickMessage()");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftUp");
}

TEST_F(DispatchTest, EntityButtonCallbacksRunInEveryFrameTheButtonIsHeld) {
  // The entity has its own OnLeftDown method, and the layout key of the same name names a function
  // of the layer, which receives the entity. Both run, the method first.
  RunLua(R"(
    function high:OnLeftDown() events[#events + 1] = "entity.OnLeftDown" end
    function top:held(layer_entity) events[#events + 1] = "layer.held." .. layer_entity:Id() end
    high:CppDeserialize({OnLeftDown = "held"})
  )");
  platform.PressButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftDown high.OnLeftClick high.OnMouseIn entity.OnLeftDown layer.held.high");
  Frame();
  // No new event arrived in this frame: the callbacks follow the held button, whereas the area's
  // handlers follow the press.
  EXPECT_EQ(Taken(), "entity.OnLeftDown layer.held.high");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftUp");
}

TEST_F(DispatchTest, MouseOffsetMovesTheClickPoint) {
  // The scripts' mouse offset reaches the input state through mouse_set_offset_xy.
  SetMouseOffset(450, 450);
  // The offset is added to the pointer: 50 + 450 = 500 on both axes, which is where "far" stands.
  platform.PressButton(1, 50, 50);
  Frame();
  EXPECT_THAT(Taken(), ::testing::StartsWith("far.OnLeftDown far.OnLeftClick"));
}

TEST_F(DispatchTest, FindEntityAtPointHonoursTheTopmostAndMaxZ) {
  RunLua("high:SetZIndex(5); low:SetZIndex(1)");
  // The new z indexes count only after an update has recomputed the absolute ones.
  Frame();
  EXPECT_EQ(EvalLua("scene:FindEntityAtPoint(50, 50) == high"), "true");
  EXPECT_EQ(EvalLua("top:FindEntityAtPoint(50, 50, 1, 5) == under"), "true");
  // The limit is exclusive: "low" has z index 1, so a limit of 1 leaves it out.
  EXPECT_EQ(EvalLua("bottom:FindEntityAtPoint(50, 50, 1, 1) == nil"), "true");
  EXPECT_EQ(EvalLua("scene:FindEntityAtPoint(300, 300) == nil"), "true");
  EXPECT_EQ(EvalLua("pcall(scene.FindEntityAtPoint, scene, 'x', 1)"), "false");
}

// A layer whose entities have no hit area is not walked for mouse input; an entity that brings
// its hit area along when it joins makes it walked.
TEST_F(DispatchTest, AnEntityJoiningWithItsHitAreaTakesInput) {
  // "late" gets its hit area while it belongs to no layer, so the layer can learn of the area only
  // when the entity joins.
  RunLua(R"(
    plain = new_layer(scene, "plain")
    new_entity(plain, "sprite")
    late = NewCppEntity(); late:SetId("late")
    late_area = NewCppTestArea(); late_area:SetSize(100, 100); late:AttachComponent(late_area)
    watch(late_area, "late")
  )");
  platform.PressButton(1, 50, 50);
  Frame();
  EXPECT_EQ(Taken(), "high.OnLeftDown high.OnLeftClick high.OnMouseIn");
  RunLua("plain:AttachEntity(late)");
  platform.ReleaseButton(1, 50, 50);
  Frame();
  // "late" now lies on top and takes the release of a press that went to "high".
  EXPECT_EQ(Taken(), "late.OnLeftUp late.OnMouseIn high.OnMouseOut");
  EXPECT_EQ(EvalLua("scene:FindEntityAtPoint(50, 50) == late"), "true");
}

TEST_F(DispatchTest, HandlersMayKillMoveAttachAndRemoveDuringDispatch) {
  // Each handler changes what is being walked: it kills its own entity, moves a sibling to another
  // parent, adds and clears entities in the current layer, or removes all layers during hover.
  RunLua(R"(
    function high_area:OnLeftDown() high:Kill(); under:CppSetParent(far) end
    function high_area:OnLeftClick() button(top, "new", 0, 0); top:RemoveAllEntities() end
    function low_area:OnMouseIn() scene:RemoveAllLayers() end
    low_area:SetPassThrough(true)
  )");
  // Three events in one frame, so the later ones meet the tree as the earlier handlers left it.
  platform.PressButton(1, 50, 50);
  platform.ReleaseButton(1, 50, 50);
  platform.PressButton(1, 50, 50);
  Frame();
  Frame();
  // Zero layers shows that OnMouseIn of "low" ran. The other calls are not compared; the point is
  // that both frames complete.
  EXPECT_EQ(EvalLua("#scene:Layers()"), "0");
}

}  // namespace
}  // namespace brio::testing
