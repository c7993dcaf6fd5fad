// Entity: tree operations and paths, the cycle check, component queries, kill and deletion,
// editor mode, clipping on the recording back end, ownership refusals, and scripts that change
// the tree from inside callbacks (run under the sanitizers).
#include "scene/entity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;

// Runs Lua scripts against a small entity tree and checks the answers as strings, together with
// the reports and the calls recorded by the back end. A script that gives an entity or component
// handlers calls CppDeserializeEnd on it after defining them. Kill only marks an object dead; the
// deletion follows within scene:Update, so many tests look once before the update and once after
// it. The Lua table of a deleted object lives on with 0 in its slot 0, which is what the rawget(x,
// 0) checks read.
class EntityTest : public SceneTest {
 protected:
  // new_entity puts each entity under the root and CppSetParent then moves it. The result is root
  // with the children a and p, in that order; b is under a, c under b, and e under p.
  EntityTest() {
    RunLua(R"(
      scene = NewCppScene()
      layer = new_layer(scene, "l")
      root = layer:RootEntity()
      a = new_entity(layer, "a")
      b = new_entity(layer, "b"); b:CppSetParent(a)
      c = new_entity(layer, "c"); c:CppSetParent(b)
      p = new_entity(layer, "p")
      e = new_entity(layer, "e"); e:CppSetParent(p)
    )");
  }
};

TEST_F(EntityTest, FullPathNamesTheEntitiesBelowTheRoot) {
  EXPECT_EQ(EvalLua("root:FullPath()"), "/");
  EXPECT_EQ(EvalLua("a:FullPath()"), "/a");
  EXPECT_EQ(EvalLua("c:FullPath()"), "/a/b/c");
  EXPECT_EQ(EvalLua("root:Id()"), "<root>");
}

TEST_F(EntityTest, FindEntityByPathResolvesRelativeAndRootedPaths) {
  EXPECT_EQ(EvalLua("a:FindEntityByPath('..') == root"), "true");
  // An empty path and a single dot both give the entity itself.
  EXPECT_EQ(EvalLua("a:FindEntityByPath('') == a and a:FindEntityByPath('.') == a"), "true");
  // A leading slash starts at the root, whichever entity is asked.
  EXPECT_EQ(EvalLua("e:FindEntityByPath('/a/b/c') == c"), "true");
  EXPECT_EQ(EvalLua("a:FindEntityByPath('b/c') == c"), "true");
  // The steps go from c up to b, up to a, and down to b again.
  EXPECT_EQ(EvalLua("c:FindEntityByPath('../../b') == b"), "true");
  EXPECT_EQ(EvalLua("a:FindEntityByPath('b/x') == nil and a:FindEntityByPath('x/c') == nil"), "true");
}

TEST_F(EntityTest, FindRelativePathFromAncestorsAndStrangers) {
  EXPECT_EQ(EvalLua("c:FindRelativePathFrom(a)"), "b/c");
  EXPECT_EQ(EvalLua("c:FindRelativePathFrom(c)"), "");
  // a is no ancestor of e, so the answer is e's full path with one more slash in front. The next
  // check shows that FindEntityByPath accepts this form from a.
  EXPECT_EQ(EvalLua("e:FindRelativePathFrom(a)"), "//p/e");
  EXPECT_EQ(EvalLua("a:FindEntityByPath(e:FindRelativePathFrom(a)) == e"), "true");
}

TEST_F(EntityTest, MovingUnderItsOwnDescendantWarnsAndChangesNothing) {
  RunLua("a:CppSetParent(c); a:CppSetParent(a)");
  EXPECT_TRUE(reports.Contains(
      "You can't move an entity ('a') under its own child ('c'). How could that even work?"));
  EXPECT_TRUE(reports.Contains("src\\Entity LINE 302"));
  // Lua's "and" gives its last operand when the others hold, so "1" is the number of a's children
  // and a failed comparison would show as "false".
  EXPECT_EQ(EvalLua("a:Parent() == root and c:Parent() == b and #a:Children()"), "1");
}

