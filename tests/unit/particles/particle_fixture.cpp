// ParticleTest: parcon files written into the data directory and loaded through storage.
#include "particle_fixture.h"

#include <cstdlib>

namespace brio::testing {

// Turns text into loaded generators and effects by writing it to a data file and calling the
// loader on that file. The base class is set up first, and the fixed seed gives each test the same
// random sequence.
void ParticleTest::SetUp() {
  RenderFixture::SetUp();
  MakeImage("spark.png", "-size 16x16 xc:white");
  std::srand(1);
}

void ParticleTest::WriteData(const std::string& relative, const std::string& text) const {
  temp.WriteFile("data/" + relative, text);
}

std::unique_ptr<ParticleGenerator> ParticleTest::Generator(const std::string& entries) {
  // Each call overwrites the same file; its name appears in the reports that tests compare.
  WriteData("test.gen", entries);
  return LoadGenerator("test.gen");
}

std::unique_ptr<ParticleEffect> ParticleTest::Effect(const std::string& text) {
  WriteData("test.fx", text);
  return LoadEffect("test.fx");
}

int ParticleTest::LiveCount(const ParticleGenerator& generator) {
  int count = 0;
  // An empty pool gives 0.
  for (const Particle& particle : generator.pool()) count += particle.alive;
  return count;
}

}  // namespace brio::testing
