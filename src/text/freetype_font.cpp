// TrueText_FreeTypeFont and FaceLibrary: faces from the storage chain, sizes, advances, kerning,
// and glyph rasterisation, outlined glyphs through FreeType's stroker.
#include "text/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "render/surface.h"
#include "storage/storage.h"

namespace brio {
namespace {

// Turns font files into pixel metrics and 8-bit glyph coverage. FaceLibrary keeps each face it
// loads and hands the same one to every font on that file, so the face's current size and its
// glyph slot are shared state: PrepareFace has to set the size before metrics or glyphs are asked
// for, and loading a glyph replaces the slot's contents. FreeType's 26.6 fixed-point values are
// divided by 64 to give pixels. RenderGlyph copies FreeType's own bitmap for a plain glyph; for an
// outlined one OutlineWalk collects the contours and a Surface strokes them.
constexpr int kCurveSteps = 8;  // line segments per curve of an outline

// FreeType's outline walk, flattened into closed polylines in pixels, y down, around the origin.
struct OutlineWalk {
  std::vector<SurfaceContour> contours;
  // The current point in FreeType's units with y up, not in pixels, because the next curve is
  // computed from it before ToPixel converts the result.
  FT_Vector last{};

  static SurfacePoint ToPixel(double x, double y) { return {float(x / 64.0), float(-y / 64.0)}; }
  void Add(const FT_Vector& p) {
    contours.back().push_back(ToPixel(double(p.x), double(p.y)));
    last = p;
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    auto* walk = static_cast<OutlineWalk*>(user);
    walk->contours.emplace_back();
    walk->Add(*to);
    // Zero lets FT_Outline_Decompose go on; another value would stop the walk.
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto* walk = static_cast<OutlineWalk*>(user);
    if (walk->contours.empty()) walk->contours.emplace_back();
    walk->Add(*to);
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    // The single control point fills both slots; the conic branch reads only the first.
    return CubicOrConic(user, control, control, to, false);
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    return CubicOrConic(user, c1, c2, to, true);
  }
  static int CubicOrConic(void* user, const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                          bool cubic) {
    auto* walk = static_cast<OutlineWalk*>(user);
    if (walk->contours.empty()) walk->contours.emplace_back();
    FT_Vector from = walk->last;
    // Starts at 1 because the curve's start point is already in the contour; the last step has t =
    // 1 and lands on `to`. For a conic with x from 0 through 64 to 128, step 4 has t = 0.5 and
    // gives 64, one pixel.
    for (int step = 1; step <= kCurveSteps; ++step) {
      double t = double(step) / kCurveSteps, u = 1 - t;
      double x, y;
      if (cubic) {
        x = u * u * u * from.x + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x;
        y = u * u * u * from.y + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y;
      } else {
        x = u * u * from.x + 2 * u * t * c1->x + t * t * to->x;
        y = u * u * from.y + 2 * u * t * c1->y + t * t * to->y;
      }
      walk->contours.back().push_back(ToPixel(x, y));
    }
    walk->last = *to;
    return 0;
  }
};

// The coverage of a rendered FreeType bitmap (grey, mono or colour) as 8-bit grey.
void CopyBitmap(const FT_Bitmap& bitmap, GreyImage* image) {
  image->Resize(int(bitmap.width), int(bitmap.rows));
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // Pitch is the signed byte step to the next row, so `row` is made an int: an unsigned product
    // would turn a negative pitch into a huge offset.
    const unsigned char* source = bitmap.buffer + int(row) * bitmap.pitch;
    uint8_t* target = image->pixels.data() + size_t(row) * bitmap.width;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          // Eight pixels to a byte, highest bit first: column 10 is byte 1, mask 0x20.
          target[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
          break;
        case FT_PIXEL_MODE_BGRA:
          // The fourth byte is alpha; the glyph's own colours are dropped.
          target[column] = source[column * 4 + 3];
          break;
        default:
          target[column] = source[column];
          break;
      }
    }
  }
}

}  // namespace

// The destructor's body runs before bytes_ is freed, so FreeType closes the face while its data
// still exists.
FontFace::~FontFace() { FT_Done_Face(face_); }

FaceLibrary::FaceLibrary() {
  if (FT_Init_FreeType(&library_))
    ReportError(report_source::kFreeTypeFont, __LINE__, "FT_Init_FreeType failed");
}

FaceLibrary::~FaceLibrary() {
  // Releases the map's faces while library_ is still valid. FT_Done_FreeType destroys faces that
  // are still open, so fonts sharing one must be gone before this.
  faces_.clear();
  FT_Done_FreeType(library_);
}

std::shared_ptr<FontFace> FaceLibrary::GetFace(const std::string& requested) {
  // The completed path is the cache key, so "fonts/a" and "fonts/a.ttf" share one face.
  std::string path = requested.find('.') == std::string::npos ? requested + ".ttf" : requested;
  if (auto found = faces_.find(path); found != faces_.end()) return found->second;
  int size = 0;
  std::unique_ptr<char[]> bytes(GetStorage().LoadFile(path, &size));
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.get()), size, 0, &face)) {
    ReportWarning(report_source::kFreeTypeFont, __LINE__, "Can't read font file %s", path.c_str());
    // A failure isn't cached; asking again loads the file and warns again.
    return nullptr;
  }
  auto loaded = std::make_shared<FontFace>(face, std::move(bytes));
  faces_[path] = loaded;
  return loaded;
}

