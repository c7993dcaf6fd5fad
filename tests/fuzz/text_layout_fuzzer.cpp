// Fuzz target: random bytes as text (any encoding errors included) laid out with a real font
// (DejaVu Sans, a layer with blur and an outline layer) under limits from the input, then
// rasterised into a block image; the block must hold every laid-out line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/surface.h"
#include "storage/storage.h"
#include "text/block_rasteriser.h"
#include "text/freetype_font.h"
#include "text/text_layout.h"

namespace {

struct FuzzFont {
  brio::FaceLibrary faces;
  std::unique_ptr<brio::TrueText_FreeTypeFont> font;
  FuzzFont() {
    brio::InitStorage();
    brio::GetStorage().AddDirectoryStorage("/usr/share/fonts/truetype/dejavu");
    font = std::make_unique<brio::TrueText_FreeTypeFont>(faces.GetFace("DejaVuSans.ttf"), faces.library());
    font->name = "fuzz";
    font->layers.resize(2);
    font->layers[0].blur = {1, brio::FontLength::kPx};
    font->layers[0].x = {2, brio::FontLength::kPx};
    font->layers[1].outline = 1.5f;
    font->ComputeLayerExtent();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFont fuzz;
  if (size < 4 || size > 4096) return 0;
  brio::TrueText_Font& font = *fuzz.font;
  font.size = float(4 + data[0] % 40);
  font.ResolveLengths();
  font.ComputeLayerExtent();
  font.PrepareFace();
  float max_width = float(data[1]) * 2, max_height = float(data[2]) * 2;
  int flags = data[3] & 0x3F;
  std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
  brio::LaidOutText layout = brio::LayoutText(font, text, max_width, max_height, flags);
  if (layout.lines.empty() || layout.lines.size() > size_t(brio::kMaxTextLines)) __builtin_trap();
  for (const brio::TextLine& line : layout.lines)
    if (line.start < 0 || line.end < line.start || size_t(line.end) > layout.units.size()) __builtin_trap();
  if (int64_t(layout.block_width) * layout.block_height > (1 << 22)) return 0;
  brio::Surface block;
  static brio::BlockRasteriser rasteriser;
  rasteriser.Rasterise(font, layout, flags, nullptr, 0, block);
  return 0;
}
