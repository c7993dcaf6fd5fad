// The developer overlays: figures drawn twice (a dark shadow one pixel down and right, then the
// text) and the font test view's columns of samples.
#include "app/developer_overlays.h"

#include <cstdio>

#include "render/renderer.h"
#include "storage/path.h"
#include "storage/storage.h"
#include "text/debug_font.h"
#include "text/true_text.h"

namespace brio {
namespace {

constexpr uint32_t kShadow = 0x7F000000;
constexpr uint32_t kFigures = 0xFFFFFFE5;
constexpr float kSampleSize = 20;
constexpr float kSampleWidth = 200;
constexpr float kColumnStep = 250;
constexpr float kViewLeft = 50, kViewTop = 50;
constexpr const char* kSample =
    "ÀÁÂÄÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜ The quick brown fox jumps over the lazy dog 0123456789";

void DrawWithShadow(float x, float y, const char* text) {
  DrawDebugTextWithShadow(x, y, text, kFigures, kShadow);
}

}  // namespace

void DrawFrameRateOverlay(const FrameRateFigures& figures) {
  char line[128];
  // Adding 0.5 before the cut to int rounds to nearest: 59.6 shows as 60.
  std::snprintf(line, sizeof line, "%d", int(figures.frame_rate + 0.5));
  DrawWithShadow(5, 5, line);
  if (!figures.dev_mode) return;
  Renderer& renderer = GetRenderer();
  const RenderStatistics& drawn = renderer.Statistics();
  std::snprintf(line, sizeof line, "Allocated: %d, %.2f MB", drawn.allocated_textures,
                double(drawn.allocated_texture_bytes) / (1 << 20));
  DrawWithShadow(5, 20, line);
  const ScreenGeometry& screen = renderer.Geometry();
  // Each side counts as at least 1, so a back buffer of size zero cannot cause a division by zero.
  double area = double(std::max(screen.back_width, 1)) * double(std::max(screen.back_height, 1));
  // The area is shown as a multiple of the back buffer: 1382400 drawn on 1280 by 720 (921600)
  // prints 1.50000.
  std::snprintf(line, sizeof line, "Drawn: %d, %.5f pixels, calls: %d", drawn.drawn_triangles,
                double(drawn.drawn_pixel_area) / area, drawn.draw_calls);
  DrawWithShadow(5, 35, line);
}

void FontTestView::Draw(int mode) {
  // Leaves before the search, so the font list is not gathered until TrueText is active.
  if (!IsTrueTextActive()) return;
  if (!gathered_) {
    // Set before the search and whatever it finds, so an empty folder is not searched again each
    // frame. Fonts added later do not appear in this view.
    gathered_ = true;
    FileInfoMap found;
    GetStorage().Search("fonts/*", &found, {.dirs = false});
    for (const auto& [name, info] : found) {
      std::string extension = NormalizePathLower(GetExtensionFromPath(name));
      if (extension == "ttf" || extension == "otf" || extension == "fn2") fonts_.push_back(name);
    }
  }
  Renderer& renderer = GetRenderer();
  float x = kViewLeft;
  for (const std::string& file : fonts_) {
    DrawDebugText(x, kViewTop, file.c_str(), 0xFFFFFFFF);
    std::string name = GetPathWithoutExtension(GetFilenameFromPath(file));
    // The sample is asked for by the bare file name, without folder or extension. Its width of 200
    // leaves 50 free before the next column.
    TextRequest sample{name, kSampleSize, kSample, kSampleWidth, 0, 0};
    TextPlacement place{.x = x, .y = kViewTop + 20};
    if (mode == 2) {
      // Measures the same request that is drawn below, so the box follows the sample's own size.
      // It is drawn first to lie behind the text.
      TextSize size = MeasureText(sample);
      ImageQuad box{.x = place.x, .y = place.y, .width = size.width, .height = size.height, .alpha = 0.3f};
      renderer.DrawImage(nullptr, nullptr, box);
    }
    TrueText_Render(true, sample, place);
    TrueText_Render(false, sample, place);
    // Columns start at 50, 300, 550 and so on; nothing wraps them, so a long font list runs on to
    // the right.
    x += kColumnStep;
  }
}

}  // namespace brio
