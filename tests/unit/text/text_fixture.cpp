// TextFixture: fonts copied into the temporary game, the glyph cache started and stopped.
#include "text_fixture.h"

#include <filesystem>

#include "text/bitmap_font_manager.h"
#include "text/debug_font.h"
#include "text/true_text.h"

namespace brio::testing {

// Gives each text test a temporary game with four real fonts, and releases the text state
// afterwards. SetUp doesn't start the glyph cache; a test that needs it calls StartTrueText. The
// base fixture is set up first and torn down last, so its folder and renderer outlast the text
// code's use of them.
void TextFixture::SetUp() {
  RenderFixture::SetUp();
  AddFont(kDejaVuSans, "dejavu.ttf");
  AddFont(kLiberationSans, "liberation.ttf");
  AddFont(kCantarell, "cantarell.otf");
  AddFont(kWenQuanYi, "wqy.ttf");  // face 0 of the collection
}

void TextFixture::TearDown() {
  TrueTextDestroy();
  GetBitmapFontManager().ReleaseAll();
  ReleaseDebugFontTexture();
  RenderFixture::TearDown();
}

void TextFixture::AddFont(const std::string& source, const std::string& name) const {
  // copy_file doesn't create missing folders, so the target folder has to exist first.
  std::filesystem::create_directories(DataPath("fonts"));
  std::filesystem::copy_file(source, DataPath("fonts/" + name),
                             std::filesystem::copy_options::overwrite_existing);
}

void TextFixture::AddDefinition(const std::string& name, const std::string& text) const {
  temp.WriteFile("data/fonts/" + name + ".fn2", text);
}

void TextFixture::StartTrueText() {
  GetEngineConfig().true_text = true;
  TrueTextInit();
  // Drops the calls made during initialisation, so Uploads counts only what the test itself
  // causes.
  backend->ClearRecord();
}

size_t TextFixture::Uploads() const { return backend->CallsStartingWith("UpdateTexture").size(); }

}  // namespace brio::testing
