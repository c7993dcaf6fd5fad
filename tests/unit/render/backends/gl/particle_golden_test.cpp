// The golden image of particle effects drawn on OpenGL from a seeded generator and a fixed time
// step: an additive fire, a burst ring with spin, and an emitter shaped by an image mask.
// BRIO_UPDATE_GOLDENS=1 rewrites tests/golden/*.png from this run; look at each before committing.
#include <cstdlib>
#include <filesystem>

#include "gl_fixture.h"
#include "particles/effect_loader.h"
#include "storage/storage.h"

namespace brio::testing {
namespace {

constexpr const char* kEffects =
    "(generator (sprite fx/dot) (particle_limit 200) (flow 0 200) (starting_direction 0 -20 20)"
    "  (starting_velocity 0 30 60) (gravity -20) (blending add)"
    "  (particle_color [0 1 0.9 0.3] [0.8 1 0.2 0]) (particle_alpha [0 0.8] [0.8 0])"
    "  (particle_scale [0 1] [0.8 0.3]))"
    "(generator (sprite fx/square) (particle_limit 24) (burst 0 24) (starting_direction 0 0 360)"
    "  (starting_velocity 0 40) (particle_spin 0 180) (particle_color 0 0.3 0.8 1)"
    "  (particle_alpha [0 1] [2 1]) (relative_rotation 1))"
    "(generator (sprite fx/dot) (particle_limit 100) (burst 0 100) (shape_mask fx/letter 40)"
    "  (particle_color 0 1 1 1) (particle_scale 0 0.35) (particle_alpha [0 1] [2 1]))";

class ParticleGoldenTest : public GLRenderFixture {
 protected:
  void SetUp() override {
    GLRenderFixture::SetUp();
    std::filesystem::create_directories(temp / "data/fx");
    InitStorage();
    GetStorage().AddDirectoryStorage(temp / "data");
  }
  void TearDown() override {
    GLRenderFixture::TearDown();
    ShutdownStorage();
  }
};

// Left: the fire rising from (30, 110). Middle: the ring of spinning squares around (64, 40),
// each turned along its flight. Right: dots on the pixels of an "L" centred at (100, 90).
TEST_F(ParticleGoldenTest, FireBurstAndShapeMask) {
  temp.MakeImage("data/fx/dot.png",
                 "-size 8x8 xc:none -fill white -draw 'circle 3.5,3.5 3.5,0' "
                 "-define png:color-type=6");
  temp.MakeImage("data/fx/square.png", "-size 8x8 xc:white");
  temp.MakeImage("data/fx/letter.png",
                 "-size 5x5 xc:black -fill white -draw 'rectangle 0,0 0,4' "
                 "-draw 'rectangle 0,4 4,4'");
  temp.WriteFile("data/fx/show.fx", kEffects);
  std::srand(7);
  std::unique_ptr<ParticleEffect> effect = LoadEffect("fx/show.fx");
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->generators.size(), 3u);
  const float emitters[3][2] = {{30, 110}, {64, 40}, {100, 90}};
  for (int i = 0; i < 3; ++i) {
    effect->generators[i]->emitter_x = emitters[i][0];
    effect->generators[i]->emitter_y = emitters[i][1];
  }
  for (int frame = 0; frame < 30; ++frame) effect->Step(1.0f / 60);
  BeginFrame();
  effect->Render();
  ExpectMatchesGolden(ReadScreen(), "particle_effects");
}

}  // namespace
}  // namespace brio::testing
