// Drawing on the recording back end: the exact quad of a particle with its tracks, the render
// transform, relative rotation, the blend states around a generator, and what is not drawn.
#include <gtest/gtest.h>

#include "particle_fixture.h"

namespace brio::testing {
namespace {

class ParticleDrawingTest : public ParticleTest {
 protected:
  // One particle emitted at (100, 50) and drawn once; the recorded draws and calls are kept.
  void DrawOne(const std::string& entries, float dt = 0.01f) {
    effect = Effect("(generator (sprite spark) (particle_limit 1) (burst 0 1) " + entries + ")");
    ASSERT_NE(effect, nullptr);
    effect->SetEmitterPosition(100, 50);
    effect->Step(dt);
    backend->ClearRecord();
    effect->Render();
  }
  void ExpectCorners(const std::vector<Vertex>& v, std::initializer_list<std::pair<float, float>> corners) {
    ASSERT_EQ(v.size(), corners.size());
    size_t i = 0;
    for (auto [x, y] : corners) {
      EXPECT_NEAR(v[i].x, x, 1e-3) << i;
      EXPECT_NEAR(v[i].y, y, 1e-3) << i;
      ++i;
    }
  }
  std::unique_ptr<ParticleEffect> effect;
};

TEST_F(ParticleDrawingTest, DrawsASquareOfTheSpriteWithTheTracksAtItsAge) {
  DrawOne("(particle_scale 0 2) (particle_alpha 0 0.5) (particle_color 0 1 0.5 0)");
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorners(v, {{84, 34}, {116, 34}, {116, 66}, {84, 66}});
  EXPECT_EQ(v[0].colour, 0x7FFF7F00u);
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[2].u, 1);
  EXPECT_EQ(backend->CallsStartingWith("SetBlend").size(), 0u);
}

TEST_F(ParticleDrawingTest, TheRenderTransformMovesTurnsAndScalesTheEmitterSpace) {
  DrawOne("");
  effect->SetRenderTransform(10, 20, 90, 2, 1);
  effect->SetRenderAlpha(0.5f);
  backend->ClearRecord();
  effect->Render();
  // (100, 50) scaled to (200, 50), turned a quarter to (-50, 200), moved to (-40, 220); the
  // 16-pixel square is scaled by 2 × 1 and turned with it.
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorners(v, {{-32, 204}, {-32, 236}, {-48, 236}, {-48, 204}});
  EXPECT_EQ(v[0].colour >> 24, 0x7Fu);
}

TEST_F(ParticleDrawingTest, RelativeRotationTurnsTheParticleAlongItsFlight) {
  DrawOne("(relative_rotation 1) (starting_direction 0 90) (starting_velocity 0 100)");
  // Flying right, it is drawn turned by atan2(0, 1) + 90 degrees.
  std::vector<Vertex> v = LogicalVertices();
  ExpectCorners(v, {{108, 42}, {108, 58}, {92, 58}, {92, 42}});
}

TEST_F(ParticleDrawingTest, BlendingIsSetAroundTheGeneratorAndRestored) {
  DrawOne("(blending add)");
  EXPECT_EQ(backend->CallsStartingWith("SetBlend"),
            (std::vector<std::string>{"SetBlendFactors(5, 2)", "SetBlendFactors(5, 6)"}));
  DrawOne("(blending subtr)");
  EXPECT_EQ(backend->CallsStartingWith("SetBlend"),
            (std::vector<std::string>{"SetBlendOp(subtract)", "SetBlendOp(add)"}));
}

TEST_F(ParticleDrawingTest, NothingIsDrawnWithoutParticlesOrWithoutASprite) {
  DrawOne("", 0);  // nothing emitted yet: idle
  EXPECT_TRUE(backend->calls.empty());
  effect = Effect("(generator (sprite missing) (coords 0 0 1 1) (particle_limit 1) (burst 0 1))");
  EXPECT_TRUE(reports->Contains("missing"));
  effect->Step(0.01f);
  backend->ClearRecord();
  effect->Render();
  EXPECT_TRUE(backend->draws.empty());
}

TEST_F(ParticleDrawingTest, AllParticlesOfAGeneratorJoinOneBatch) {
  effect = Effect("(generator (sprite spark) (particle_limit 300) (burst 0 300))");
  effect->Step(0.01f);
  backend->ClearRecord();
  effect->Render();
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].vertices.size(), 1200u);
}

}  // namespace
}  // namespace brio::testing
