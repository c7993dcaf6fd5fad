// The glyph-cache benchmark of the developer keys: 1000 texts of 10-209 random characters
// prepared in "common" (DejaVu Sans) at 18 through the glyph cache on OpenGL (SDL's offscreen
// driver), beside the same texts rasterised glyph by glyph with FreeType from scratch each time.
// Prints entries and characters per second of both and their ratio, the medians over the runs.
#include <ft2build.h>
#include FT_FREETYPE_H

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

// The baseline: each text laid out on one line and every glyph rendered by FreeType into an 8-bit
// block, kerned, as a text renderer without any cache does it.
double RasteriseFromScratch(FT_Face face, const std::vector<std::string>& texts) {
  auto start = std::chrono::steady_clock::now();
  std::vector<unsigned char> block;
  for (const std::string& text : texts) {
    int line_height = int(face->size->metrics.height >> 6), ascender = int(face->size->metrics.ascender >> 6);
    int width = 0;
    for (unsigned char c : text) {
      if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT)) width += int(face->glyph->advance.x >> 6);
    }
    block.assign(size_t(width + 2) * size_t(line_height + 2), 0);
    int pen = 0;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
      FT_UInt index = FT_Get_Char_Index(face, c);
      if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kerning;
        if (!FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning)) pen += int(kerning.x >> 6);
      }
      previous = index;
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = ascender - face->glyph->bitmap_top + int(row);
        for (unsigned column = 0; column < bitmap.width; ++column) {
          int x = pen + face->glyph->bitmap_left + int(column);
          if (x < 0 || y < 0 || x > width || y > line_height) continue;
          unsigned char& target = block[size_t(y) * size_t(width + 2) + size_t(x)];
          target = std::max(target, bitmap.buffer[row * bitmap.pitch + column]);
        }
      }
      pen += int(face->glyph->advance.x >> 6);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

  std::vector<double> ours, baseline;
  int entries = 0, characters = 0;
  for (int run = 0; run < runs; ++run) {
    uint32_t seed = uint32_t(run + 1);
    brio::GlyphCacheBenchmarkResult result = brio::RunGlyphCacheBenchmark(seed);
    ours.push_back(result.seconds);
    entries = result.entries, characters = result.characters;
    std::vector<std::string> texts;
    for (int i = 0; i < brio::kBenchmarkEntries; ++i) texts.push_back(brio::BenchmarkText(&seed));
    baseline.push_back(RasteriseFromScratch(face, texts));
  }
  double mine = Median(ours), theirs = Median(baseline);
  std::printf("| window | path | entries/s | chars/s | seconds (median of %d) |\n|---|---|---:|---:|---:|\n",
              runs);
  std::printf("| %dx%d | glyph cache (Shift+F6) | %.0f | %.0f | %.4f |\n", width, height, entries / mine,
              characters / mine, mine);
  std::printf("| %dx%d | FreeType from scratch | %.0f | %.0f | %.4f |\n", width, height, entries / theirs,
              characters / theirs, theirs);
  std::printf("speed-up: %.1fx\n", theirs / mine);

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
