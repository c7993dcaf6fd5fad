// Reading a font definition: every key is optional, and a key of the wrong kind (a group where a
// value belongs, or the reverse) is ignored with a warning instead of guessed at.
#include "text/font_definition.h"

#include <cstdlib>
#include <string>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/bstore.h"
#include "storage/path.h"
#include "storage/storage.h"
#include "text/debug_font.h"
#include "text/freetype_font.h"

namespace brio {
namespace {

// Builds a font from a name and a size by one of three routes: the built-in debug font, a
// definition file, or a plain font file found by name. CreateFont picks the route and MakeFace
// makes the object; ReadSettings then writes the definition's values over the object's defaults.
// Name and size are set after that, and ResolveLengths and ComputeLayerExtent run last, once size,
// lengths and layers are in place. A null face ends the work before settings are applied.
void ReadLength(const BStore& store, std::string_view key, FontLength* length) {
  if (const BValue* value = store.FindValue(key)) *length = FontLength::Parse(value->text);
}

void WarnWrongKind(const BStore& store, std::string_view key) {
  ReportWarning(report_source::kFontDefinition, __LINE__, "Font definition %s: '%.*s' has the wrong type",
                store.name().c_str(), int(key.size()), key.data());
}

// A plain "color" value gives mode 1, one colour; a group gives mode 2, a gradient that RowColour
// runs from `start` in the top row towards `end` at the bottom. With neither, the layer keeps its
// default colours.
FontLayer ReadLayer(const BStore& record) {
  FontLayer layer;
  if (const BValue* colour = record.FindValue("color")) {
    layer.colour_mode = 1;
    layer.colour1 = ParseFontColour(colour->text);
  } else if (const BStore* gradient = record.FindGroup("color")) {
    layer.colour_mode = 2;
    layer.colour1 = ParseFontColour(gradient->GetString("start", "#ffffff"));
    layer.colour2 = ParseFontColour(gradient->GetString("end", "#ffffff"));
  }
  ReadLength(record, "x", &layer.x);
  ReadLength(record, "y", &layer.y);
  ReadLength(record, "blur", &layer.blur);
  layer.alpha = record.GetFloat("alpha", 1);
  layer.outline = record.GetFloat("outline", 0);
  return layer;
}

// The layers of the list in written order (its items are keyed "0", "1", ...).
void ReadLayers(const BStore& definition, TrueText_Font& font) {
  const BStore* list = definition.FindGroup("layers");
  if (!list) {
    if (definition.FindValue("layers")) WarnWrongKind(definition, "layers");
    return;
  }
  // Cleared only once a list is found, so a definition without one keeps the font's own layers.
  font.layers.clear();
  // Counting values as well as groups lets a wrong item use up an index: with groups "0" and "2"
  // and a value "1", the bound is 3 and "2" is still read.
  for (size_t i = 0; i < list->Groups().size() + list->Values().size(); ++i) {
    std::string key = std::to_string(i);
    if (const BStore* record = list->FindGroup(key)) {
      font.layers.push_back(ReadLayer(*record));
    } else if (list->FindValue(key)) {
      WarnWrongKind(definition, "layers");
    }
  }
  // A list with no usable record leaves one default layer rather than none.
  if (font.layers.empty()) font.layers.emplace_back();
}

void ReadSettings(const BStore& definition, TrueText_Font& font) {
  ReadLength(definition, "clip_top", &font.clip_top);
  ReadLength(definition, "clip_right", &font.clip_right);
  ReadLength(definition, "clip_bottom", &font.clip_bottom);
  ReadLength(definition, "clip_left", &font.clip_left);
  ReadLength(definition, "word_spacing", &font.word_spacing);
  ReadLength(definition, "letter_spacing", &font.letter_spacing);
  ReadLength(definition, "line_spacing", &font.line_spacing);
  ReadLength(definition, "paragraph_spacing", &font.paragraph_spacing);
  ReadLayers(definition, font);
}

std::unique_ptr<TrueText_Font> MakeFace(const std::string& file, FaceLibrary& faces) {
  if (file == "system") return std::make_unique<TrueText_DebugFont>();
  std::shared_ptr<FontFace> face = faces.GetFace(file);
  if (!face) return nullptr;
  return std::make_unique<TrueText_FreeTypeFont>(std::move(face), faces.library());
}

// Only the .ttf is looked for; the .otf is returned unchecked, so when both are missing it is the
// .otf path that fails to load.
std::string DefaultFontFile(std::string_view name) {
  std::string base = "fonts/" + std::string(name);
  FileInfo info;
  return GetStorage().GetFileInfo(base + ".ttf", &info) ? base + ".ttf" : base + ".otf";
}

}  // namespace

uint32_t ParseFontColour(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // "#ff8000" leaves six digits and becomes 0xFFFF8000; "80ff8000" has eight and keeps its own
  // alpha. Empty text parses as 0 and gives opaque black.
  std::string digits(text.substr(0, 8));
  uint32_t value = uint32_t(std::strtoul(digits.c_str(), nullptr, 16));
  return digits.size() < 8 ? (value & 0xFFFFFF) | 0xFF000000 : value;
}

std::unique_ptr<TrueText_Font> CreateFont(std::string_view name, float size, FaceLibrary& faces,
                                          bool* names_bitmap_font) {
  std::string definition_path = "fonts/" + std::string(name) + ".fn2";
  FileInfo info;
  std::unique_ptr<TrueText_Font> font;
  float scale = 1;
  if (name == "system") {
    font = std::make_unique<TrueText_DebugFont>();
  } else if (GetStorage().GetFileInfo(definition_path, &info)) {
    BStore definition = BStore::LoadFromStorage(definition_path);
    // The fallback carries no extension: FaceLibrary::GetFace adds ".ttf" to a path without a dot.
    std::string file = definition.GetString("font", "fonts/" + std::string(name));
    if (NormalizePathLower(GetExtensionFromPath(file)) == "png") {
      *names_bitmap_font = true;
      return nullptr;
    }
    scale = definition.GetFloat("font_scale", 1);
    font = MakeFace(file, faces);
    if (!font) return nullptr;
    ReadSettings(definition, *font);
  } else {
    font = MakeFace(DefaultFontFile(name), faces);
    if (!font) return nullptr;
  }
  font->name = std::string(name);
  // A font_scale of 1.5 at a requested size of 20 gives 30.
  font->size = scale * size;
  font->ResolveLengths();
  font->ComputeLayerExtent();
  return font;
}

}  // namespace brio
