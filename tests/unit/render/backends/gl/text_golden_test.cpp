// Golden images of text on OpenGL: TrueText layers (outline, blur, gradient), a wrapped
// paragraph in each alignment, a Japanese line, and the debug font with true_text off.
// BRIO_UPDATE_GOLDENS=1 rewrites tests/golden/*.png from this run; look at each before committing.
#include <filesystem>

#include "gl_fixture.h"
#include "storage/storage.h"
#include "text/alignment.h"
#include "text/debug_font.h"
#include "text/true_text.h"

namespace brio::testing {
namespace {

// Puts fonts and layer definitions in a temporary data directory, draws text through TrueText or
// the debug font over a flat backdrop, and compares the screen with a stored image. SetUp has the
// fonts in place before storage opens the directory. A TrueText test writes its definitions, if it
// has any, then calls StartTrueText, BeginFrame, Backdrop and Text in that order, because a
// backdrop drawn later would cover the text.
class TextGoldenTest : public GLRenderFixture {
 protected:
  void SetUp() override {
    GLRenderFixture::SetUp();
    std::filesystem::create_directories(temp / "data/fonts");
    // The folder has to exist by now, and copy_file throws when a source font is not installed, so
    // the test fails here and not at the image comparison.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               temp / "data/fonts/sans.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", temp / "data/fonts/cjk.ttf");
    InitStorage();
    GetStorage().AddDirectoryStorage(temp / "data");
  }
  void TearDown() override {
    // Text resources are released before the base fixture's TearDown, and storage closes last.
    // This also runs after the debug font test, which never calls TrueTextInit.
    TrueTextDestroy();
    ReleaseDebugFontTexture();
    GLRenderFixture::TearDown();
    ShutdownStorage();
  }
  void StartTrueText() {
    GetEngineConfig().true_text = true;
    TrueTextInit();
  }
  void Definition(const std::string& name, const std::string& text) {
    // The file's stem is the name Text takes as `font`: "outlined" is written to
    // data/fonts/outlined.fn2.
    temp.WriteFile("data/fonts/" + name + ".fn2", text);
  }
  void Text(const std::string& font, float size, const std::string& text, float x, float y,
            float max_width = 0, int flags = 0) {
    TextRequest request{font, size, text, max_width, 0, flags};
    TrueText_Render(true, request, {.x = x, .y = y});
    TrueText_Render(false, request, {.x = x, .y = y});
  }
  void Backdrop() {
    ImageQuad backdrop{.width = kScreenSize, .height = kScreenSize};
    const float grey[3] = {0.25f, 0.3f, 0.4f};
    renderer().DrawImage(nullptr, grey, backdrop);
  }
};

TEST_F(TextGoldenTest, OutlinedBlurredAndGradientLayers) {
  Definition(
      "outlined",
      "font = \"fonts/sans.ttf\" layers = [ { color = \"#102040\" outline = 3 } { color = \"#ffe080\" } ]");
  Definition("blurred",
             "font = \"fonts/sans.ttf\" layers = [ { color = \"#000000\" x = \"2px\" y = \"2px\" "
             "blur = \"2px\" alpha = 0.8 } { color = \"#ffffff\" } ]");
  Definition("gradient",
             "font = \"fonts/sans.ttf\" layers = [ { color = { start = \"#ff4040\" end = \"#4040ff\" } } ]");
  StartTrueText();
  BeginFrame();
  Backdrop();
  Text("outlined", 26, "Outline", 4, 4);
  Text("blurred", 26, "Blur", 4, 44);
  Text("gradient", 26, "Gradient", 4, 84);
  ExpectMatchesGolden(ReadScreen(), "text_layers");
}

TEST_F(TextGoldenTest, AWrappedParagraphInEachAlignment) {
  StartTrueText();
  BeginFrame();
  Backdrop();
  const char* paragraph = "The quick brown fox jumps over the lazy dog.";
  // The paragraphs start 42 units apart in y, so one that wraps to more lines than before can run
  // into the next.
  Text("sans", 10, paragraph, 4, 2, 120, kAlignLeft);
  Text("sans", 10, paragraph, 64, 44, 120, kAlignCenter);
  Text("sans", 10, paragraph, 124, 86, 120, kAlignRight);
  ExpectMatchesGolden(ReadScreen(), "text_paragraph");
}

TEST_F(TextGoldenTest, AJapaneseLineBreaksBetweenIdeographs) {
  StartTrueText();
  BeginFrame();
  Backdrop();
  // The sentence has no spaces, so with a width limit of 120 the line breaks can only fall between
  // characters.
  Text("cjk", 16, "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。", 4, 4, 120);
  ExpectMatchesGolden(ReadScreen(), "text_japanese");
}

TEST_F(TextGoldenTest, TheDebugFontDrawsWithTrueTextOff) {
  BeginFrame();
  Backdrop();
  DrawDebugText(4, 8, "FPS 60", 0xFFFFFFFF);
  DrawDebugText(4, 28, "Drawn: 12", 0xFFFFE080);
  // Single bytes above 0x7F that do not form valid UTF-8, to draw glyphs outside ASCII.
  DrawDebugText(4, 48, "\xC0\xC9\xD6 \xE7\xF1", 0xFF80FF80);
  ExpectMatchesGolden(ReadScreen(), "text_debug_font");
}

}  // namespace
}  // namespace brio::testing
