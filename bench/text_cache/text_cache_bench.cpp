// The glyph-cache benchmark of the developer keys: 1000 texts of 10-209 random characters
// prepared in "common" (DejaVu Sans) at 18 through the glyph cache on OpenGL (SDL's offscreen
// driver), beside the same texts rasterised glyph by glyph with FreeType from scratch each time: the
// goal's baseline, then for comparison the same work as the glyph cache's (a text larger than the
// cache texture is measured, not drawn) by it and by a stricter one loading each glyph once.
// Prints entries and characters per second of each and the ratios, the medians over the runs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/engine_config.h"
#include "platform/test/test_platform.h"
#include "render/backends/gl/gl_render_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "storage/storage.h"
#include "text/glyph_cache_benchmark.h"
#include "text/true_text.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 18;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One text's 8-bit block and where its glyphs go.
struct ScratchBlock {
  std::vector<unsigned char> pixels;
  int width = 0, line_height = 0, ascender = 0;

  void Start(FT_Face face, int text_width) {
    line_height = int(face->size->metrics.height >> 6);
    ascender = int(face->size->metrics.ascender >> 6);
    width = text_width;
    pixels.assign(size_t(width + 2) * size_t(line_height + 2), 0);
  }
  // Composes a rendered glyph with its left and top bearings at the pen.
  void Compose(const FT_Bitmap& bitmap, int pen, int left, int top) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      int y = ascender - top + int(row);
      for (unsigned column = 0; column < bitmap.width; ++column) {
        int x = pen + left + int(column);
        if (x < 0 || y < 0 || x > width || y > line_height) continue;
        unsigned char& target = pixels[size_t(y) * size_t(width + 2) + size_t(x)];
        target = std::max(target, bitmap.buffer[row * bitmap.pitch + column]);
      }
    }
  }
};

// The pen moved by the kerning of the pair (previous, index); `previous` becomes `index`.
int Kern(FT_Face face, FT_UInt* previous, FT_UInt index) {
  FT_Vector kerning{};
  bool kerned = *previous && FT_HAS_KERNING(face) &&
                !FT_Get_Kerning(face, *previous, index, FT_KERNING_DEFAULT, &kerning);
  *previous = index;
  return kerned ? int(kerning.x >> 6) : 0;
}

// The baseline: each text laid out on one line and every glyph rendered by FreeType into an 8-bit
// block, kerned, as a text renderer without any cache does it: the text is measured first (each
// glyph loaded for its advance), then drawn unless `drawn` says it is not.
double RasteriseFromScratch(FT_Face face, const std::vector<std::string>& texts,
                            const std::vector<bool>& drawn) {
  auto start = std::chrono::steady_clock::now();
  ScratchBlock block;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    int width = 0;
    for (unsigned char c : text) {
      if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT)) width += int(face->glyph->advance.x >> 6);
    }
    if (!drawn[i]) continue;
    block.Start(face, width);
    int pen = 0;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
      FT_UInt index = FT_Get_Char_Index(face, c);
      pen += Kern(face, &previous, index);
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
      block.Compose(face->glyph->bitmap, pen, face->glyph->bitmap_left, face->glyph->bitmap_top);
      pen += int(face->glyph->advance.x >> 6);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A stricter baseline for comparison: each glyph loaded once, rendered and kept as a copy while