TrueText_FreeTypeFont::TrueText_FreeTypeFont(std::shared_ptr<FontFace> face, FT_LibraryRec_* library)
    : face_(std::move(face)), library_(library) {}

void TrueText_FreeTypeFont::PrepareFace() {
  FT_Face face = face_->face();
  // Starts a new run: the next glyph rendered gets no kerning against the last one of the run
  // before.
  has_previous_ = false;
  // At 72 dpi a point is a pixel: size 18 is passed as 1152. The zero width means the same as the
  // height.
  if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72)) {
    // A bitmap-only face offers fixed sizes: the nearest one is used.
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  }
  descender = float(face->size->metrics.descender) / 64.0f;
  line_height = float(face->size->metrics.height) / 64.0f;
  // Memoised metrics hold for one size only. Preparing 18 twice keeps them, 24 after 18 drops
  // them; the initial -1 differs from any real size.
  if (prepared_size_ != size) {
    advances_.Clear();
    kernings_.Clear();
  }
  prepared_size_ = size;
}

// Index 0, the font's missing-glyph shape, comes back for a code the face doesn't map.
unsigned TrueText_FreeTypeFont::GlyphIndex(char16_t code) { return FT_Get_Char_Index(face_->face(), code); }

float TrueText_FreeTypeFont::GetAdvance(char16_t code) {
  return advances_.Get(code, [&] {
    FT_Face face = face_->face();
    if (FT_Load_Glyph(face, GlyphIndex(code), FT_LOAD_DEFAULT)) return 0.0f;
    return float(face->glyph->advance.x) / 64.0f;
  });
}

float TrueText_FreeTypeFont::GetKerning(char16_t left, char16_t right) {
  FT_Face face = face_->face();
  if (!FT_HAS_KERNING(face)) return 0;
  return kernings_.Get(left, right, [&] {
    FT_Vector kerning{};
    if (FT_Get_Kerning(face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_DEFAULT, &kerning)) return 0.0f;
    return float(kerning.x) / 64.0f;
  });
}

// Depends on call order: kerning is taken against the code of the previous call since PrepareFace,
// so the glyphs of a run must be rendered in text order.
GlyphRecord TrueText_FreeTypeFont::RenderGlyph(char16_t code, GreyImage* image, float outline) {
  FT_Face face = face_->face();
  GlyphRecord record;
  if (has_previous_) record.kerning = GetKerning(previous_code_, code);
  previous_code_ = code;
  has_previous_ = true;
  unsigned index = GlyphIndex(code);
  // Emptied first, so that the early returns leave no picture of an earlier glyph.
  image->Resize(0, 0);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) return record;
  FT_GlyphSlot slot = face->glyph;
  record.advance = float(slot->advance.x) / 64.0f;
  // The outline is taken before rendering replaces the slot's image.
  OutlineWalk walk;
  // A glyph stored as a bitmap has no contours to stroke and is copied plain even when an outline
  // is asked for.
  bool stroke = outline != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE;
  if (stroke) {
    FT_Stroker stroker = nullptr;
    if (!FT_Stroker_New(library_, &stroker)) {
      FT_Outline contours{};
      FT_UInt points = 0, count = 0;
      // FreeType returns 0 for success, so each call runs only if the one before it worked.
      if (!FT_Stroker_ParseOutline(stroker, &slot->outline, false) &&
          !FT_Stroker_GetCounts(stroker, &points, &count) &&
          !FT_Outline_New(library_, points, FT_Int(count), &contours)) {
        // FT_Outline_New sets the counts to the allocated size, but FT_Stroker_Export appends
        // after them; they must restart at 0.
        contours.n_points = 0;
        contours.n_contours = 0;
        FT_Stroker_Export(stroker, &contours);
        FT_Outline_Funcs funcs{
            &OutlineWalk::MoveTo, &OutlineWalk::LineTo, &OutlineWalk::ConicTo, &OutlineWalk::CubicTo, 0, 0};
        FT_Outline_Decompose(&contours, &funcs, &walk);
        FT_Outline_Done(library_, &contours);
      }
      FT_Stroker_Done(stroker);
    }
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return record;
  record.left = slot->bitmap_left;
  // Measures down from the top of the line: line height 20 and bitmap_top 14 give 6.
  record.top = int(line_height) - slot->bitmap_top;
  if (!stroke) {
    CopyBitmap(slot->bitmap, image);
  } else {
    // The outline grows the image by e pixels on every side.
    int e = int(std::ceil(std::fabs(outline)));
    // Moves origin-based points into the image, leaving the margin: with bitmap_left 1, bitmap_top
    // 14 and e = 2, the point (1, -14) goes to (2, 2).
    float shift_x = float(e - slot->bitmap_left), shift_y = float(slot->bitmap_top + e);
    for (SurfaceContour& contour : walk.contours)
      for (SurfacePoint& p : contour) p = {p.x + shift_x, p.y + shift_y};
    Surface strokes;
    strokes.Create(int(slot->bitmap.width) + 2 * e, int(slot->bitmap.rows) + 2 * e, true);
    strokes.StrokeContours(walk.contours, std::fabs(outline));
    image->Resize(strokes.width(), strokes.height());
    // Only the alpha byte of each four-byte pixel is kept as coverage.
    for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = strokes.bytes()[i * 4 + 3];
    // Moves the larger image back by its margin so the glyph stays in place; the advance is
    // unchanged.
    record.left -= e;
    record.top -= e;
  }
  record.width = image->width;
  record.height = image->height;
  return record;
}

}  // namespace brio
