// Scene: the update pipeline's order observed from script callbacks, update locks, layer
// sorting and deletion, drawing order on the recording back end, prerendering of layers and
// scenes, the pre-render pass and the current scene's lifetime.
#include "scene/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/renderer.h"
#include "scene_fixture.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;

class PipelineTest : public SceneTest {
 protected:
  PipelineTest() {
    // Callbacks add to one shared list through note(), and taken() empties it as it reads, so each
    // check sees just the events since the last one. The bottom layer is attached before the top
    // one, an order the sorting and drawing tests rely on.
    RunLua(R"(
      events = {}
      function note(text) events[#events + 1] = text end
      function taken() local text = table.concat(events, " "); events = {}; return text end
      scene = NewCppScene()
      bottom = new_layer(scene, "bottom")
      top = new_layer(scene, "top")
    )");
  }
};

TEST_F(PipelineTest, UpdateRunsItsStepsInOrder) {
  // Both calls are scheduled with no delay, so they fall due in the single update below. The child
  // hangs from the button to show the parent's turn coming first, and the two killed objects show
  // when deletion happens within the update.
  RunLua(R"(
    function watch_layer(layer)
      function layer:OnUpdate() note(self:Id() .. ".OnUpdate") end
      function layer:tick() note(self:Id() .. ".scheduled") end
      layer:ScheduleCall("tick", 0)
      layer:CppDeserializeEnd()
    end
    watch_layer(bottom); watch_layer(top)
    button = new_entity(top, "button")
    area = NewCppTestArea(); area:SetSize(100, 100); button:AttachComponent(area)
    function area:OnLeftDown() note("area.OnLeftDown") end
    function area:OnMouseIn() note("area.OnMouseIn") end
    function button:OnLeftDown() note("entity.OnLeftDown") end
    function button:OnUpdate() note("button.OnUpdate") end
    child = new_entity(top, "child"); child:CppSetParent(button)
    function child:OnUpdate() note("child.OnUpdate") end
    function child:tick() note("child.scheduled") end
    child:ScheduleCall("tick", 0)
    victim = new_entity(top, "victim")
    function victim:on_destroy() note("victim.on_destroy") end
    low = new_entity(bottom, "low")
    function low:OnUpdate() note("low.OnUpdate") end
    doomed = new_layer(scene, "doomed")
    function doomed:OnUpdate() note("doomed.OnUpdate") end
    function doomed:on_destroy() note("doomed.on_destroy") end
    for _, o in ipairs({button, child, victim, low, doomed}) do o:CppDeserializeEnd() end
    victim:Kill(); doomed:Kill()
  )");
  platform.PressButton(1, 50, 50);
  // The press waits in the platform's queue until this step turns it into the frame's input;
  // without it the update would have no click to dispatch.
  InputFrame();
  RunLua("scene:Update(0.1)");
  // Input is dispatched before any logic, and the layers then run from the top down, the reverse
  // of the drawing order. Within a layer its scheduled call precedes its OnUpdate, then come its
  // entities, then the deletion of its dead ones. The dead layer goes last, and its OnUpdate never
  // runs.
  EXPECT_EQ(EvalLua("taken()"),
            "area.OnLeftDown area.OnMouseIn entity.OnLeftDown top.scheduled top.OnUpdate button.OnUpdate "
            "child.scheduled child.OnUpdate victim.on_destroy bottom.scheduled bottom.OnUpdate low.OnUpdate "
            "doomed.on_destroy");
  // Slot 0 of a script object's table refers to its C++ object and reads 0 once that is deleted.
  // The table itself lives on, so a script can still ask.
  EXPECT_EQ(EvalLua("join(#scene:Layers(), rawget(doomed, 0))"), "2 0");
}

TEST_F(PipelineTest, TransformsAndSortingAreCurrentAfterTheUpdate) {
  RunLua(R"(
    top:SetXY("0=0 1=100", 10)
    a = new_entity(top, "a", 5, 0); a:SetZIndex(2)
    b = new_entity(top, "b"); b:SetZIndex(1)
    c = new_entity(top, "c"); c:SetZIndex(1)
    scene:Update(0.5)
    names = {}
    for _, e in ipairs(top:Entities()) do names[#names + 1] = e:Id() end
  )");
  // b and c share a depth and keep the order in which they were attached, while a comes last with
  // its depth of 2 although it was attached first.
  EXPECT_EQ(EvalLua("table.concat(names, ' ')"), "<root> b c a");
  // Half a second into the layer's track from 0 to 100 its x is 50, and the entity adds its own 5.
  EXPECT_EQ(EvalLua("join(a:XYAbs())"), "55 10");
}

// The drawing order follows depths changed in later frames, by an entity's own z or its parent's.
TEST_F(PipelineTest, LaterDepthChangesReorderTheDrawing) {
  RunLua(R"(
    function quad(id, n, z)
      local e = new_entity(top, id)
      local q = NewCppTestQuad(); q:SetNumber(n); e:AttachComponent(q)
      e:SetZIndex(z)
      return e
    end
    one, two, three = quad("one", 1, 1), quad("two", 2, 2), quad("three", 3, 3)
    function drawn() scene:Update(0); scene:Render() end
    drawn()
  )");
  EXPECT_EQ(DrawOrder(), "1 2 3");
  backend->ClearRecord();
  RunLua("one:SetZIndex(5); drawn()");
  // The depths are now 2, 3 and 5 for the quads 2, 3 and 1.
  EXPECT_EQ(DrawOrder(), "2 3 1");
  backend->ClearRecord();
  RunLua("two:CppSetParent(three); two:SetZIndex(4); drawn()");
  // A child's depth adds to its parent's: two now lies at 3 + 4 = 7, behind one at 5 in the order.
  // Its own 4 alone would have put it before one.
  EXPECT_EQ(DrawOrder(), "3 1 2");
  backend->ClearRecord();
  RunLua("three:SetZIndex(-5); drawn()");
  // Moving the parent moves the child with it: three is at -5, two at -5 + 4 = -1 and one still at
  // 5.
  EXPECT_EQ(DrawOrder(), "3 2 1");
}

// However an entity comes to be dead in a layer's tree, the next update deletes it.
TEST_F(PipelineTest, EntitiesThatArriveDeadArePrunedToo) {
  // Two ways in are tried: an entity killed before it is attached, and one killed under a parent
  // that joins the tree afterwards. In neither case does the kill happen inside the layer, so the
  // layer has to notice the dead entity later.
  RunLua(R"(
    scene:Update(0)
    early = NewCppEntity(); early:Kill()
    top:AttachEntity(early)
    scene:Update(0)
    holder = NewCppEntity(); held = NewCppEntity(); held:CppSetParent(holder); held:Kill()
    holder:CppSetParent(top:RootEntity())
    scene:Update(0)
  )");
  EXPECT_EQ(EvalLua("join(rawget(early, 0), rawget(held, 0), #holder:Children())"), "0 0 0");
}

TEST_F(PipelineTest, AnUpdateLockedSceneAnimatesItselfDispatchesAndRunsNoLayerLogic) {
  // Both the scene and the layer get the same track, so their x values show which of them has had
  // its time advanced. The locks are then lifted one at a time, the scene's first.
  RunLua(R"(
    scene:SetX("0=0 1=10")
    top:SetX("0=0 1=10")
    e = new_entity(top, "e")
    function e:OnUpdate() note("e.OnUpdate") end
    e:CppDeserializeEnd()
    area = NewCppTestArea(); area:SetSize(100, 100); e:AttachComponent(area)
    function area:OnLeftDown() note("area.OnLeftDown") end
    scene:LockUpdate(true)
    top:LockUpdate(true)
  )");
  platform.PressButton(1, 50, 50);
  InputFrame();
  RunLua("scene:Update(0.5)");
  // The scene's own track reaches 5 and the click still arrives, but the layer's x stays at 0 and
  // the entity's OnUpdate is not called.
  EXPECT_EQ(EvalLua("join(taken(), scene:X(), top:X(), scene:IsUpdateLocked(), top:IsUpdateLocked())"),
            "area.OnLeftDown 5 0 true true");
  // An input step with nothing queued replaces the frame that held the press; otherwise the next
  // update could report the same click again.
  InputFrame();
  RunLua("scene:LockUpdate(false); scene:Update(0.5)");
  EXPECT_EQ(EvalLua("join(taken(), top:X())"), " 0");  // the layer stays locked
  InputFrame();
  RunLua("top:LockUpdate(false); scene:Update(0.5)");
  // The track starts from where it stopped: x is 5 after this half second, so the time spent under
  // the locks is not made up.
  EXPECT_EQ(EvalLua("join(taken(), top:X())"), "e.OnUpdate 5");
}

TEST_F(PipelineTest, LayersSortStablyByTheirOwnZIndex) {
  RunLua(R"(
    third = new_layer(scene, "third")
    bottom:SetZIndex(1); top:SetZIndex(0); third:SetZIndex(0)
    scene:Sort()
    names = {}
    for _, l in ipairs(scene:Layers()) do names[#names + 1] = l:Id() end
    third:Kill()
    killed = join(#scene:Layers(), scene:Layer("third"), #scene:Layers("t*"))
    scene:Prune()
  )");
  EXPECT_EQ(EvalLua("table.concat(names, ' ')"), "top third bottom");
  // These values were taken before the pruning, so they show that a killed layer is hidden from
  // counts and searches at once. The pattern "t*" finds top alone, although third would match as
  // well.
  EXPECT_EQ(EvalLua("killed"), "2 nil 1");
  EXPECT_EQ(EvalLua("rawget(third, 0)"), "0");
}

TEST_F(PipelineTest, DrawsLayersBottomUpAndEntitiesInZOrder) {
  RunLua(R"(
    function quad(layer, id, n, z)
      local e = new_entity(layer, id)
      local q = NewCppTestQuad(); q:SetNumber(n); e:AttachComponent(q)
      e:SetZIndex(z)
      return e
    end
    quad(top, "t", 5, 0)
    quad(bottom, "one", 1, 0)
    quad(bottom, "two", 2, -1)
    quad(bottom, "three", 3, 0)
    hidden = quad(bottom, "hidden", 6, 0); hidden:SetEnabled(false)
    parent_off = quad(bottom, "parent_off", 7, 0)
    quad(bottom, "child", 8, 0):CppSetParent(parent_off)
    parent_off:SetEnabled(false)
    dead = quad(bottom, "dead", 9, 0); dead:Kill()
    off = new_layer(scene, "off"); quad(off, "o", 4, 0); off:SetEnabled(false)
    scene:Update(0)
    scene:Render()
  )");
  // In the bottom layer two comes first with its depth of -1, then one and three in the order they
  // were attached; the top layer's 5 follows. Left out are the disabled 6 and 7, the child 8
  // through its disabled parent, the dead 9, and 4 in the disabled layer.
  EXPECT_EQ(DrawOrder(), "2 1 3 5");
}

// An entity attached while its layer has no root hangs from the layer itself: it is placed from
// the layer, its children from it, and all of them are drawn in z order with the others.
TEST_F(PipelineTest, EntitiesOutsideTheRootsTreeArePlacedAndSortedToo) {
  RunLua(R"(
    function quad(layer, n, x, y, z)
      local e = NewCppEntity()
      local q = NewCppTestQuad(); q:SetNumber(n); e:AttachComponent(q)
      e:SetXY(x, y); e:SetZIndex(z)
      layer:AttachEntity(e)
      return e
    end
    loose = NewCppLayer(); scene:AttachLayer(loose); loose:SetXY(100, 50)
    quad(loose, 1, 10, 20, 2)
    near = quad(loose, 2, 30, 40, 1)
    quad(loose, 3, 5, 5, 0):CppSetParent(near)
    late = NewCppLayer(); scene:AttachLayer(late); late:SetXY(0, 300)
    quad(late, 4, 7, 8, 1)
    root = NewCppEntity(); late:AttachEntity(root); late:SetRootEntity(root); root:SetXY(50, 0)
    quad(late, 5, 1, 2, 0)
    scene:Update(0)
    scene:Render()
  )");
  // Quad 3 lies at 1 + 0 = 1 through its parent, level with it, and follows it, ahead of quad 1 at
  // 2. In the second layer quad 5 under the root has depth 0 and precedes quad 4 at 1.
  EXPECT_EQ(DrawOrder(), "2 3 1 5 4");
  std::vector<std::pair<float, float>> corners;
  for (const RecordedDraw& draw : backend->draws) {
    // The vertices are converted back to scene units, and the first one is the quad's top left
    // corner.
    Vertex top_left = LogicalVertices(draw, 800, 600)[0];
    corners.emplace_back(top_left.x, top_left.y);
  }
  // Quad 3 adds three positions: 100 + 30 + 5 = 135 across and 50 + 40 + 5 = 95 down. Quad 5 takes
  // in the root's 50 and lands at 51, while quad 4 was attached before that root existed and stays
  // at 7.
  EXPECT_THAT(corners,
              ElementsAre(std::pair{130.0f, 90.0f}, std::pair{135.0f, 95.0f}, std::pair{110.0f, 70.0f},
                          std::pair{51.0f, 302.0f}, std::pair{7.0f, 308.0f}));
}

// The layer's rectangle in the coordinates it is drawn in; under aspect-ratio correction it is
// mapped as the picture is.
TEST_F(PipelineTest, LayerClippingSetsItsRectangle) {
  // The plain case must run first, because the correction stays on once it has been set.
  for (bool correction : {false, true}) {
    if (correction) CorrectAspectRatio();
    backend->ClearRecord();
    RunLua(R"(
      bottom:SetClipping(true); bottom:SetWidth(50); bottom:SetHeight(40)
      bottom:SetXY(10, 20); bottom:SetScale(2)
      scene:Update(0)
      scene:Render()
    )");
    // Scaled by 2, the 50 × 40 layer covers 100 × 80. The correction doubles everything again and
    // moves it down 100: x is 10 * 2 = 20, y is 20 * 2 + 100 = 140, and the size becomes 200 ×
    // 160.
    EXPECT_THAT(
        backend->CallsStartingWith("SetScissorRect"),
        ElementsAre(correction ? "SetScissorRect(20, 140, 200, 160)" : "SetScissorRect(10, 20, 100, 80)"));
  }
  EXPECT_EQ(EvalLua("join(bottom:IsClipping(), bottom:Width(), bottom:Height())"), "true 50 40");
}

TEST_F(PipelineTest, PrerenderedLayerDrawsTwoPassesThenShowsOneSprite) {
  RunLua(R"(
    e = new_entity(bottom, "e")
    q = NewCppTestQuad(); q:SetNumber(3); e:AttachComponent(q)
    scene:Update(0)
    ok = bottom:SwitchToPrerendered()
  )");
  EXPECT_EQ(EvalLua("ok"), "true");
  // The first pass writes alpha alone and keeps the larger value, and the second writes colour
  // alone with ordinary adding. The third call of each kind puts the usual state back, without
  // which later drawing would lose its alpha.
  EXPECT_THAT(backend->CallsStartingWith("SetBlendOp"),
              ElementsAre("SetBlendOp(max)", "SetBlendOp(add)", "SetBlendOp(add)"));
  EXPECT_THAT(
      backend->CallsStartingWith("SetColorMask"),
      ElementsAre("SetColorMask(0, 0, 0, 1)", "SetColorMask(1, 1, 1, 0)", "SetColorMask(1, 1, 1, 1)"));
  EXPECT_EQ(DrawOrder(), "3 3");
  ASSERT_EQ(backend->CallsStartingWith("BeginRenderTarget").size(), 1u);
  // The map is ordered by handle, so its last entry is the newest texture, here the layer's render
  // target.
  TextureHandle target = backend->textures.rbegin()->first;
  EXPECT_TRUE(backend->textures.rbegin()->second.render_target);
  EXPECT_TRUE(backend->textures.rbegin()->second.alpha);
  backend->ClearRecord();
  // The quad is moved and renumbered after the picture was taken, so a live drawing would show 4
  // and be told apart from the stored one.
  RunLua("e:SetX(300); q:SetNumber(4); scene:Update(0); scene:Render()");
  EXPECT_EQ(DrawOrder(), std::to_string(target));  // as it was, until SwitchToRegular
  backend->ClearRecord();
  RunLua("bottom:SwitchToRegular(); scene:Render()");
  EXPECT_EQ(DrawOrder(), "4");
}

TEST_F(PipelineTest, PrerenderingFailsCleanlyWithoutRenderTargets) {
  // With the back end refusing targets, both calls must return false to the script and raise no
  // error.
  backend->fail_render_targets = true;
  RunLua("a = bottom:SwitchToPrerendered(); b = scene:SwitchToPrerendered()");
  EXPECT_EQ(EvalLua("join(a, b)"), "false false");
}

TEST_F(PipelineTest, PrerenderedSceneShowsOneSpriteWithoutAlpha) {
  RunLua(R"(
    e = new_entity(top, "e")
    q = NewCppTestQuad(); q:SetNumber(3); e:AttachComponent(q)
    scene:Update(0)
    ok = scene:SwitchToPrerendered()
    scene:SetPrerenderedAlpha(0.5)
  )");
  EXPECT_EQ(EvalLua("ok"), "true");
  EXPECT_FALSE(backend->textures.rbegin()->second.alpha);
  TextureHandle target = backend->textures.rbegin()->first;
  backend->ClearRecord();
  RunLua("scene:Render()");
  // Sends what is still batched to the back end, so that the sprite is in the record when it is
  // counted.
  GetRenderer().Flush(kFlushAllLayers);
  EXPECT_EQ(DrawOrder(), std::to_string(target));
  ASSERT_EQ(backend->draws.size(), 1u);
  // The sprite is white with the alpha cut to a byte: 0.5 * 255 = 127.5 becomes 0x7F.
  EXPECT_EQ(backend->draws[0].vertices[0].colour, 0x7FFFFFFFu);
  RunLua("scene:RemoveEverything()");
  EXPECT_EQ(EvalLua("#scene:Layers()"), "0");
}

TEST_F(PipelineTest, PreRenderPassReachesEnabledComponentsOfTheCurrentScene) {
  RunLua(R"(
    e = new_entity(top, "e")
    q = NewCppTestQuad(); e:AttachComponent(q)
    off = NewCppTestQuad(); off:SetEnabled(false); e:AttachComponent(off)
    hidden = new_entity(top, "hidden"); hq = NewCppTestQuad(); hidden:AttachComponent(hq)
    hidden:SetEnabled(false)
  )");
  RunScenePreRenderPass();
  RunScenePreRenderPass();
  // Two passes give the enabled quad a count of 2. A component is skipped when it is disabled
  // itself, and also when it is enabled but its entity is not.
  EXPECT_EQ(EvalLua("join(q:PreRenderCount(), off:PreRenderCount(), hq:PreRenderCount())"), "2 0 0");
}

TEST_F(PipelineTest, TheCurrentSceneNeverOutlivesItsScene) {
  RunLua("newer = NewCppScene()");
  EXPECT_NE(GetCurrentScene(), nullptr);
  // Dropping the last reference is not enough: the C++ scene goes when the collector runs its
  // finaliser. The second collection clears what the first could only finalise.
  RunLua("newer = nil; collectgarbage('collect'); collectgarbage('collect')");
  // The pointer becomes null and does not return to the fixture's first scene, which the script
  // still holds.
  EXPECT_EQ(GetCurrentScene(), nullptr);
  // With no current scene the pass has nothing to visit and must simply return.
  RunScenePreRenderPass();
  EXPECT_TRUE(reports.Contains("Scene destructor"));
}

// Every method of every scene class (and of the test components) with each bad argument list,
// in child processes.
TEST_F(PipelineTest, EveryMethodTakesBadArgumentsWithoutCrashing) { ExpectBadArgumentsAreHandled(); }

// The same in this process, where any fatal error ends the test: with a live object as self,
// bad arguments are script errors at worst, and every level's methods are in the table.
TEST_F(PipelineTest, BadArgumentsAreScriptErrorsAtWorst) {
  // The names are gathered before any call, since a method may change the table being walked, and
  // sorted because pairs promises no order. The table with 5 in slot 0 imitates a script object
  // whose C++ reference is false, and the row of o passes real objects where other types may be
  // expected.
  RunLua(R"(
    counts = {}
    for _, ctor in ipairs({"NewCppScene", "NewCppLayer", "NewCppEntity", "NewCppTestArea"}) do
      local o = _G[ctor]()
      local names = {}
      for k, v in pairs(o) do if type(v) == "function" then names[#names + 1] = k end end
      table.sort(names)
      for _, name in ipairs(names) do
        for _, args in ipairs({{}, {nil}, {1}, {"x"}, {{}}, {true}, {print}, {{[0] = 5}},
                               {o, o, o, o, o, o, o, o}, {1, 2, 3, 4, 5, 6, 7, 8}}) do
          pcall(o[name], o, unpack(args))
        end
      end
      counts[#counts + 1] = #names
    end
  )");
  // The counts follow the order of the constructors above and include inherited methods. Adding or
  // removing a script method in one of these classes or their bases changes them, so this line
  // must be updated along with it.
  EXPECT_EQ(EvalLua("table.concat(counts, ' ')"), "82 87 75 65");
}

}  // namespace
}  // namespace brio::testing
