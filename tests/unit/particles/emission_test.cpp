// Emission on a seeded generator and a fixed time step: flow counts and schedule, bursts across
// the wrap of the clock, non-looped ends, stopping, the order of random draws, directions, the
// accelerations of a step, full pools and flows that must not hang.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "particle_fixture.h"

namespace brio::testing {
namespace {

// A particle lives long enough for every count below.
const std::string kLongLife = "(particle_alpha [0 1] [10 1]) ";

// Repeats the arithmetic of the engine's draw: a value from 0 to 1, both ends included. Each call
// uses up exactly one rand(), which the draw-order test relies on.
float UnitDraw() { return float(std::rand() % 32768) / 32767.0f; }

TEST_F(ParticleTest, FlowEmitsOnItsScheduleAcrossUpdates) {
  auto g = Generator(kLongLife + "(flow 0 10) (particle_limit 100)");
  g->Step(0.25f);
  EXPECT_EQ(LiveCount(*g), 3);  // at 0, 0.1 and 0.2
  EXPECT_NEAR(g->next_emission, 0.3f, 1e-6);
  for (int i = 0; i < 3; ++i) g->Step(0.25f);
  // After four steps the clock is at 1 s. The tolerance of one allows for rounding in the repeated
  // tenths, which can put an emission on either side of the end.
  EXPECT_NEAR(LiveCount(*g), 10, 1);
  EXPECT_NEAR(g->next_emission, 1.0f, 0.1f);
}

TEST_F(ParticleTest, BurstsFireWhenTheClockPassesTheirKeys) {
  struct Case {
    const char* what;
    std::string entries;
    std::vector<float> steps;
    int live;
  };
  // In the second row five steps reach 1.25 s, so the key at 0 fires twice: 2 × 5 = 10. In the
  // third, 0.8 + 0.3 passes 0.9 before the wrap. In the rounding row 1.5 gives 2, 2.4 gives 2 and
  // -3 gives 0, together 4.
  const Case cases[] = {
      {"at 0 on the first update", "(burst 0 5)", {0.25f}, 5},
      {"at 0 again when the clock wraps", "(burst 0 5)", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 10},
      {"across the wrap", "(burst 0.9 4) (starting_velocity 1 0)", {0.8f, 0.3f}, 4},
      {"not before its key", "(burst 0.9 4) (starting_velocity 1 0)", {0.8f}, 0},
      {"once when not looped", "(burst 0 2) (looped 0)", {0.5f, 0.5f, 0.5f, 0.5f}, 2},
      {"counts round half up, none below 0",
       "(burst [0 1.5] [0.5 2.4] [0.6 -3]) (starting_velocity 1 0)",
       {0.69f},
       4},
      {"a zero step emits nothing", "(burst 0 5)", {0}, 0},
  };
  for (const Case& c : cases) {
    auto g = Generator(kLongLife + c.entries + " (particle_limit 100)");
    for (float dt : c.steps) g->Step(dt);
    EXPECT_EQ(LiveCount(*g), c.live) << c.what;
  }
}

TEST_F(ParticleTest, ANonLoopedGeneratorStopsAfterItsDurationAndLivesUntilItsLastParticle) {
  auto effect =
      Effect("(generator (looped 0) (burst 0 2) (particle_limit 5) (particle_alpha [0 1] [0.4 1]))");
  // The effect owns the generator, so this reference is good only as long as `effect` lives.
  ParticleGenerator& g = *effect->generators[0];
  std::vector<bool> active, alive;
  for (int i = 0; i < 8; ++i) {
    effect->Step(0.3f);
    active.push_back(g.active);
    alive.push_back(effect->IsAlive());
  }
  // The clock passes 1 s in the fourth update; the particles, emitted at 0, die after 0.4 s.
  EXPECT_EQ(active, (std::vector<bool>{true, true, true, false, false, false, false, false}));
  EXPECT_EQ(alive, (std::vector<bool>{true, true, true, false, false, false, false, false}));
  // The clock is held at the duration: it reads 1, not the 2.4 s that the eight steps add up to.
  EXPECT_FLOAT_EQ(g.time, 1);
}

TEST_F(ParticleTest, StoppingLetsParticlesLiveOnUnlessRestartedFirst) {
  auto effect = Effect("(generator " + kLongLife + "(flow 0 10) (particle_limit 20))");
  effect->Step(0.5f);
  effect->Stop();
  effect->Step(0.5f);
  // The five were emitted at 0, 0.1, 0.2, 0.3 and 0.4 s. The half second after Stop adds none, and
  // the long alpha track keeps them alive.
  EXPECT_EQ(LiveCount(*effect->generators[0]), 5);
  EXPECT_TRUE(effect->IsAlive());

  // With no step between Restart and Stop, the old particles are removed instead of living on.
  effect->Restart();
  effect->Stop();
  EXPECT_EQ(LiveCount(*effect->generators[0]), 0);
  EXPECT_FALSE(effect->IsAlive());
  // Resume is needed to emit again after Stop.
  effect->Resume();
  effect->Step(0.25f);
  EXPECT_EQ(LiveCount(*effect->generators[0]), 3);  // the clock started again from 0
}

TEST_F(ParticleTest, WithoutALimitNothingIsEmittedButTheEmitterRuns) {
  auto effect = Effect("(generator (flow 0 100) (burst 0 3))");
  for (int i = 0; i < 10; ++i) effect->Step(0.1f);
  // The looped emitter alone keeps the effect alive, although no particle can exist without a
  // pool.
  EXPECT_TRUE(effect->IsAlive());
  EXPECT_TRUE(effect->generators[0]->idle);
}

TEST_F(ParticleTest, RandomDrawsComeInTheEngineOrder) {
  // Built by hand instead of loaded, so that every range is known and nothing but Emit draws
  // random numbers after the seeding.
  ParticleGenerator g;
  g.AllocatePool(4);
  g.shape_points = {{0, 0}, {10, 0}, {20, 5}};
  g.gravity = {1, 3};
  g.radial = {-2, 2};
  g.tangential = {5, 9};
  g.frames = {SpriteFrame{0, 0, 1, 1, 1, 1}, SpriteFrame{0, 0, 1, 1, 2, 2}, SpriteFrame{0, 0, 1, 1, 3, 3}};
  g.emitter_x = 100;
  g.emitter_y = 200;
  std::srand(42);
  size_t search = 0;
  // The ranges are speed, direction in degrees and rotation in degrees.
  ASSERT_TRUE(g.Emit(search, {10, 20}, {0, 180}, {-45, 45}));
  // The same seed replays the same sequence. The lines below must draw in the order Emit does, or
  // every later value shifts.
  std::srand(42);
  // Rounds to the nearest of the indices 0, 1 and 2, so the first and last points each get half
  // the share of the middle one: below 0.25 is 0, from 0.75 is 2.
  size_t point = size_t(UnitDraw() * 2 + 0.5f);
  float speed = UnitDraw() * 10 + 10;
  // Direction 0 means up, but an angle of 0 points right and y grows downwards, hence the turn by
  // -90 degrees.
  float theta = (-90 + UnitDraw() * 180) * 0.017453292f;
  // Declarators are evaluated from left to right, so these three draws have a fixed order.
  float gravity = UnitDraw() * 2 + 1, radial = UnitDraw() * 4 - 2, tangential = UnitDraw() * 4 + 5;
  float rotation = UnitDraw() * 90 - 45;
  // The frame comes from the raw number by remainder, not from the scaled draw used above.
  int frame = (std::rand() % 32768) % 3;

  const Particle& p = g.pool()[0];
  EXPECT_FLOAT_EQ(p.x, 100 + g.shape_points[point].x);
  EXPECT_FLOAT_EQ(p.y, 200 + g.shape_points[point].y);
  EXPECT_FLOAT_EQ(p.vx, speed * std::cos(theta));
  EXPECT_FLOAT_EQ(p.vy, speed * std::sin(theta));
  EXPECT_FLOAT_EQ(p.gravity, gravity);
  EXPECT_FLOAT_EQ(p.radial, radial);
  EXPECT_FLOAT_EQ(p.tangential, tangential);
  EXPECT_FLOAT_EQ(p.rotation, rotation);
  // The frames have half widths 1, 2 and 3, so the width tells which one was picked.
  EXPECT_FLOAT_EQ(p.frame.half_width, float(frame + 1));
  // The index stays on the record just filled, and the next call has to step over it.
  EXPECT_EQ(search, 0u);
  EXPECT_TRUE(g.Emit(search, {}, {}, {}));
  EXPECT_EQ(search, 1u);  // the search moves on past living records
}

TEST_F(ParticleTest, DirectionsPointUpRightAndAwayFromTheEmitter) {
  struct Case {
    const char* what;
    std::string entries;
    float vx, vy;
  };
  // The mask's right pixel over a width of 8 gives an emission point at (4, 0), so away from the
  // emitter is right. A direction of 90 turns that clockwise to down. The dot mask emits at (0,
  // 0), where there is no way outwards, so the direction applies as usual.
  const Case cases[] = {
      {"0 is up", "(starting_direction 0 0)", 0, -100},
      {"90 is right", "(starting_direction 0 90)", 100, 0},
      {"180 is down", "(starting_direction 0 180 180)", 0, 100},
      {"away from the emitter", "(relative_direction 1) (shape_mask masks/right 8)", 100, 0},
      {"away, turned by the direction",
       "(relative_direction 1) (starting_direction 0 90) (shape_mask masks/right 8)", 0, 100},
      {"from the centre: not relative",
       "(relative_direction 1) (starting_direction 0 90) (shape_mask masks/dot)", 100, 0},
  };
  MakeImage("masks/right.png", "-size 2x1 xc:black -fill white -draw \"point 1,0\"");
  MakeImage("masks/dot.png", "-size 1x1 xc:white");
  for (const Case& c : cases) {
    // A burst of one with a fixed speed of 100 leaves the direction as the only thing that differs
    // between rows.
    auto g = Generator("(particle_limit 1) (burst 0 1) (starting_velocity 0 100) " + c.entries);
    g->Step(0.01f);
    ASSERT_EQ(LiveCount(*g), 1) << c.what;
    EXPECT_NEAR(g->pool()[0].vx, c.vx, 1e-3) << c.what;
    EXPECT_NEAR(g->pool()[0].vy, c.vy, 1e-3) << c.what;
  }
}

TEST_F(ParticleTest, AStepAppliesGravitySpinAndTheEmitterAccelerations) {
  struct Case {
    const char* what;
    std::string entries;
    float vx, vy, rotation;
  };
  // A particle at rest 10 pixels right of the emitter, moved by one step of 0.5 s.
  const Case cases[] = {
      {"gravity", "(gravity 20)", 0, 10, 0},
      {"spin", "(particle_spin 0 90)", 0, 0, 45},
      {"radial pulls towards the emitter", "(radial_acceleration 100)", -50, 0, 0},
      {"tangential turns a quarter", "(tangential_acceleration 100)", 0, -50, 0},
  };
  MakeImage("masks/right.png", "-size 2x1 xc:black -fill white -draw \"point 1,0\"");
  for (const Case& c : cases) {
    auto g = Generator("(particle_limit 1) (burst 0 1) (shape_mask masks/right 20) " + kLongLife + c.entries);
    // The first step only emits: the age check below expects exactly the 0.5 s of the second step.
    g->Step(0.01f);
    g->Step(0.5f);
    const Particle& p = g->pool()[0];
    EXPECT_NEAR(p.vx, c.vx, 1e-3) << c.what;
    EXPECT_NEAR(p.vy, c.vy, 1e-3) << c.what;
    EXPECT_NEAR(p.rotation, c.rotation, 1e-3) << c.what;
    // The velocity changes before the position does. For the radial row, -100 × 0.5 gives -50, and
    // the new speed moves x from 10 to -15.
    EXPECT_NEAR(p.x, 10 + c.vx * 0.5f, 1e-3) << c.what;
    EXPECT_NEAR(p.age, 0.5f, 1e-6) << c.what;
  }
}

TEST_F(ParticleTest, AFullPoolDropsEmissionsAndTheScheduleGoesOn) {
  auto g = Generator(kLongLife + "(flow 0 10) (particle_limit 2)");
  // About ten emissions fall due in this step, but the pool has two records.
  g->Step(1);
  EXPECT_EQ(LiveCount(*g), 2);
  // Dropped emissions still move the schedule on, so they are not made up for later. The next one
  // is due at about 1.0 or 1.1 s, depending on rounding.
  EXPECT_GE(g->next_emission, 1.0f);
  EXPECT_LT(g->next_emission, 1.11f);
}

TEST_F(ParticleTest, ExtremeFlowsAndStepsNeitherHangNorCrash) {
  struct Case {
    const char* what;
    std::string entries;
    float dt;
    int live;
  };
  // At a flow of 1e30 the gap between emissions is too small to change a float clock, so a loop
  // that only adds the gap would never end. That row and the huge burst must still fill the pool
  // of 50.
  const Case cases[] = {
      {"no flow", "(flow 0 0)", 1, 0},
      {"negative flow", "(flow 0 -5)", 1, 0},
      {"flow beyond the float steps of the clock", "(flow 0 1e30)", 0.1f, 50},
      {"a huge step", "(flow 0 10)", 1e30f, 1},
      {"a negative step", "(flow 0 10) (burst 0.5 3)", -0.75f, 0},
      {"a duration under 1 ms", "(flow [0 10] [0.0004 10])", 0.25f, 3},
      {"a burst beyond any pool", "(burst 0 1e30)", 0.1f, 50},
  };
  for (const Case& c : cases) {
    auto g = Generator(kLongLife + c.entries + " (particle_limit 50)");
    g->Step(c.dt);
    // The second step starts from whatever clock and schedule the extreme first one left.
    g->Step(c.dt);
    EXPECT_LE(LiveCount(*g), 50) << c.what;
    // `live` is a lower bound. Rows with 0 check only that the pool limit holds and that the steps
    // return.
    if (c.live) {
      EXPECT_GE(LiveCount(*g), c.live) << c.what;
    }
  }
}

TEST_F(ParticleTest, AFlowThatFallsToZeroResumesFromTheClock) {
  auto g = Generator(kLongLife + "(flow [0 10] [0.5 0] [0.9 0] [1 10]) (particle_limit 100)");
  for (int i = 0; i < 9; ++i) g->Step(0.1f);  // to 0.9 s: the flow falls to nothing
  int before = LiveCount(*g);
  g->Step(0.1f);
  g->Step(0.1f);                         // 1.1 s: the flow is back at 10 per second
  // Two steps of 0.1 s at no more than 10 per second allow two emissions. A schedule left behind
  // in the pause would add several at once.
  EXPECT_LE(LiveCount(*g) - before, 2);  // no catching up on the pause
}

}  // namespace
}  // namespace brio::testing
