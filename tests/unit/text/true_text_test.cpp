// The glyph cache on the recording back end: blocks rasterised once and drawn as one quad, the
// reset, the limits (sizes, blocks larger than the cache), font definitions and bad font files.
#include "text/true_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "base/fatal.h"
#include "text/alignment.h"
#include "text/truetext_font.h"
#include "text_fixture.h"

namespace brio::testing {
namespace {

// Exercises the glyph cache through a back end that records its calls, so uploads and drawn quads
// can be counted and measured. SetUp starts the cache for each test. Draw clears the record,
// prepares the request, draws it and flushes, so afterwards Uploads and the vertices it returns
// belong to that one request. Tests that need another configuration or screen destroy the cache
// first and start it again.
class TrueTextTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    StartTrueText();
  }
  // Draws the request after preparing it, flushes and gives the drawn vertices.
  std::vector<Vertex> Draw(const TextRequest& request, const TextPlacement& placement = {}) {
    backend->ClearRecord();
    // The first call prepares the block and the second draws it. Without the first, a new block
    // would be missing from this drawing.
    TrueText_Render(true, request, placement);
    TrueText_Render(false, request, placement);
    renderer().Flush(kFlushAllLayers);
    // Only the last draw is returned; an empty result means that nothing was drawn.
    return backend->draws.empty() ? std::vector<Vertex>() : LogicalVertices(backend->draws.size() - 1);
  }
};

// The report comes from the start in SetUp. It is still there because StartTrueText clears the
// back end's record and not the reports.
TEST_F(TrueTextTest, InitLogsTheCacheSizeForTheScreen) {
  EXPECT_TRUE(
      reports->Contains("TrueText Init Complete [width = 800 height = 600 texture = 2048 tooltips = 0 "
                        "threshold {0 x 0 -> 0} cache 512]"));
}

TEST_F(TrueTextTest, ABlockIsRasterisedOnceAndDrawnAsOneQuadOfItsMeasuredSize) {
  TextRequest request{"dejavu", 24, "Hello, world"};
  std::vector<Vertex> quad = Draw(request, {.x = 100, .y = 50});
  EXPECT_EQ(Uploads(), 1u);
  ASSERT_EQ(quad.size(), 4u);
  TextSize size = MeasureText(request);
  EXPECT_GT(size.width, 100);
  EXPECT_FLOAT_EQ(quad[0].x, 100);
  EXPECT_FLOAT_EQ(quad[0].y, 50);
  // Corners 0 and 2 lie diagonally opposite, so their difference is the size of the quad.
  EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, size.width);
  EXPECT_FLOAT_EQ(quad[2].y - quad[0].y, size.height);
  // The position isn't part of what identifies a block: the same request elsewhere needs no new
  // upload.
  Draw(request, {.x = 10, .y = 10});
  EXPECT_EQ(Uploads(), 0u) << "the second drawing reuses the block";
  TrueTextResetCache();
  Draw(request);
  EXPECT_EQ(Uploads(), 1u) << "after a reset the block is rasterised again";
}

TEST_F(TrueTextTest, DrawingWithoutPreparingShowsANewBlockFromItsSecondDrawing) {
  TextRequest request{"dejavu", 12, "late"};
  // This first drawing shows nothing but gets the block made, so the same call draws it the next
  // time.
  TrueText_Render(false, request, {});
  renderer().Flush(kFlushAllLayers);
  EXPECT_TRUE(backend->draws.empty());
  TrueText_Render(false, request, {});
  renderer().Flush(kFlushAllLayers);
  EXPECT_EQ(backend->draws.size(), 1u);
  EXPECT_TRUE(reports->Contains("RENDER NOSKIP"));
}

TEST_F(TrueTextTest, AlignmentFlagsMoveTheQuadOffItsOrigin) {
  TextRequest request{"dejavu", 20, "Centre", 0, 0, kAlignCenter | kAlignVCenter};
  std::vector<Vertex> quad = Draw(request, {.x = 200, .y = 100});
  TextSize size = MeasureText(request);
  // A centred quad is rounded to whole pixels: with a width of 75, 200 - 37.5 = 162.5 becomes 163.
  EXPECT_FLOAT_EQ(quad[0].x, std::round(200 - size.width / 2));
  EXPECT_FLOAT_EQ(quad[0].y, std::round(100 - size.height / 2));
  // Right and bottom alignment put the opposite corner, vertex 2, on the origin.
  request.flags = kAlignRight | kAlignBottom;
  quad = Draw(request, {.x = 200, .y = 100});
  EXPECT_FLOAT_EQ(quad[2].x, 200);
  EXPECT_FLOAT_EQ(quad[2].y, 100);
}

TEST_F(TrueTextTest, EmptyTextsTinySizesAndHugeBlocksDrawNothing) {
  // The three cases are a text without characters, a size below the usable minimum and a block
  // larger than the cache texture.
  for (const TextRequest& request : {TextRequest{"dejavu", 20, ""}, TextRequest{"dejavu", 0.5f, "x"},
                                     TextRequest{"dejavu", 10000, "Too big"}}) {
    EXPECT_TRUE(Draw(request).empty()) << request.size;
  }
  EXPECT_EQ(MeasureText({"dejavu", 0, "x"}).width, 0);
  EXPECT_GT(MeasureText({"dejavu", 10000, "x"}).width, 2048) << "measuring needs no slot";
}

TEST_F(TrueTextTest, TrueTextOffDoesNothing) {
  // SetUp has already started the cache, so it must be stopped before the start with true_text off
  // can be tested.
  TrueTextDestroy();
  GetEngineConfig().true_text = false;
  TrueTextInit();
  EXPECT_FALSE(IsTrueTextActive());
  EXPECT_EQ(MeasureText({"dejavu", 20, "x"}).width, 0);
  EXPECT_TRUE(Draw({"dejavu", 20, "x"}).empty());
}

