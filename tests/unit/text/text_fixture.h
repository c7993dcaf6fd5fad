// TextFixture: the render fixture with real fonts from Debian's packages copied into the game's
// "fonts/" folder, and the glyph cache started with true_text on.
#pragma once

#include <string>

#include "render_fixture.h"

namespace brio::testing {

// Installed by tools/install-deps.sh (fonts-dejavu-core, fonts-liberation2, fonts-cantarell,
// fonts-wqy-microhei).
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline constexpr const char* kCantarell = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
inline constexpr const char* kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextFixture : public RenderFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Copies a font file to data/fonts/<name>.
  void AddFont(const std::string& source, const std::string& name) const;
  // Writes data/fonts/<name>.fn2.
  void AddDefinition(const std::string& name, const std::string& text) const;
  // Starts the glyph cache (true_text on).
  void StartTrueText();
  // UpdateTexture calls recorded since the last ClearRecord.
  size_t Uploads() const;
};

}  // namespace brio::testing
