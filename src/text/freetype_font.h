// TrueText_FreeTypeFont: a TrueText font over a FreeType face, and FaceLibrary, the FreeType
// library with the faces loaded from the storage chain (memory faces over the loaded bytes).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/metric_memo.h"
#include "text/truetext_font.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace brio {

// One loaded font file: FreeType reads the bytes in place, so they live as long as the face.
class FontFace {
 public:
  FontFace(FT_FaceRec_* face, std::unique_ptr<char[]> bytes) : face_(face), bytes_(std::move(bytes)) {}
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  FT_FaceRec_* face() const { return face_; }

 private:
  FT_FaceRec_* face_;
  std::unique_ptr<char[]> bytes_;
};

class FaceLibrary {
 public:
  // Fatal "FT_Init_FreeType failed" when FreeType cannot start.
  FaceLibrary();
  ~FaceLibrary();
  FaceLibrary(const FaceLibrary&) = delete;
  FaceLibrary& operator=(const FaceLibrary&) = delete;

  // The face of `path` (".ttf" appended to a path without a '.'), loaded through the storage
  // chain on first use: a missing file is the storage's fatal error; a file FreeType cannot read
  // gives null after a warning.
  std::shared_ptr<FontFace> GetFace(const std::string& path);
  FT_LibraryRec_* library() const { return library_; }

 private:
  FT_LibraryRec_* library_ = nullptr;
  std::map<std::string, std::shared_ptr<FontFace>> faces_;
};

class TrueText_FreeTypeFont : public TrueText_Font {
 public:
  TrueText_FreeTypeFont(std::shared_ptr<FontFace> face, FT_LibraryRec_* library);

  void PrepareFace() override;
  float GetAdvance(char16_t code) override;
  float GetKerning(char16_t left, char16_t right) override;
  GlyphRecord RenderGlyph(char16_t code, GreyImage* image, float outline) override;

 private:
  static constexpr uint64_t kFlatAdvances = 256;

  unsigned GlyphIndex(char16_t code);

  std::shared_ptr<FontFace> face_;
  FT_LibraryRec_* library_;
  char16_t previous_code_ = 0;
  bool has_previous_ = false;
  // At the prepared size: advances by code (Latin-1 flat) and kerning by pair.
  MetricMemo advances_{kFlatAdvances};
  KerningMemo kernings_;
  float prepared_size_ = -1;
};

}  // namespace brio
