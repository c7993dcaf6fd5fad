// Fuzz target of effect loading: arbitrary bytes read as an effect file (generator entries of
// every kind, named generator files looked up through storage), then a few steps of the effect
// with ordinary, zero, negative and huge time steps. Fatal reports are expected outcomes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/report.h"
#include "formats/parcon.h"
#include "particles/effect_loader.h"
#include "storage/storage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brio::InitStorage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::ParconReader reader;
  reader.OpenText("fuzz.fx", std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<brio::ParticleEffect> effect;
  try {
    effect = brio::ReadEffect(reader.ParseRoot());
  } catch (const brio::ErrorException&) {
    return 0;
  }
  if (!effect) return 0;
  for (float dt : {0.016f, 0.0f, 0.25f, -0.1f, 1e30f, 0.016f}) effect->Step(dt);
  effect->Restart();
  effect->Step(0.5f);
  return 0;
}
