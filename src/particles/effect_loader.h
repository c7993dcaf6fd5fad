// Loading particle effects and generators from parcon files: the effect file's "generator"
// lists, generator files, and the entries of a generator with their defaults.
#pragma once

#include <memory>
#include <string>

#include "formats/parcon.h"
#include "particles/particle_effect.h"

namespace brio {

// The effect of a parcon file; null (without a message) when no container has the file or it
// holds no "generator" list. A generator file it names but no container has is fatal.
std::unique_ptr<ParticleEffect> LoadEffect(const std::string& file);
// The effect described by a parsed effect file; null when it holds no "generator" list.
std::unique_ptr<ParticleEffect> ReadEffect(const ParconList& root);
// The generator of a generator file; a file that no container has is fatal.
std::unique_ptr<ParticleGenerator> LoadGenerator(const std::string& file);
// Reads the entries that follow the cursor's place into a new generator, then fills in the
// defaults: a white, opaque, unscaled particle living 1 s, a 1 s clock, the whole texture.
void ParseGenerator(ParticleGenerator& generator, ParconCursor cursor);

}  // namespace brio
