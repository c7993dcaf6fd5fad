// Reading bitmap fonts: the glyph description's lines, the parcon metrics file beside it, the
// page textures and the texture coordinates of every glyph.
#include "text/bitmap_font.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "base/report.h"
#include "formats/parcon.h"
#include "storage/path.h"
#include "storage/storage.h"
#include "text/sized_font.h"
#include "text/unicode_text.h"

namespace brio {
namespace {

// The successive quoted values after the line's first word: each starts after the next ' or "
// and ends at the next quote of the same kind.
std::vector<std::string_view> QuotedValues(std::string_view line) {
  // The values are views into the line, so they last only as long as the text that was parsed.
  std::vector<std::string_view> values;
  size_t at = 0;
  while (true) {
    size_t open = line.find_first_of("'\"", at);
    if (open == std::string_view::npos) break;
    // Looking for the same kind of quote lets the other kind be a value: '"' yields a double
    // quote. A quote that is never closed ends the scan, and the values before it are kept.
    size_t close = line.find(line[open], open + 1);
    if (close == std::string_view::npos) break;
    values.push_back(line.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return values;
}

// Standard decimal input: what is not a number is 0.
double NumberOf(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }
long IntegerOf(std::string_view text) { return std::strtol(std::string(text).c_str(), nullptr, 10); }

// Values count by position, whatever their attributes are called. Fields beyond the last value
// given keep what they held, and surplus values are ignored.
void ReadFontLine(const std::vector<std::string_view>& values, BitmapFont* font) {
  float* fields[] = {&font->nominal_size,      &font->space_length, &font->border,
                     &font->character_spacing, &font->line_spacing, &font->paragraph_spacing};
  for (size_t i = 0; i < values.size() && i < std::size(fields); ++i) *fields[i] = float(NumberOf(values[i]));
}

// Every glyph line adds one glyph, with 0 for missing values, because the character lines refer to
// glyphs by their position in this order.
void ReadGlyphLine(const std::vector<std::string_view>& values, BitmapFont* font) {
  long v[8] = {};
  for (size_t i = 0; i < values.size() && i < 8; ++i) v[i] = IntegerOf(values[i]);
  BitmapGlyph glyph;
  glyph.page = uint8_t(v[0]);
  // The offsets are read as signed bytes, so a stored 255 means -1. The vertical one then changes
  // sign: 3 becomes -3, and 254 (-2) becomes 2.
  glyph.x_offset = int8_t(uint8_t(v[1]));
  glyph.y_offset = int8_t(-int8_t(uint8_t(v[2])));
  glyph.advance = uint8_t(v[3]);
  glyph.x0 = int16_t(v[4]), glyph.y0 = int16_t(v[5]), glyph.x1 = int16_t(v[6]), glyph.y1 = int16_t(v[7]);
  int dx = glyph.x1 - glyph.x0, dy = glyph.y1 - glyph.y0;
  // The product is positive when both axes run the same way. Corners (10, 30) and (20, 10) give dx
  // = 10, dy = -20 and a product of -200, so the quad is 20 wide and 10 high and its corners 1 and
  // 3 trade places.
  if (dx * dy >= 1) {
    glyph.width = uint8_t(std::abs(dx)), glyph.height = uint8_t(std::abs(dy));
  } else {  // stored rotated
    glyph.width = uint8_t(std::abs(dy)), glyph.height = uint8_t(std::abs(dx));
    glyph.corner1 = 3, glyph.corner3 = 1;
  }
  font->glyphs.push_back(glyph);
}

// Gives 0 for text that stands for no character, which ReadCharLine skips. A lone "&" is taken as
// itself, and "&nbsp;" becomes the ordinary space.
char16_t CharacterOf(std::string_view text) {
  static const std::pair<const char*, char16_t> kEntities[] = {{"&quot;", 34}, {"&amp;", 38}, {"&apos;", 39},
                                                               {"&nbsp;", 32}, {"&lt;", 60},  {"&gt;", 62}};
  if (!text.empty() && text.front() == '&') {
    for (const auto& [entity, unit] : kEntities)
      if (text == entity) return unit;
    if (text.size() > 1) return 0;  // another entity
  }
  return FirstCharacterAsUnit(text);
}

// The glyph number can't be checked against the glyph list yet, since glyph lines may still
// follow; ReadBitmapFont drops the entries that point past its end.
void ReadCharLine(const std::vector<std::string_view>& values, BitmapFont* font) {
  if (values.size() < 2) return;
  char16_t unit = CharacterOf(values[0]);
  long glyph = IntegerOf(values[1]);
  if (unit == 0 || glyph < 0 || glyph > 0xFFFFFF) return;
  font->characters.emplace(unit, int(glyph));
}

// The metrics file: the entries named space_length, character_spacing, line_spacing and
// paragraph_spacing replace the "<font" values.
void ReadMetrics(const std::string& path, BitmapFont* font) {
  // The metrics file shares the description's path with the extension replaced, or added when
  // there is none. If it can't be opened, the "<font" values stand.
  std::string extension = GetExtensionFromPath(GetFilenameFromPath(path));
  std::string metrics = (extension.empty() ? path : GetPathWithoutExtension(path)) + ".fnt";
  ParconReader reader;
  if (!reader.Open(metrics)) return;
  const ParconList& root = reader.ParseRoot();
  const std::pair<const char*, float*> kEntries[] = {{"space_length", &font->space_length},
                                                     {"character_spacing", &font->character_spacing},
                                                     {"line_spacing", &font->line_spacing},
                                                     {"paragraph_spacing", &font->paragraph_spacing}};
  for (const ParconItem& item : root.items) {
    if (item.kind != ParconItemKind::kList || !item.list) continue;
    ParconCursor entry(*item.list);
    for (const auto& [name, field] : kEntries) {
      // An entry that is named but holds no value sets its field to 0 instead of keeping the
      // "<font" value. When a name occurs twice, the later entry wins.
      if (!entry.ListNameIs(name)) continue;
      *field = entry.HasNextString() ? entry.NextFloat(0) : 0;
    }
  }
}

}  // namespace

// Works line by line and not as an XML parser: an element must be the first thing on its line,
// with all its values on that same line.
void ParseGlyphDescription(std::string_view text, BitmapFont* font) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // After the last line this lies past the end of the text, which ends the loop.
    at = end + 1;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    size_t word_end = line.find_first_of(" \t\r", first);
    std::string_view word =
        line.substr(first, word_end == std::string_view::npos ? line.npos : word_end - first);
    // The whole first word is compared, so "<chars" is not taken for "<char", and a blank must
    // separate the word from its values.
    std::string_view rest = word_end == std::string_view::npos ? std::string_view() : line.substr(word_end);
    if (word == "<font")
      ReadFontLine(QuotedValues(rest), font);
    else if (word == "<glyph")
      ReadGlyphLine(QuotedValues(rest), font);
    else if (word == "<char")
      ReadCharLine(QuotedValues(rest), font);
  }
}

std::unique_ptr<BitmapFont> ReadBitmapFont(const std::string& path) {
  auto font = std::make_unique<BitmapFont>();
  int length = 0;
  std::unique_ptr<char[]> bytes(GetStorage().LoadFile(path, &length));
  ParseGlyphDescription(std::string_view(bytes.get(), size_t(length)), font.get());
  font->path = NormalizePathLower(path);
  std::string name = NormalizePathLower(GetPathWithoutExtension(GetFilenameFromPath(path)));
  // The digits are taken off the name here, so the name is stored only afterwards: "title24.xml"
  // gives the name "title" and size 24. Without trailing digits the result is negative and the
  // nominal size serves.
  int size = TakeTrailingNumber(name);
  font->name = name;
  font->size = size >= 0 ? size : int(font->nominal_size);
  // Must follow the parse of the description, whose spacing values it overrides.
  ReadMetrics(path, font.get());
  int page_count = 0;
  // From here on every mapped glyph number is a valid index, which the page count below and
  // BitmapFont::GlyphOf rely on without checking.
  std::erase_if(font->characters,
                [&](const auto& entry) { return entry.second >= int(font->glyphs.size()); });
  // Only glyphs that some character uses count. Pages are numbered from 0, so a highest page of 2
  // makes three pages.
  for (const auto& [unit, glyph] : font->characters)
    page_count = std::max(page_count, font->glyphs[size_t(glyph)].page + 1);
  if (font->characters.empty()) {
    LogMessage("Can't load font: %s", path.c_str());
    return nullptr;
  }
  // Cut to whole pixels, so a border of 3 moves the corners by 1. Both corners move alike, which
  // leaves the glyph's width and height as they were.
  int16_t half_border = int16_t(font->border * 0.5f);
  for (BitmapGlyph& glyph : font->glyphs) {
    glyph.x0 += half_border, glyph.y0 += half_border, glyph.x1 += half_border, glyph.y1 += half_border;
  }
  // The handles stay empty until LoadBitmapFontPages fills them; PageTexture gives null meanwhile.
  font->pages.resize(size_t(page_count));
  LogMessage("Loaded font: %s", path.c_str());
  return font;
}

void LoadBitmapFontPages(BitmapFont& font) {
  // Setting pages_to_load again repeats the whole step. The coordinates are worked out afresh from
  // the pixel corners, so the border does not add up over repeated loads.
  if (!font.pages_to_load) return;
  std::string base = GetPathWithoutExtension(font.path);
  bool looked_up = false;
  for (size_t i = 0; i < font.pages.size(); ++i) {
    // A single page has the description's name without extension; several are numbered from 0, as
    // in "title24_0" and "title24_1".
    std::string name = font.pages.size() == 1 ? base : base + "_" + std::to_string(i);
    font.pages[i] = GetTextureManager().GetImage(name);
    looked_up = true;
  }
  font.pages_to_load = false;
  if (!looked_up) return;
  float p = font.border * 0.5f;
  for (BitmapGlyph& glyph : font.glyphs) {
    const Texture* texture = font.PageTexture(glyph.page);
    // A glyph whose page has no usable texture keeps its earlier coordinates, and the division by
    // the texture size is avoided.
    if (!texture || texture->width <= 0 || texture->height <= 0) continue;
    float w = float(texture->width), h = float(texture->height);
    glyph.u0 = glyph.x0 / w, glyph.v0 = glyph.y0 / h, glyph.u1 = glyph.x1 / w, glyph.v1 = glyph.y1 / h;
    // The direction makes the half border widen the area outwards even when the corners are stored
    // in reverse. With p = 1 and a width of 100, x from 10 to 20 gives u from 0.09 to 0.21, and x
    // from 20 to 10 gives 0.21 to 0.09.
    glyph.dir_x = glyph.x0 < glyph.x1 ? 1.0f : -1.0f;
    glyph.dir_y = glyph.y0 < glyph.y1 ? 1.0f : -1.0f;
    glyph.u0 -= glyph.dir_x * p / w, glyph.u1 += glyph.dir_x * p / w;
    glyph.v0 -= glyph.dir_y * p / h, glyph.v1 += glyph.dir_y * p / h;
  }
  font.coordinates_to_compute = false;
}

}  // namespace brio
