// The gfx_particle_ functions from Lua: handles, updating until the effect dies, stopping with
// and without a restart, drawing, moving and turning, and the errors for bad handles.
#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "particles/particle_lua.h"
#include "script/script_state.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

// Particle effects are driven here from Lua source, and the results are read back as strings from
// the interpreter or as vertices from the renderer. Each test starts from a small non-looping
// effect file written during set-up. The Lua global fx carries the handle from one script call to
// the next within a test. An effect has to be updated before it is drawn, since the update is what
// emits its particles.
class ParticleScriptTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    RegisterScriptFunctions(script.state(), ParticleFunctions());
    WriteData("fx/puff.fx",
              "(generator (sprite spark) (looped 0) (burst 0 4) (particle_limit 10) (particle_alpha [0 1] "
              "[0.5 0]))");
  }
  void TearDown() override {
    // Effects started by scripts outlive the Lua calls that made them, so they are released here
    // while the base fixture is still set up.
    ReleaseAllScriptParticleEffects();
    ParticleTest::TearDown();
  }
  ScopedScriptState script;
};

TEST_F(ParticleScriptTest, AnEffectRunsUntilItsLastParticleDies) {
  RunLua("fx = gfx_particle_start('fx/puff.fx', 30, '40')");
  EXPECT_EQ(EvalLua("type(fx)"), "userdata");
  // A missing file returns no values at all; a returned nil would make select count 1.
  EXPECT_EQ(EvalLua("select('#', gfx_particle_start('fx/none.fx', 0, 0))"), "0");
  // tostring is needed because table.concat does not accept booleans.
  RunLua(R"(
    states = {}
    for i = 1, 6 do states[i] = tostring(gfx_particle_update(fx, 0.3)) end
  )");
  EXPECT_EQ(EvalLua("table.concat(states, ' ')"), "true true true false false false");
  RunLua("gfx_particle_restart(fx) gfx_particle_update(fx, 0.01) gfx_particle_render(fx)");
  renderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices();
  // The string '40' is taken as a number: 30 - 8 = 22 and 40 - 8 = 32.
  EXPECT_NEAR(v[0].x, 22, 1e-3);  // the emitter at (30, 40), the 16-pixel sprite centred
  EXPECT_NEAR(v[0].y, 32, 1e-3);
}

TEST_F(ParticleScriptTest, StopKillsTheParticlesOnlyWhenAskedToRestart) {
  RunLua("fx = gfx_particle_start('fx/puff.fx', 0, 0) gfx_particle_update(fx, 0.01)");
  RunLua("gfx_particle_stop(fx, 1)");  // not the boolean true: the particles live on
  EXPECT_EQ(EvalLua("gfx_particle_update(fx, 0.01)"), "true");
  RunLua("gfx_particle_stop(fx, true)");
  EXPECT_EQ(EvalLua("gfx_particle_update(fx, 0.01)"), "false");
}

TEST_F(ParticleScriptTest, PositionAndAngleMoveTheEmitter) {
  RunLua(
      "fx = gfx_particle_start('fx/puff.fx') gfx_particle_set_pos(fx, 5, 'x') gfx_particle_set_angle(fx, "
      "45)");
  RunLua("gfx_particle_update(fx, 0.01) gfx_particle_render(fx)");
  std::vector<Vertex> v = LogicalVertices();
  // The text 'x' counts as 0, so the corner is at 5 - 8 = -3 and 0 - 8 = -8. The emitter's angle
  // leaves the sprite itself unturned.
  EXPECT_NEAR(v[0].x, -3, 1e-3);
  EXPECT_NEAR(v[0].y, -8, 1e-3);
}

TEST_F(ParticleScriptTest, BadHandlesRaiseCatchableErrors) {
  RunLua("fx = gfx_particle_start('fx/puff.fx', 0, 0) gfx_particle_release(fx)");
  const char* functions[] = {"gfx_particle_restart",  "gfx_particle_stop",   "gfx_particle_release",
                             "gfx_particle_update",   "gfx_particle_render", "gfx_particle_set_pos",
                             "gfx_particle_set_angle"};
  for (const char* function : functions) {
    // The released fx is still a userdata value, yet it must fail just like nil, a number or a
    // table.
    for (const char* argument : {"nil", "fx", "12", "{}"}) {
      std::string call = std::string(function) + "(" + argument + ")";
      // select skips pcall's status to reach the message, and the pattern anchored at its end
      // ignores any position text in front of the function name.
      EXPECT_EQ(EvalLua("select(2, pcall(function() " + call + " end)):match('[%w_]+%(NULL%)$')"),
                std::string(function) + "(NULL)")
          << call;
    }
  }
}

}  // namespace
}  // namespace brio::testing