// the text is measured, then the copies composed (unless `drawn` says the text is not drawn).
double RasteriseFromScratchOnePass(FT_Face face, const std::vector<std::string>& texts,
                                   const std::vector<bool>& drawn) {
  auto start = std::chrono::steady_clock::now();
  ScratchBlock block;
  struct PlacedGlyph {
    FT_Glyph glyph;
    int pen;
  };
  std::vector<PlacedGlyph> placed;
  for (size_t i = 0; i < texts.size(); ++i) {
    int pen = 0;
    FT_UInt previous = 0;
    placed.clear();
    for (unsigned char c : texts[i]) {
      FT_UInt index = FT_Get_Char_Index(face, c);
      pen += Kern(face, &previous, index);
      FT_Glyph glyph;
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) || FT_Get_Glyph(face->glyph, &glyph)) continue;
      placed.push_back({glyph, pen});
      pen += int(face->glyph->advance.x >> 6);
    }
    if (drawn[i]) block.Start(face, pen);
    for (const PlacedGlyph& entry : placed) {
      auto bitmap = reinterpret_cast<FT_BitmapGlyph>(entry.glyph);
      if (drawn[i]) block.Compose(bitmap->bitmap, entry.pen, bitmap->left, bitmap->top);
      FT_Done_Glyph(entry.glyph);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Which of the texts the glyph cache draws: a block larger than its texture is not drawn.
std::vector<bool> TextsTheCacheDraws(const std::vector<std::string>& texts) {
  const brio::Texture* cache = brio::GetText(true, {"common", kSize, "x"}).texture;
  float side = cache ? float(std::min(cache->width, cache->height)) : 0;
  std::vector<bool> drawn;
  for (const std::string& text : texts) {
    brio::TextSize size = brio::MeasureText({"common", kSize, text});  // the block less its border
    drawn.push_back(size.width + 2 <= side && size.height + 2 <= side);
  }
  return drawn;
}

// A baseline's figures: the median time over the runs.
struct Baseline {
  const char* name;
  double (*rasterise)(FT_Face, const std::vector<std::string>&, const std::vector<bool>&);
  bool only_what_the_cache_draws;
  std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  int width = argc > 1 ? std::atoi(argv[1]) : 1024, height = argc > 2 ? std::atoi(argv[2]) : 768;
  int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::filesystem::path game =
      std::filesystem::temp_directory_path() / ("brio-text-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(game / "fonts");
  std::filesystem::copy_file(kFont, game / "fonts/common.ttf",
                             std::filesystem::copy_options::overwrite_existing);

  brio::InitStorage();
  brio::GetStorage().AddDirectoryStorage(game.string());
  brio::TestPlatform platform(brio::TestPlatformOptions{.real_gl_window = true});
  brio::SetPlatform(&platform);
  brio::WindowSettings window;
  window.client_width = width;
  window.client_height = height;
  if (!platform.CreateMainWindow(window)) return 1;
  brio::CreateRenderer(std::make_unique<brio::GLRenderBackend>());
  brio::GetRenderer().SetBackBufferSize(width, height);
  brio::GetRenderer().InitRenderer();
  brio::GetRenderer().CreateBatchBuffers();
  brio::CreateTextureManager();
  brio::GetEngineConfig().true_text = true;
  brio::TrueTextInit();

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, kFont, 0, &face) ||
      FT_Set_Char_Size(face, 0, kSize * 64, 72, 72))
    return 1;

  // The first is the goal's baseline; the others do the same work as the glyph cache (texts too
  // large for the cache texture measured but not drawn), the last loading each glyph once.
  Baseline baselines[] = {
      {"FreeType from scratch", RasteriseFromScratch, false, {}},
      {"FreeType from scratch, the texts the cache draws", RasteriseFromScratch, true, {}},
      {"FreeType from scratch, one load per glyph, the texts the cache draws",
       RasteriseFromScratchOnePass,
       true,
       {}},
  };
  std::vector<double> ours;
  int entries = 0, characters = 0, drawn_count = 0;
  for (int run = 0; run < runs; ++run) {
    uint32_t seed = uint32_t(run + 1);
    brio::GlyphCacheBenchmarkResult result = brio::RunGlyphCacheBenchmark(seed);
    ours.push_back(result.seconds);
    entries = result.entries, characters = result.characters;
    std::vector<std::string> texts;
    for (int i = 0; i < brio::kBenchmarkEntries; ++i) texts.push_back(brio::BenchmarkText(&seed));
    std::vector<bool> cache_draws = TextsTheCacheDraws(texts), all(texts.size(), true);
    drawn_count = int(std::count(cache_draws.begin(), cache_draws.end(), true));
    for (Baseline& baseline : baselines)
      baseline.seconds.push_back(
          baseline.rasterise(face, texts, baseline.only_what_the_cache_draws ? cache_draws : all));
  }
  double mine = Median(ours);
  std::printf("| window | path | entries/s | chars/s | seconds (median of %d) |\n|---|---|---:|---:|---:|\n",
              runs);
  std::printf("| %dx%d | glyph cache (Shift+F6) | %.0f | %.0f | %.4f |\n", width, height, entries / mine,
              characters / mine, mine);
  for (const Baseline& baseline : baselines) {
    double theirs = Median(baseline.seconds);
    std::printf("| %dx%d | %s | %.0f | %.0f | %.4f |\n", width, height, baseline.name, entries / theirs,
                characters / theirs, theirs);
  }
  std::printf("texts the glyph cache draws: %d of %d (the others are larger than its texture)\n", drawn_count,
              entries);
  for (const Baseline& baseline : baselines)
    std::printf("speed-up against %s: %.1fx\n", baseline.name, Median(baseline.seconds) / mine);

  FT_Done_Face(face);
  FT_Done_FreeType(library);
  brio::TrueTextDestroy();
  brio::DestroyTextureManager();
  brio::GetRenderer().ShutdownRenderer();
  brio::DestroyRenderer();
  platform.DestroyMainWindow();
  brio::SetPlatform(nullptr);
  brio::ShutdownStorage();
  std::filesystem::remove_all(game);
  return 0;
}
