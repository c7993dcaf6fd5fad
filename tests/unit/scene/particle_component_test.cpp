// ParticleComponent in a scene: the emitter placed in the space of the owner's parent, drawing in
// that space with the component's opacity, finishing with "on_finished" once and the kill, the
// script methods, the coordinate entity and the layout keys.
#include <gtest/gtest.h>

#include "component_fixture.h"
#include "scene/particle_component.h"
#include "script/script_class.h"

namespace brio::testing {
namespace {

// Adds the particle component and two small effects to the component fixture. Scripts build and
// drive the component, and the tests then look at the native effect, the draws or the values the
// script kept.
class ParticleComponentTest : public ComponentTest {
 protected:
  // The class is registered before any script runs, as attach calls NewCppParticleComponent.
  // "puff" is a single burst of two particles that comes to an end, while "fire" emits in a flow.
  ParticleComponentTest() {
    RegisterClass<ParticleComponent>(L());
    MakeImage("spark.png", "-size 16x16 xc:white");
    WriteDataFile("fx/puff.fx",
                  "(generator (sprite spark) (looped 0) (burst 0 2) (particle_limit 4) "
                  "(particle_alpha [0 1] [0.25 1]))");
    WriteDataFile("fx/fire.fx", "(generator (sprite spark) (flow 0 20) (particle_limit 50))");
    // The component joins its owner before it reads its layout, so a key naming an ancestor, such
    // as coordinateEntity, has an owner to search from.
    RunLua(R"(
      function attach(owner, data)
        local c = NewCppParticleComponent()
        owner:AttachComponent(c)
        if data then c:CppDeserialize(data) c:CppDeserializeEnd() end
        return c
      end
    )");
  }
  // Fetches the native object behind a Lua global; the scripts here mostly call it c.
  ParticleComponent* Component(const char* name = "c") { return Object<ParticleComponent>(name); }
};

TEST_F(ParticleComponentTest, TheEmitterSitsAtTheComponentInTheOwnersParentSpace) {
  RunLua(R"(
    e:SetXY(100, 50) e:SetAngle(90) e:SetScale(2)
    c = attach(e, {particle = 'fx/fire.fx', x = 10, y = 3})
  )");
  // No update has run yet, so the emitter must already be placed once the layout is read. (10, 3)
  // doubled is (20, 6), and the quarter turn and the entity's position take it to (94, 70).
  const ParticleGenerator& g = *Component()->effect()->generators[0];
  EXPECT_NEAR(g.emitter_x, 100 - 6, 1e-3);  // (20, 6) turned a quarter: (-6, 20)
  EXPECT_NEAR(g.emitter_y, 50 + 20, 1e-3);
  // The first update emits particles at the old place, and the second moves the emitter. Without
  // the entity's (100, 50) its x is -6.
  RunLua("scene:Update(0.1) e:SetXY(0, 0) scene:Update(0.01)");
  EXPECT_NEAR(g.emitter_x, -6, 1e-3);
  // Particles emitted before the move stay where they were emitted.
  EXPECT_NEAR(g.pool()[0].x, 94, 1e-3);
}

TEST_F(ParticleComponentTest, DrawsInTheParentsSpaceWithItsOpacity) {
  RunLua(R"(
    parent = new_entity(layer, "parent", 200, 100)
    child = new_entity(layer, "child", 5, 0) child:CppSetParent(parent)
    c = attach(child, {particle = 'fx/puff.fx', alpha = 0.5})
    scene:Update(0.01)
  )");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices();
  // Two particles with four vertices each.
  ASSERT_EQ(v.size(), 8u);
  // The parent's 200 plus the child's 5, less half of the 16 pixel image, gives the left edge 197.
  EXPECT_NEAR(v[0].x, 200 + 5 - 8, 1e-3);
  EXPECT_NEAR(v[0].y, 100 - 8, 1e-3);
  // The top byte is the opacity. The particles' own curve stays at 1, so the component's 0.5
  // remains: 127.5 cut down to 127, or 0x7F.
  EXPECT_EQ(v[0].colour >> 24, 0x7Fu);
}

TEST_F(ParticleComponentTest, FinishingCallsOnFinishedOnceThenKillsTheOwner) {
  // The loop stops as soon as a call is recorded, before c:finished(), because by then the owner
  // has been killed and the component with it.
  RunLua(R"(
    calls = {}
    function layer:puff_done(component) calls[#calls + 1] = 'layer' end
    c = attach(e, {particle = 'fx/puff.fx', on_finished = 'puff_done'})
    function c:on_finished() calls[#calls + 1] = 'method ' .. tostring(e:IsDead()) end
    c:CppDeserializeEnd()
    c:set_kill_when_finished(true)
    states = {}
    entities_before = #layer:Entities()
    for i = 1, 6 do
      scene:Update(0.3)
      if #calls > 0 then break end
      states[i] = tostring(c:finished())
    end
  )");
  // The effect finishes in the fourth update, which reports it and kills the entity.
  EXPECT_EQ(EvalLua("table.concat(states, ' ')"), "false false false");
  // The component's method comes first and the layer's function second. "false" shows that the
  // entity was not yet dead when the method ran.
  EXPECT_EQ(EvalLua("table.concat(calls, ' ')"), "method false layer");
  EXPECT_EQ(EvalLua("entities_before - #layer:Entities()"), "1");
}

TEST_F(ParticleComponentTest, RestartStartAndStopFollowTheEffect) {
  RunLua(R"(
    c = attach(e, {particle = 'fx/puff.fx'})
    for i = 1, 4 do scene:Update(0.3) end
    was = c:finished()
    c:start()  -- finished: starts over
    scene:Update(0.01)
  )");
  EXPECT_EQ(EvalLua("was"), "true");
  EXPECT_EQ(EvalLua("c:finished()"), "false");
  // This reference is used to the end of the test, so start, stop and restart must keep the same
  // generator object.
  const ParticleGenerator& g = *Component()->effect()->generators[0];
  EXPECT_EQ(g.time, 0.01f);
  RunLua("c:stop() scene:Update(0.01)");
  EXPECT_FALSE(g.active);
  EXPECT_TRUE(Component()->effect()->IsAlive());  // the particles live on
  RunLua("c:start()");                            // not finished: the clock runs on
  EXPECT_TRUE(g.active);
  // The update after stop did not advance the stopped generator, so its clock still reads 0.01.
  EXPECT_EQ(g.time, 0.01f);
  // With true the living particles go as well, so the effect is finished after the next update.
  RunLua("c:stop(true) scene:Update(0.01)");
  EXPECT_EQ(EvalLua("c:finished()"), "true");
  RunLua("c:restart()");
  EXPECT_EQ(EvalLua("c:finished()"), "false");
  EXPECT_TRUE(g.active);
}

TEST_F(ParticleComponentTest, OnFinishedComesOnceInTheComponentsLife) {
  // Each round of 5 * 0.3 = 1.5 s is long enough for "puff" to finish, so it finishes twice but
  // may report only the first time.
  RunLua(R"(
    c = attach(e, {particle = 'fx/puff.fx'})
    reported = 0
    function c:on_finished() reported = reported + 1 end
    c:CppDeserializeEnd()
    for i = 1, 5 do scene:Update(0.3) end
    c:restart()
    for i = 1, 5 do scene:Update(0.3) end
  )");
  // Shows that the second round did end, so the single report is not due to an unfinished effect.
  EXPECT_EQ(EvalLua("c:finished()"), "true");
  EXPECT_EQ(EvalLua("reported"), "1");
}

TEST_F(ParticleComponentTest, AMissingEffectWarnsAndLeavesNoEffect) {
  RunLua("c = attach(e, {particle = 'fx/fire.fx'}) c:set_kill_when_finished(false)");
  // The failed load drops the working "fire" effect, and each later call has to cope with having
  // none.
  RunLua("c:SetParticleFx('fx/none.fx') c:restart() c:start() c:stop(true) scene:Update(0.1)");
  EXPECT_TRUE(reports.Contains("Particle fx/none.fx not found"));
  EXPECT_EQ(Component()->effect(), nullptr);
  EXPECT_EQ(EvalLua("c:ParticleFx()"), "");
  EXPECT_EQ(EvalLua("c:finished()"), "false");  // keeps its last value
  RunLua("c:SetParticleFx('fx/fire.fx')");
  EXPECT_EQ(EvalLua("c:ParticleFx()"), "fx/fire.fx");
  EXPECT_EQ(EvalLua("select(2, pcall(c.set_kill_when_finished, c, 1))"),
            "Wrong argument for function\n"
            "argument 1 of ParticleComponent:set_kill_when_finished: a boolean expected, got the number 1");
}

TEST_F(ParticleComponentTest, TheCoordinateEntityIsTheNearestAncestorWithTheName) {
  RunLua(R"(
    outer = new_entity(layer, "outer", 0, 0)
    inner = new_entity(layer, "inner") inner:CppSetParent(outer)
    c = attach(inner)
  )");
  // Without a coordinate entity the getter returns no value at all, not nil, hence the count.
  EXPECT_EQ(EvalLua("select('#', c:CoordinateEntity())"), "0");
  RunLua("c:SetCoordinateEntity('outer')");
  EXPECT_EQ(EvalLua("c:CoordinateEntity()"), "outer");
  RunLua("c:SetCoordinateEntity('e')");  // not an ancestor: the layer's root entity
  EXPECT_EQ(EvalLua("c:CoordinateEntity() == layer:RootEntity():Id()"), "true");
  // The coordinate entity also serves as the component's transform parent, so the two must agree.
  EXPECT_EQ(Component()->transform_parent.get(), Component()->coordinate_entity());

  // An unknown name in the layout falls back to the root entity just as the setter does.
  RunLua("d = attach(inner, {coordinateEntity = 'nobody'})");
  EXPECT_EQ(EvalLua("d:CoordinateEntity() == layer:RootEntity():Id()"), "true");
}

TEST_F(ParticleComponentTest, LayoutKeysRoundTrip) {
  // Here "e" names the owner itself, and saving gives the same name back.
  RunLua(R"(
    c = attach(e, {particle = 'fx/fire.fx', killWhenFinished = true, coordinateEntity = 'e'})
    saved = {}
    c:CppSerialize(saved)
  )");
  EXPECT_EQ(EvalLua("saved.particle"), "fx/fire.fx");
  EXPECT_EQ(EvalLua("saved.killWhenFinished"), "true");
  EXPECT_EQ(EvalLua("saved.coordinateEntity"), "e");
  EXPECT_EQ(EvalLua("c:KillWhenFinished()"), "true");
  // The layout gives no id, so this is the component's default.
  EXPECT_EQ(EvalLua("c:Id()"), "particle");
}

}  // namespace
}  // namespace brio::testing
