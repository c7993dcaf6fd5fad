// ParticleTest: the render fixture with helpers that write parcon files into the data directory
// and load generators and effects from them, and a 16 × 16 sprite image.
#pragma once

#include <memory>
#include <string>

#include "particles/effect_loader.h"
#include "render_fixture.h"

namespace brio::testing {

class ParticleTest : public RenderFixture {
 protected:
  void SetUp() override;
  void WriteData(const std::string& relative, const std::string& text) const;
  // The generator of a generator file holding `entries`.
  std::unique_ptr<ParticleGenerator> Generator(const std::string& entries);
  // The effect of an effect file holding `text`.
  std::unique_ptr<ParticleEffect> Effect(const std::string& text);
  // Living particles of the generator.
  static int LiveCount(const ParticleGenerator& generator);
};

}  // namespace brio::testing
