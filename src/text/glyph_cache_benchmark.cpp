// The glyph-cache benchmark: a fresh cache, then every text prepared (laid out and rasterised
// into the cache texture) once, as a screen full of new texts would be.
#include "text/glyph_cache_benchmark.h"

#include <chrono>
#include <vector>

#include "base/report.h"
#include "text/true_text.h"

namespace brio {
namespace {

constexpr float kBenchmarkSize = 18;

uint32_t NextRandom(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

}  // namespace

std::string BenchmarkText(uint32_t* seed) {
  int length = 10 + int(NextRandom(seed) % 200);
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(char(32 + NextRandom(seed) % 95));  // printable ASCII
  return text;
}

GlyphCacheBenchmarkResult RunGlyphCacheBenchmark(uint32_t seed) {
  GlyphCacheBenchmarkResult result;
  if (!IsTrueTextActive()) return result;
  TrueTextDestroy();
  TrueTextInit();
  std::vector<std::string> texts;
  for (int i = 0; i < kBenchmarkEntries; ++i) texts.push_back(BenchmarkText(&seed));
  auto start = std::chrono::steady_clock::now();
  for (const std::string& text : texts) {
    TrueText_Render(true, {"common", kBenchmarkSize, text}, {});
    result.characters += int(text.size());
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.entries = int(texts.size());
  double seconds = result.seconds > 0 ? result.seconds : 1e-9;
  LogMessage(
      "Font benchmark: preparing %d entries (%d characters) took %.2f seconds (%.2f entry/s, %.2f chars/s)",
      result.entries, result.characters, result.seconds, result.entries / seconds,
      result.characters / seconds);
  return result;
}

}  // namespace brio