TEST_F(TrueTextTest, SizedFontsSplitAtTheTrailingDigits) {
  struct Case {
    const char* sized;
    const char* name;
    float size;
  } cases[] = {
      {"georgia24", "georgia", 24}, {"common", "common", 10}, {"my font 18", "my font", 18}, {"", "", 10}};
  for (const Case& c : cases) {
    // The digits at the end become the size and a space before them is dropped. A name without
    // digits gets size 10, as does the empty string.
    SizedFont sized = ParseSizedFont(c.sized);
    EXPECT_EQ(sized.name, c.name);
    EXPECT_EQ(sized.size, c.size);
  }
}

TEST_F(TrueTextTest, DefinitionsScaleStyleAndNameTheirFont) {
  AddDefinition("big", "font = \"fonts/dejavu.ttf\" font_scale = 2 letter_spacing = \"0.1em\"\n");
  TrueText_Font* big = GetFont("big", 12);
  ASSERT_NE(big, nullptr);
  // The requested 12 is doubled by font_scale. Letter spacing in em follows the scaled size: 0.1 ×
  // 24 × 100 / 72 is about 3.33 pixels.
  EXPECT_FLOAT_EQ(big->size, 24);
  EXPECT_FLOAT_EQ(big->px.letter_spacing, 0.1f * 24 * 100 / 72);
  EXPECT_EQ(GetFont("big", 12), big) << "the font map's key is the requested size";
  AddDefinition("sys", "font = \"system\"\n");
  TrueText_Font* system = GetFont("sys", 30);
  ASSERT_NE(system, nullptr);
  // The debug font's line height stays 16 whatever size is asked for, here 30.
  EXPECT_FLOAT_EQ(system->line_height, 16);
  AddDefinition("picture", "font = \"fonts/picture.png\"\n");
  // A definition that names a PNG yields no TrueText font, so callers must be ready for null.
  EXPECT_EQ(GetFont("picture", 12), nullptr);
}

TEST_F(TrueTextTest, DefinitionsWithWrongTypesWarnAndKeepTheirDefaults) {
  AddDefinition("odd", "font = \"fonts/dejavu.ttf\" layers = \"red\" word_spacing = { a = 1 }\n");
  TrueText_Font* odd = GetFont("odd", 12);
  ASSERT_NE(odd, nullptr);
  // A string in place of the layer list is reported, and the font still ends up with one layer.
  EXPECT_EQ(odd->layers.size(), 1u);
  EXPECT_FLOAT_EQ(odd->px.word_spacing, 0);
  EXPECT_TRUE(reports->Contains("'layers' has the wrong type"));
  AddDefinition("colours",
                "font = \"fonts/dejavu.ttf\" layers = [ { color = \"#ff8000\" }"
                " { color = { start = \"80112233\" end = 5 } alpha = \"x\" } ]\n");
  TrueText_Font* colours = GetFont("colours", 12);
  ASSERT_EQ(colours->layers.size(), 2u);
  // A single colour gives mode 1 and a start and end pair gives mode 2. Six digits are made opaque
  // with FF, eight digits bring their own alpha, and the plain number 5 becomes 0xFF000005.
  EXPECT_EQ(colours->layers[0].colour_mode, 1);
  EXPECT_EQ(colours->layers[0].colour1, 0xFFFF8000);
  EXPECT_EQ(colours->layers[1].colour_mode, 2);
  EXPECT_EQ(colours->layers[1].colour1, 0x80112233);
  EXPECT_EQ(colours->layers[1].colour2, 0xFF000005);
  EXPECT_FLOAT_EQ(colours->layers[1].alpha, 0);
}

TEST_F(TrueTextTest, ATruncatedFontFileWarnsAndDrawsNothingAndAMissingOneIsFatal) {
  // The file exists but ends after 2048 bytes, so loading fails with a warning and a null font. A
  // file that isn't there at all throws instead.
  std::string bytes = ReadFile(kDejaVuSans).substr(0, 2048);
  temp.WriteFile("data/fonts/cut.ttf", bytes);
  EXPECT_EQ(GetFont("cut", 12), nullptr);
  EXPECT_TRUE(reports->Contains("Can't read font file fonts/cut.ttf"));
  EXPECT_TRUE(Draw({"cut", 12, "x"}).empty());
  EXPECT_THROW(GetFont("absent", 12), ErrorException);
  EXPECT_TRUE(reports->Contains("Storage: LoadFile - file not found: fonts/absent.otf"));
}

TEST_F(TrueTextTest, TheSystemFontIsTheDebugFont) {
  TrueText_Font* font = GetFont("system", 10);
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->GetAdvance(u'A'), 8);
  // The debug font has no ideographs, so such a character takes up no width.
  EXPECT_FLOAT_EQ(font->GetAdvance(u'吾'), 0);
  EXPECT_FALSE(Draw({"system", 10, "debug"}).empty());
}

TEST_F(TrueTextTest, LargerScreensGetALargerCacheTexture) {
  // The cache goes before the renderer is replaced, so that it is released with the renderer it
  // was made for. The larger screen then gets a texture of 4096 instead of the 2048 used at 800 ×
  // 600.
  TrueTextDestroy();
  MakeRenderer(BackendKind::kOpenGL, 2560, 1440);
  TrueTextInit();
  EXPECT_TRUE(reports->Contains("texture = 4096 tooltips = 0 threshold {0 x 0 -> 0} cache 512]"));
  EXPECT_FALSE(Draw({"dejavu", 18, "glyphs seen again and again"}).empty());
}

}  // namespace
}  // namespace brio::testing