TEST_F(EntityTest, ReparentingKeepsTheOrderOfTheOthers) {
  // The names are collected before and after the move. b, c and e are missing from both lists
  // because they are not direct children of the root.
  RunLua(R"(
    x = new_entity(layer, "x")
    names = {}
    for _, child in ipairs(root:Children()) do names[#names + 1] = child:Id() end
    a:CppSetParent(x)
    after = {}
    for _, child in ipairs(root:Children()) do after[#after + 1] = child:Id() end
  )");
  EXPECT_EQ(EvalLua("table.concat(names, ' ')"), "a p x");
  EXPECT_EQ(EvalLua("table.concat(after, ' ')"), "p x");
  EXPECT_EQ(EvalLua("a:FullPath()"), "/x/a");
}

TEST_F(EntityTest, ComponentQueriesFilterByPatternAndSkipTheDead) {
  // The queries run before the update, while text2 is dead but not yet deleted. "text*" therefore
  // counts text1 alone. No id is exactly "text", so the 2 found without a star shows that such a
  // name is not matched as a whole id.
  RunLua(R"(
    for _, id in ipairs({"text1", "text2", "other"}) do
      local q = NewCppTestQuad(); q:SetId(id); a:AttachComponent(q)
    end
    a:Component("text2"):Kill()
    dead_still_there = a:Component("text2")
    with_star, without = #a:Components("text*"), #a:Components("text")
    scene:Update(0)
  )");
  EXPECT_EQ(EvalLua("join(dead_still_there, with_star, without)"), "nil 1 2");
  EXPECT_EQ(EvalLua("rawget(dead_still_there or {}, 0)"), "nil");
  EXPECT_EQ(EvalLua("a:Component('text1'):Entity() == a and a:Component('text1'):Layer() == layer"), "true");
}

TEST_F(EntityTest, KilledComponentIsDeletedAtTheEndOfItsEntitysUpdate) {
  // before is taken straight after Kill: q is already dead, but on_destroy has not run. It runs
  // during the update that follows.
  RunLua(R"(
    q = NewCppTestQuad(); a:AttachComponent(q)
    function q:on_kill() killed = true end
    function q:on_destroy() destroyed = true end
    q:CppDeserializeEnd()
    q:Kill()
    before = join(q:IsDead(), destroyed)
    scene:Update(0)
  )");
  EXPECT_EQ(EvalLua("before"), "true nil");
  EXPECT_EQ(EvalLua("join(killed, destroyed, rawget(q, 0))"), "true true 0");
}

TEST_F(EntityTest, KilledEntityLeavesTheQueriesAtOnceAndIsDeletedAtThePrune) {
  RunLua(R"(
    function b:on_destroy() order = (order or "") .. "b" end
    function c:on_destroy() order = (order or "") .. "c" end
    b:CppDeserializeEnd(); c:CppDeserializeEnd()
    b:Kill()
    counts = join(a:ChildrenCount(), #a:Children(), a:ChildEntity("b"), a:FindEntityByPath("b") == b)
    scene:Update(0)
  )");
  // The child queries drop b at once, but a path lookup still finds it until the prune.
  EXPECT_EQ(EvalLua("counts"), "0 0 nil true");
  // Only b was killed; c goes with it because it is b's child, and the handler of the parent runs
  // first.
  EXPECT_EQ(EvalLua("join(order, rawget(b, 0), rawget(c, 0), layer:Entity('c') == nil)"), "bc 0 0 true");
}

TEST_F(EntityTest, DeletionGoesDownEachChildsSubtreeBeforeTheNextChildThenTheComponents) {
  // a has the children b and d, c lies under b, and the quads qa and qc hang on a and c. Every
  // object adds its id to the list as it is destroyed.
  RunLua(R"(
    d = new_entity(layer, "d"); d:CppSetParent(a)
    qa = NewCppTestQuad(); qa:SetId("qa"); a:AttachComponent(qa)
    qc = NewCppTestQuad(); qc:SetId("qc"); c:AttachComponent(qc)
    order = {}
    for _, o in ipairs({a, b, c, d, qa, qc}) do
      function o:on_destroy() order[#order + 1] = self:Id() end
      o:CppDeserializeEnd()
    end
    a:Kill()
    scene:Update(0)
  )");
  // a's handler comes first, then b, c and c's quad, which finishes b's branch; d follows, and a's
  // own quad is last, after all its children.
  EXPECT_EQ(EvalLua("table.concat(order, ' ')"), "a b c qc d qa");
}

// Far deeper than the call stack could follow (under the sanitizers a few ten thousand recursive
// steps overflow it): the update reaches the bottom, transforms add up, drawing asks whether each
// branch is enabled, hover tests every hit area, and deleting the chain frees it all.
TEST_F(EntityTest, AChainDeeperThanTheCallStackUpdatesDrawsAndDeletes) {
  // Each entity stands 1 to the right of its parent, so the bottom one ends at x = 60000. The
  // quad, the hit area and the handlers sit on it alone, so a walk that stops early would show in
  // the results.
  RunLua(R"(
    depth = 60000
    top = new_entity(layer, "top", 1, 0)
    local last = top
    for i = 2, depth do
      local e = NewCppEntity()
      layer:AttachEntity(e)
      e:CppSetParent(last)
      e:SetXY(1, 0)
      last = e
    end
    bottom = last
    q = NewCppTestQuad(); q:SetNumber(7); bottom:AttachComponent(q)
    area = NewCppTestArea(); area:SetSize(5, 5); bottom:AttachComponent(area)
    function bottom:OnUpdate() updates = (updates or 0) + 1 end
    function bottom:on_destroy() destroyed = true end
    bottom:CppDeserializeEnd()
    scene:Update(0.1)
    scene:Render()
  )");
  // The path is "/top" with 4 characters and then 59999 entities of 11 characters each, slash
  // included: 4 + 659989 = 659993.
  EXPECT_EQ(EvalLua("join(updates, bottom:XAbs(), bottom:IsTreeEnabled(), #bottom:FullPath())"),
            "1 60000 true 659993");
  EXPECT_EQ(DrawOrder(), "7");
  // Seen from top, the path lacks the 5 characters of "/top/".
  EXPECT_EQ(EvalLua("#bottom:FindRelativePathFrom(top) == #bottom:FullPath() - 5"), "true");
  backend->ClearRecord();
  // Disabling the top stops the whole chain: the update count stays at 1 and nothing is drawn.
  RunLua("top:SetEnabled(false); scene:Update(0.1); scene:Render()");
  EXPECT_EQ(EvalLua("join(updates, bottom:IsTreeEnabled())"), "1 false");
  EXPECT_EQ(DrawOrder(), "");
  RunLua("top:Kill(); scene:Update(0.1)");
  // The 6 entities left are the root, a, b, c, p and e.
  EXPECT_EQ(EvalLua("join(destroyed, #layer:Entities(), rawget(bottom, 0))"), "true 6 0");
}

// Whether a branch is enabled is kept between changes: every way an enabled state or the tree
// changes is seen at once.
TEST_F(EntityTest, TreeEnabledFollowsEveryChangeOfStateAndTree) {
  // c is asked after each step: a is disabled, a's timer enables it, b is disabled, c moves away
  // to p, p's timer disables it, and c moves to the root. An update of 0.1 outlasts each timer of
  // 0.05. An answer kept over any of these steps would break the alternation.
  RunLua(R"(
    answers = {}
    function note() answers[#answers + 1] = tostring(c:IsTreeEnabled()) end
    note()
    a:CppDeserialize({enabled = false}); note()
    a:SetEnableTimer(0.05); scene:Update(0.1); note()
    b:SetEnabled(false); note()
    c:CppSetParent(p); note()
    p:SetDisableTimer(0.05); scene:Update(0.1); note()
    c:CppSetParent(root); note()
  )");
  EXPECT_EQ(EvalLua("table.concat(answers, ' ')"), "true false true false true false true");
}

TEST_F(EntityTest, KillCallsItsHandlersAndTheLayerFunction) {
  // The on_kill entry in the table names a function of the layer, which receives the entity; a's
  // own on_kill method runs as well. Both have run when Kill returns, since no update follows.
  RunLua(R"(
    function layer:lost(entity) lost = entity:Id() end
    function a:on_kill() own = true end
    a:CppDeserialize({on_kill = "lost"})
    a:CppDeserializeEnd()
    a:Kill()
  )");
  EXPECT_EQ(EvalLua("join(own, lost, a:IsDead())"), "true a true");
}

TEST_F(EntityTest, EditorModeAnimatesOnlyParticleAndGridComponents) {
  // The two quads differ only in their id, so the id decides which one animates in the editor. The
  // string "0=0 1=10" moves x from 0 to 10 within one second, which gives 5 after half a second.
  RunLua(R"(
    updates = 0
    function a:OnUpdate(dt) updates = updates + 1 end
    a:CppDeserializeEnd()
    a:SetX("0=0 1=10")
    particle = NewCppTestQuad(); particle:SetId("particle"); particle:SetX("0=0 1=10"); a:AttachComponent(particle)
    other = NewCppTestQuad(); other:SetId("bitmap"); other:SetX("0=0 1=10"); a:AttachComponent(other)
    layer:SetInEditor(true)
    scene:Update(0.5)
  )");
  EXPECT_EQ(EvalLua("join(updates, a:X(), particle:X(), other:X())"), "0 0 5 0");
  RunLua("layer:SetInEditor(false); scene:Update(0.5)");
  // Time spent in the editor does not count for a and the other quad: they are at 0.5 seconds and
  // x = 5, while the particle has reached one second and x = 10.
  EXPECT_EQ(EvalLua("join(updates, a:X(), particle:X(), other:X())"), "1 5 10 5");
}

TEST_F(EntityTest, ClippedRunsShareTheFirstRectangleAndAnUnclippedEntityResetsIt) {
  // Removing all entities takes the root as well, so the layer needs a new one before quad can add
  // entities.
  RunLua(R"(
    layer:RemoveAllEntities()
    root = NewCppEntity(); layer:SetRootEntity(root)
    function quad(id, n)
      local entity = new_entity(layer, id)
      local q = NewCppTestQuad(); q:SetNumber(n); entity:AttachComponent(q)
      return entity
    end
    one = quad("one", 1); one:SetClipping(true, 10, 20, 100, 50, 0, 0, one)
    two = quad("two", 2); two:SetClipping(true, 0, 0, 5, 5, 0, 0, two)
    three = quad("three", 3)
    four = quad("four", 4); four:SetClipping(true, 1, 2, 3, 4, 0, 0, four)
    scene:Update(0)
    scene:Render()
  )");
  // The rectangle of two never reaches the back end, because two follows one directly and shares
  // its run. three is unclipped and ends the run, so four sets its own.
  EXPECT_THAT(backend->CallsStartingWith("SetScissorRect"),
              ElementsAre("SetScissorRect(10, 20, 100, 50)", "SetScissorRect(1, 2, 3, 4)"));
  EXPECT_EQ(DrawOrder(), "1 2 3 4");
  RunLua("one:SetClipping(false)");
  EXPECT_TRUE(reports.Contains("Turning off clipping for one"));
}

// Under aspect-ratio correction an entity's rectangle is mapped as the picture is (a 200 × 100
// design in 400 × 400: twice as large, 100 pixels down).
TEST_F(EntityTest, ClipRectangleFollowsTheAspectRatioCorrection) {
  CorrectAspectRatio();
  RunLua(R"(
    q = NewCppTestQuad(); q:SetNumber(1); a:AttachComponent(q)
    a:SetClipping(true, 10, 20, 100, 50, 0, 0, a)
    scene:Update(0)
    scene:Render()
  )");
  // The corner is at 10 × 2 = 20 and 20 × 2 + 100 = 140, and the size 100 × 50 doubles.
  EXPECT_THAT(backend->CallsStartingWith("SetScissorRect"), ElementsAre("SetScissorRect(20, 140, 200, 100)"));
}

TEST_F(EntityTest, ClipRectangleFollowsTheLayerAndTheReferenceScale) {
  RunLua(R"(
    layer:SetXY(100, 50); layer:SetScale(2)
    q = NewCppTestQuad(); q:SetNumber(1); a:AttachComponent(q)
    a:SetScale(2)
    a:SetClipping(true, 10, 10, 20, 20, 20, 20, a)
    scene:Update(0)
    scene:Render()
  )");
  // Rectangle (120, 70)-(160, 110) about the centre (140, 90), scaled by a's absolute scale over
  // the layer's (4 / 2): (100, 50)-(180, 130); the saved scale 2 moves the corner to (120, 70).
  EXPECT_THAT(backend->CallsStartingWith("SetScissorRect"), ElementsAre("SetScissorRect(120, 70, 80, 80)"));
}

TEST_F(EntityTest, SetClippingNamesTheArgumentItCouldNotRead) {
  // pcall takes the function and its self argument apart, and select(2, ...) keeps only the error
  // message. Here the width is a string that is no number; the calls below leave out the centre's
  // y and pass a plain table as the entity.
  EXPECT_THAT(EvalLua("select(2, pcall(a.SetClipping, a, true, 1, 2, 'w', 4, 0, 0, a))"),
              ::testing::HasSubstr("Expected Width got NaN"));
  EXPECT_THAT(EvalLua("select(2, pcall(a.SetClipping, a, true, 1, 2, 3, 4, 0, nil, a))"),
              ::testing::HasSubstr("Expected clipping CY got NaN"));
  EXPECT_THAT(EvalLua("select(2, pcall(a.SetClipping, a, true, 1, 2, 3, 4, 0, 0, {}))"),
              ::testing::HasSubstr("Wrong argument for function"));
}

TEST_F(EntityTest, ObjectsAttachedElsewhereAreRefused) {
  // Each pcall tries to take an object from the owner it has, or passes something of the wrong
  // kind. In the fifth call the new entity belongs to no layer, so moving the root under it would
  // pull the root out of its own tree. In the last one the new layer has no root yet, so the
  // refusal comes from loose belonging to rootless.
  RunLua(R"(
    other = new_layer(scene, "other")
    ok1, m1 = pcall(other.AttachEntity, other, a)
    q = NewCppTestQuad(); a:AttachComponent(q)
    ok2, m2 = pcall(b.AttachComponent, b, q)
    ok3, m3 = pcall(other.AttachEntity, other, {})
    ok4, m4 = pcall(other.AttachEntity, other, NewCppLayer())
    ok5, m5 = pcall(root.CppSetParent, root, NewCppEntity())  -- out of its own tree
    second = NewCppScene()
    ok6, m6 = pcall(second.AttachLayer, second, layer)
    layer:AttachEntity(a)  -- the same layer again: kept, not doubled
    rootless, loose = NewCppLayer(), NewCppEntity()
    rootless:AttachEntity(loose)
    ok7, m7 = pcall(other.SetRootEntity, NewCppLayer(), loose)
  )");
  EXPECT_EQ(EvalLua("join(ok1, ok2, ok3, ok4, ok5, ok6, ok7)"), "false false false false false false false");
  // Returns the first message that lacks the text, so that a failure prints it. The final true
  // makes find compare plain text instead of a Lua pattern.
  RunLua(R"(
    function all_say(text, ...)
      for _, message in ipairs({...}) do if not message:find(text, 1, true) then return message end end
      return "yes"
    end
  )");
  EXPECT_EQ(EvalLua("all_say('already attached elsewhere', m1, m2, m5, m6, m7)"), "yes");
  EXPECT_EQ(EvalLua("all_say('Wrong argument for function', m3, m4)"), "yes");
  // Attaching a to its own layer again adds no second entry, and other holds nothing but its root.
  EXPECT_EQ(EvalLua("join(a:Layer() == layer, #layer:Entities('a*'), #other:Entities())"), "true 1 1");
  EXPECT_THAT(EvalLua("select(2, pcall(layer.SetRootEntity, layer, NewCppEntity()))"),
              ::testing::HasSubstr("Calling set_root for a layer twice is not allowed."));
}

// The layer's own root may be attached to it (it joins the render list; moving it under itself is
// the cycle warning), and moving the root under an entity of its own tree is the cycle warning;
// another layer still cannot take the root.
TEST_F(EntityTest, TheLayersOwnRootIsNoSecondOwner) {
  RunLua(R"(
    ok1 = pcall(layer.AttachEntity, layer, root)
    ok2 = pcall(root.CppSetParent, root, c)
    ok3 = pcall(root.CppSetParent, root, root)
    other = new_layer(scene, "other")
    ok4, m4 = pcall(other.AttachEntity, other, root)
    ok5, m5 = pcall(other:RootEntity().CppSetParent, other:RootEntity(), a)
  )");
  // The cycle cases only warn, so their pcalls succeed; taking a root into another layer raises an
  // error.
  EXPECT_EQ(EvalLua("join(ok1, ok2, ok3, ok4, ok5)"), "true true true false false");
  EXPECT_TRUE(reports.Contains("You can't move an entity ('<root>') under its own child ('<root>')"));
  EXPECT_TRUE(reports.Contains("You can't move an entity ('<root>') under its own child ('c')"));
  EXPECT_THAT(EvalLua("join(m4, m5)"), ::testing::HasSubstr("already attached elsewhere"));
  EXPECT_EQ(EvalLua("join(root:Parent() == nil, root:Layer() == layer, layer:RootEntity() == root)"),
            "true true true");
  // The root is listed once although it was attached explicitly, and its children are still a and
  // p.
  EXPECT_EQ(EvalLua("join(c:Parent() == b, #root:Children(), #layer:Entities('<root>*'))"), "true 2 1");
  RunLua("scene:Update(0) scene:Render() root:SetX(5)");  // the tree still updates and draws
  EXPECT_EQ(EvalLua("root:X()"), "5");
}

TEST_F(EntityTest, ObjectsCollectedBeforeBeingAttachedDeleteCleanly) {
  // Nothing here is attached to a scene, and the locals are out of reach once the script ends, so
  // the collector has to dispose of whole small trees of parents, children and components.
  RunLua(R"(
    for i = 1, 20 do
      local loose = NewCppEntity()
      local child = NewCppEntity()
      child:CppSetParent(loose)
      loose:AttachComponent(NewCppTestQuad())
    end
    local l = NewCppLayer()
    l:AttachEntity(NewCppEntity())
  )");
  // Lua runs an object's finaliser in one collection and can free its memory only in a later one,
  // hence two.
  RunLua("collectgarbage('collect'); collectgarbage('collect')");
  EXPECT_TRUE(reports.Contains("Layer destructor (layer)"));
}

// Every change a script can make to the tree, from inside the callbacks of the update, the
// prune, kills and the drawing; the sanitizers watch for freed memory.
TEST_F(EntityTest, ScriptsMayChangeTheTreeFromInsideUpdateCallbacks) {
  // Frame 1 moves p into the branch that was just killed and adds an entity during the update.
  // Frame 2 takes fresh out of a before killing a, and tries an update within the update, whose
  // error pcall catches. Frame 3 removes everything, including the root whose handler is running.
  RunLua(R"(
    frame = 0
    function root:OnUpdate(dt)
      frame = frame + 1
      if frame == 1 then
        b:Kill(); p:CppSetParent(c)
        fresh = new_entity(layer, "fresh"); fresh:CppSetParent(a)
      elseif frame == 2 then
        fresh:CppSetParent(root); a:Kill()
        nested = select(2, pcall(scene.Update, scene, 0))
      elseif frame == 3 then
        layer:RemoveAllEntities()
      end
    end
    root:CppDeserializeEnd()
    for i = 1, 4 do scene:Update(0.1) end
  )");
  // The root is gone after frame 3, so the fourth update calls no handler and frame stays at 3.
  EXPECT_EQ(EvalLua("join(frame, layer:RootEntity(), #layer:Entities(), rawget(fresh, 0))"), "3 nil 0 0");
  EXPECT_THAT(EvalLua("nested"), ::testing::HasSubstr("inside the scene's own update"));
}

TEST_F(EntityTest, ScriptsMayChangeTheTreeFromInsideDestroyAndKillCallbacks) {
  // b's on_destroy empties the layer while b itself is being deleted, and then adds a new entity
  // to it. p's timer runs out during the same update, and its handler kills the root and the
  // layer.
  RunLua(R"(
    function b:on_destroy() layer:RemoveAllEntities(); late = new_entity(layer, "late") end
    function p:on_kill() root:Kill(); layer:Kill() end
    b:CppDeserializeEnd(); p:CppDeserializeEnd()
    b:Kill()
    p:SetKillTimer(0.05)
    scene:Update(0.1)
  )");
  // late goes too, although it was made during the deletion, because its layer is dead.
  EXPECT_EQ(EvalLua("join(#scene:Layers(), rawget(late, 0), rawget(a, 0))"), "0 0 0");
}

TEST_F(EntityTest, ScriptsMayRemoveTheScenesLayersWhileItDraws) {
  // a's OnRender removes both layers while the scene is going through them, so neither the layer
  // being drawn nor second may be freed while the loop still needs it.
  RunLua(R"(
    q = NewCppTestQuad(); q:SetNumber(1); a:AttachComponent(q)
    function a:OnRender() scene:RemoveAllLayers() end
    a:CppDeserializeEnd()
    second = new_layer(scene, "second")
    scene:Update(0)
    scene:Render()
  )");
  EXPECT_EQ(EvalLua("join(#scene:Layers(), rawget(second, 0))"), "0 0");
  // a's quad is still drawn once, although its layer is removed during the same rendering.
  EXPECT_EQ(DrawOrder(), "1");
  EXPECT_EQ(backend->CallsStartingWith("DisableScissor").size(), 1u);
}

}  // namespace
}  // namespace brio::testing
