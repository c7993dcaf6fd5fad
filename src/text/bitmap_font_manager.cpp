// Bitmap-font selection by size distance, the line-breaking walk with its punctuation and
// asian-wrapping rules, the alignment of lines and blocks, and the quads of each page.
#include "text/bitmap_font_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "render/renderer.h"
#include "storage/path.h"
#include "storage/storage.h"
#include "text/alignment.h"
#include "text/sized_font.h"
#include "text/unicode_text.h"

namespace brio {
namespace {

// Keeps the loaded bitmap fonts, makes one of them current, breaks and aligns text with it and
// draws the result. Selecting a font also sets the font scale: layout divides the pixel limits by
// it to work in font units, and DrawPage multiplies by it to get back to pixels. So a font must be
// selected first; without one nothing is placed or drawn. DrawBitmapText keeps its layout in
// last_, which a later call without text draws again, and groups the quads by texture page.
constexpr size_t kMaxDrawnPages = 10;

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool NeverBreaksBefore(char16_t unit) {  // asian wrapping: closing punctuation
  switch (unit) {
    case 0xFF0C:
    case 0xFF1F:
    case 0xFF01:
    case 0x002E:
    case 0x2025:
    case 0x2026:
    case 0x3001:
    case 0x3002:
    case 0x300D:
    case 0xFF1A:
    case 0xFF09:
      return true;
    default:
      return false;
  }
}

// Asked about the unit before a possible break, so that wrapping offers no break after an opening
// bracket such as U+300C.
bool NeverBreaksAfter(char16_t unit) { return unit == 0x300C || unit == 0xFF08 || unit == 0x4E00; }

bool KeepsSpaceBefore(char16_t unit) { return unit == u'!' || unit == u'?' || unit == u':' || unit == u';'; }

// Fills the default alignment bits as the layout expects them.
int CompleteFlags(int flags) {
  if (!(flags & 0x7)) flags |= kAlignLeft;
  if (!(flags & 0x38)) flags |= kAlignTop;
  // The block groups copy the line groups, so both defaults above must be set first. With flags
  // 0x12, bit 0x2 gives 0x80 and bit 0x10 gives 0x400, which makes 0x492.
  if (!(flags & 0x1C0)) flags |= (flags & 7) * 64;
  if (!(flags & 0xE00)) flags |= ((flags >> 3) & 7) * 512;
  return flags;
}

}  // namespace

BitmapFontManager& GetBitmapFontManager() {
  static BitmapFontManager manager;
  return manager;
}

int BitmapFontManager::LoadBitmapFonts(const std::string& pattern) {
  std::string directory = GetDirectoryFromPath(pattern);
  FileInfoMap names;
  GetStorage().Search(pattern, &names, {.dirs = false});
  int count = 0;
  for (const auto& [name, info] : names) {
    // A font that was loaded before counts too, since LoadBitmapFont returns the existing one.
    if (LoadBitmapFont(directory.empty() ? name : directory + "/" + name)) ++count;
  }
  return count;
}

BitmapFont* BitmapFontManager::LoadBitmapFont(const std::string& path) {
  std::string key = NormalizePathLower(path);
  for (const auto& font : fonts_)
    if (font->path == key) return font.get();
  std::unique_ptr<BitmapFont> font = ReadBitmapFont(path);
  if (!font) return nullptr;
  font->path = key;
  for (auto& existing : fonts_) {
    // A different file with the same name and size takes the old font's place, so each pair of
    // name and size stays unique in the list.
    if (existing->name == font->name && existing->size == font->size) {
      // The assignment below destroys the old font, so the current pointer must let go of it
      // first.
      if (current_ == existing.get()) current_ = nullptr;
      existing = std::move(font);
      return existing.get();
    }
  }
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

bool BitmapFontManager::ReleaseBitmapFont(std::string_view font_name) {
  std::string name = Lower(font_name);
  int size = TakeTrailingNumber(name);
  bool removed = false;
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // A negative size matches every size of the name; otherwise at most one font can match, which
    // is why the loop may stop after it.
    if ((*it)->name == name && (size < 0 || (*it)->size == size)) {
      if (current_ == it->get()) current_ = nullptr;
      it = fonts_.erase(it);
      removed = true;
      if (size >= 0) break;
    } else {
      ++it;
    }
  }
  return removed;
}

bool BitmapFontManager::SelectBitmapFont(std::string_view font_name, int size) {
  std::string name = Lower(font_name);
  // Cleared before any check, so a failed selection leaves no current font rather than the
  // previous one.
  current_ = nullptr;
  if (size < 1) {
    size = TakeTrailingNumber(name);
    if (name.empty() || size < 0) {
      ReportWarning(report_source::kBitmapFont, __LINE__, "Bad font size <name=%s, size=%d>", name.c_str(),
                    size < 0 ? 0 : size);
      return false;
    }
  }
  BitmapFont* best = nullptr;
  int best_distance = 10000;
  for (const auto& font : fonts_) {
    if (font->name != name) continue;
    int distance = font->size - size;
    // Smaller fonts get a penalty of 5000, so shrinking a larger font wins over enlarging a
    // smaller one. For size 20 with fonts of 16 and 32, the distances are 5004 and 12, and 32 is
    // taken with a scale of 0.625.
    if (distance < 0) distance = 5000 - distance;
    if (distance < best_distance) best = font.get(), best_distance = distance;
  }
  if (!best) {
    ReportWarning(report_source::kBitmapFont, __LINE__, "Font not found: %s", name.c_str());
    return false;
  }
  LoadBitmapFontPages(*best);
  font_scale_ = best->size > 0 ? float(size) / float(best->size) : 1;
  current_ = best;
  return true;
}

void BitmapFontManager::SetDrawingTransform(float x, float y, float angle, float scale_x, float scale_y) {
  x_ = x, y_ = y, angle_ = angle, scale_x_ = scale_x, scale_y_ = scale_y;
}

void BitmapFontManager::ReleaseAll() {
  current_ = nullptr;
  fonts_.clear();
  last_ = {};
}

// Works in two passes: the walk places glyphs from x = 0 and breaks lines, then the alignment
// shifts each line sideways and the whole text vertically. Positions stay in font units
// throughout.
int BitmapFontManager::LayoutBitmapText(BitmapLayout* layout, std::u16string_view text, float max_width,
                                        float max_height, int flags, uint32_t colour) {
  layout->placements.clear();
  layout->line_lengths.clear();
  layout->width = layout->height = 0;
  if (!current_) return 0;
  const BitmapFont& font = *current_;
  flags = CompleteFlags(flags);
  text = text.substr(0, kMaxTextUnits);
  // A limit of 100 pixels at scale 0.5 allows 200 font units; a limit of zero or less means
  // practically none.
  float w_max = max_width > 0 ? max_width / font_scale_ : 100000;
  float h_max = max_height > 0 ? max_height / font_scale_ : 100000;
  float line_height = font.nominal_size + font.line_spacing;
  float space_advance = font.space_length + font.character_spacing;
  // The 0.01 keeps a quotient such as 2.995, just short through rounding, from losing its third
  // line.
  int max_lines = std::min(int(std::max(h_max / line_height, 1.0f) + 0.01f), kMaxBitmapLines);
  if (!(line_height > 0)) max_lines = 1;

  std::vector<BitmapPlacement>& placed = layout->placements;
  std::vector<float> line_widths;
  float x = 0, y = std::floor(font.nominal_size * 0.7f + 1), line_width = 0;
  size_t line_start = 0;  // first placement of the line
  size_t word_start = 0;  // first placement of the running word
  size_t word_text = 0;   // where the running word starts in the text
  bool word_ended_on_line = false;
  int paragraphs = 0;
  bool dropped = false;

  // Closes the line and starts the next one `gap` lower; false when no other line is allowed.
  auto new_line = [&](float gap) {
    // The finished line is recorded even when no further one is allowed, so callers that get false
    // must not record it again.
    layout->line_lengths.push_back(int(placed.size() - line_start));
    line_widths.push_back(line_width);
    // The height test can be stricter than max_lines. With a nominal size of 32, a line height of
    // 36 and a limit of 90, max_lines is 2, but y starts at 23 and 23 + 36 + 36 = 95 refuses the
    // second line.
    if (int(layout->line_lengths.size()) + 1 > max_lines || y + gap + line_height > h_max) return false;
    y += gap;
    x = 0, line_width = 0;
    line_start = word_start = placed.size();
    word_ended_on_line = false;
    return true;
  };

  for (size_t i = 0; i < text.size() && placed.size() < size_t(kMaxBitmapGlyphs); ++i) {
    char16_t unit = text[i];
    if (unit == u'\n') {
      ++paragraphs;
      word_text = i + 1;
      if (!new_line(line_height + font.paragraph_spacing)) {
        dropped = true;
        break;
      }
      continue;
    }
    if (unit == u' ') {
      if (i + 1 >= text.size() || !KeepsSpaceBefore(text[i + 1])) {
        // A break at this space is useful only if the line already holds a glyph; otherwise the
        // word would move down and leave an empty line.
        word_ended_on_line = placed.size() > line_start;
        word_start = placed.size();
        word_text = i + 1;
      }
      // Spaces get no placement and do not touch line_width, so trailing spaces add nothing to the
      // measured width.
      x += space_advance;
      continue;
    }
    // With asian wrapping a unit may start a new word without a space, unless it is closing
    // punctuation or follows an opening bracket.
    if (asian_wrapping && !NeverBreaksBefore(unit) && !(i > 0 && NeverBreaksAfter(text[i - 1])) &&
        placed.size() > line_start) {
      word_ended_on_line = true;
      word_start = placed.size();
      word_text = i;
    }
    const BitmapGlyph* glyph = font.GlyphOf(unit);
    if (!glyph) continue;
    // The first glyph of a line is placed even when it is wider than the limit; otherwise the walk
    // would break forever on the same unit.
    if (x + glyph->advance > w_max && placed.size() > line_start) {
      if (word_ended_on_line && word_start > line_start && word_start <= placed.size()) {
        // In "ab cd" with d overflowing, word_start is 2 and word_text is 3: c is taken back, and
        // the walk resumes at index 3 on the next line.
        placed.resize(word_start);  // the running word moves to the next line
        i = word_text;
      } else if (i > 0 && text[i - 1] == u' ' && placed.size() - line_start > 1) {
        // A space that keeps its punctuation: the glyph before the space goes down with them.
        i = size_t(placed.back().unit_index);
        // The test for more than one placement leaves a glyph behind on this line. In "ab !" the b
        // goes down with the mark and a stays.
        placed.pop_back();
      }
      // Measured again from the last glyph left, since the ones taken back had already widened the
      // line.
      line_width = placed.size() > line_start ? placed.back().x + placed.back().glyph->advance : 0;
      if (!new_line(line_height)) {
        dropped = true;
        break;
      }
      word_text = i;
      --i;  // lay the unit out again on the new line
      continue;
    }
    placed.push_back({x, y, colour, glyph, int(i)});
    line_width = x + glyph->advance;
    x += glyph->advance + font.character_spacing;
  }
  // After a refused line new_line has already recorded the last one; only a walk that ran to its
  // end still has an open line.
  if (!dropped) {
    layout->line_lengths.push_back(int(placed.size() - line_start));
    line_widths.push_back(line_width);
  }
  int lines = int(layout->line_lengths.size());
  for (float width : line_widths) layout->width = std::max(layout->width, width);
  // The last line counts with its nominal size, without line spacing: two lines of size 32 with
  // spacing 4 measure 36 + 32 = 68.
  layout->height = lines > 0 ? line_height * float(lines - 1) + font.nominal_size +
                                   font.paragraph_spacing * float(paragraphs)
                             : 0;
  // Measuring ends here, so these placements keep their unaligned positions.
  if (flags & kAlignMeasureOnly) return int(placed.size());

  float block_w = (flags & kAlignConstWidth) && max_width > 0 ? w_max : layout->width;
  float block_h = (flags & kAlignConstHeight) && max_height > 0 ? h_max : layout->height;
  size_t index = 0;
  for (int line = 0; line < lines; ++line) {
    size_t count = size_t(layout->line_lengths[size_t(line)]);
    if (count == 0) continue;
    const BitmapPlacement& last = placed[index + count - 1];
    float r = last.x + last.glyph->advance, shift = 0;
    if (flags & kAlignRight) {
      // The line flag picks the edge to align, the block flag says where the block lies relative
      // to the origin. For a block 200 wide and a line ending at 120, right alignment in a left
      // block shifts by 80, and in a right block by -120, so the line ends at the origin.
      float q = (flags & kAlignBlockLeft) ? -block_w : (flags & kAlignBlockCenter) ? -block_w / 2 : 0;
      shift = -(q + r);
    } else if (flags & kAlignCenter) {
      float q = (flags & kAlignBlockLeft) ? -block_w / 2 : (flags & kAlignBlockRight) ? block_w / 2 : 0;
      shift = -(q + r / 2);
    } else {
      float q = (flags & kAlignBlockRight) ? block_w : (flags & kAlignBlockCenter) ? block_w / 2 : 0;
      shift = -q;
    }
    shift = std::round(shift);
    for (size_t k = 0; k < count; ++k) placed[index + k].x += shift;
    index += count;
  }
  float t = layout->height, shift = 0;
  if (flags & kAlignBottom) {
    // One shift serves all lines: a text 68 high at the bottom of a top-anchored block of 100
    // moves down by 32.
    shift = -t + ((flags & kAlignBlockTop) ? block_h : (flags & kAlignBlockVCenter) ? block_h / 2 : 0);
  } else if (flags & kAlignVCenter) {
    shift = -t / 2 + ((flags & kAlignBlockTop)      ? block_h / 2
                      : (flags & kAlignBlockBottom) ? -block_h / 2
                                                    : 0);
  } else {
    shift = (flags & kAlignBlockVCenter) ? -block_h / 2 : (flags & kAlignBlockBottom) ? -block_h : 0;
  }
  shift = std::round(shift);
  for (BitmapPlacement& placement : placed) placement.y += shift;
  return int(placed.size());
}

void BitmapFontManager::DrawBitmapText(float dx, float dy, const char* text, float max_width,
                                       float max_height, int flags, uint32_t colour) {
  if (text) {
    std::u16string units = Utf8ToUtf16(text);
    LayoutBitmapText(&last_, units, max_width, max_height, flags, colour);
  } else if (colour != 0) {
    for (BitmapPlacement& placement : last_.placements) placement.colour = colour;
  }
  Renderer& renderer = GetRenderer();
  renderer.Flush(kFlushAllLayers);
  if (last_.placements.empty() || !current_) return;
  if (indices_.empty()) {
    // Built once for the largest layout, so DrawPage can use any prefix of it. The highest index
    // is 4 × 1399 + 3 = 5599; 16-bit indices would overflow beyond 16384 glyphs.
    indices_.resize(size_t(kMaxBitmapGlyphs) * 6);
    for (int i = 0; i < kMaxBitmapGlyphs; ++i) {
      uint16_t v = uint16_t(4 * i);
      uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
      std::copy_n(quad, 6, indices_.begin() + 6 * i);
    }
  }
  // Degrees become radians with the sign turned. At an angle of 90 and scale 1, a dx of 10 moves
  // the origin by +10 in y and leaves x alone.
  float a = -angle_ * 0.017453292f;
  x_origin_ = x_ + std::cos(a) * scale_x_ * dx + std::sin(a) * scale_y_ * dy;
  y_origin_ = y_ - std::sin(a) * scale_x_ * dx + std::cos(a) * scale_y_ * dy;
  size_t pages = std::min(current_->pages.size(), kMaxDrawnPages);
  std::vector<const BitmapPlacement*> on_page;
  for (size_t page = 0; page < pages; ++page) {
    on_page.clear();
    for (const BitmapPlacement& placement : last_.placements)
      if (placement.glyph->page == page) on_page.push_back(&placement);
    if (!on_page.empty()) DrawPage(page, on_page);
  }
}

void BitmapFontManager::DrawPage(size_t page, const std::vector<const BitmapPlacement*>& placements) {
  const Texture* texture = current_->PageTexture(page);
  float a = -angle_ * 0.017453292f, c = std::cos(a), s = std::sin(a);
  float t = font_scale_, p = current_->border * 0.5f, border = current_->border;
  vertices_.resize(placements.size() * 4);
  Vertex* v = vertices_.data();
  for (const BitmapPlacement* placement : placements) {
    const BitmapGlyph& glyph = *placement->glyph;
    // The quad grows by the border and starts half of it earlier, so the glyph stays centred. With
    // border 2, offset 1, x 20 and width 10 at scale 1, it runs from 20 to 32 around a glyph at 21
    // to 31.
    float gx = (float(glyph.x_offset) + placement->x - p) * t * scale_x_;
    float gy = (float(glyph.y_offset) + placement->y - p) * t * scale_y_;
    float w = (float(glyph.width) + border) * t * scale_x_, h = (float(glyph.height) + border) * t * scale_y_;
    float corner_x[4] = {0, w, w, 0}, corner_y[4] = {0, 0, h, h};
    float us[4], vs[4];
    us[0] = glyph.u0, vs[0] = glyph.v0, us[2] = glyph.u1, vs[2] = glyph.v1;
    // The glyph names the corners that take the mixed coordinates: 1 and 3 map it upright, 3 and 1
    // map it transposed. They must be these two, since corners 0 and 2 are set above.
    us[glyph.corner1] = glyph.u1, vs[glyph.corner1] = glyph.v0;
    us[glyph.corner3] = glyph.u0, vs[glyph.corner3] = glyph.v1;
    float ox = x_origin_ + c * gx + s * gy, oy = y_origin_ - s * gx + c * gy;
    for (int k = 0; k < 4; ++k) {
      float rx = c * corner_x[k] + s * corner_y[k], ry = -s * corner_x[k] + c * corner_y[k];
      v[k] = {ox + rx, oy + ry, 0, placement->colour, us[k], vs[k]};
    }
    GetRenderer().CountDrawnArea(w * h);
    v += 4;
  }
  Renderer& renderer = GetRenderer();
  int count = int(placements.size());
  renderer.CorrectForAspect(vertices_.data(), count * 4);
  renderer.DrawPrimitives(vertices_.data(), count * 4, indices_.data(), count * 6, texture, kAddressClamp);
  renderer.BindTexture(nullptr);
}

}  // namespace brio
