// The glyph-cache benchmark of the developer keys (Shift+F6): the cache is rebuilt, then 1000
// texts of 10-209 random characters are prepared in "common" at size 18 and timed.
#pragma once

#include <cstdint>
#include <string>

namespace brio {

struct GlyphCacheBenchmarkResult {
  int entries = 0;
  int characters = 0;
  double seconds = 0;
};

inline constexpr int kBenchmarkEntries = 1000;

// The random texts of the benchmark, the same for the same seed.
std::string BenchmarkText(uint32_t* seed);

// Runs it (true_text on: nothing happens otherwise) and logs "Font benchmark: ...".
GlyphCacheBenchmarkResult RunGlyphCacheBenchmark(uint32_t seed);

}  // namespace brio
