// Bitmap fonts made for the tests (a glyph description, a metrics file and a page made by
// ImageMagick): reading, selection by size, line breaking, alignment and the drawn quads.
#include "text/bitmap_font_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "text/alignment.h"
#include "text/unicode_text.h"
#include "text_fixture.h"

namespace brio::testing {
namespace {

// Every glyph: advance 10, an 8 × 10 rectangle; "<font" size 20, space 5, border 0, spacing 0,
// line spacing 4, paragraph spacing 6.
std::string GlyphDescription(const std::u16string& characters) {
  std::string text =
      "<font size=\"20\" space=\"5\" border=\"0\" spacing=\"0\" line=\"4\" paragraph=\"6\"/>\n";
  for (size_t i = 0; i < characters.size(); ++i) {
    // Lays the glyphs out eight to a row in cells of 8 by 10, which fills the 64 pixels of the
    // page's width. Character 9, for example, has its corner at x = 8, y = 10.
    int x = int(i % 8) * 8, y = int(i / 8) * 10;
    text += "<glyph page=\"0\" xo=\"0\" yo=\"12\" adv=\"10\" x0=\"" + std::to_string(x) + "\" y0=\"" +
            std::to_string(y) + "\" x1=\"" + std::to_string(x + 8) + "\" y1=\"" + std::to_string(y + 10) +
            "\"/>\n";
  }
  // The characters are written in the same order as the glyphs, so character i uses glyph i.
  for (size_t i = 0; i < characters.size(); ++i) {
    std::u16string one(1, characters[i]);
    std::string utf8;
    for (char16_t u : one) {  // the test characters are below U+10000
      // Encodes the character as UTF-8 in one, two or three bytes. 吾, U+543E, takes three: E5 90
      // BE.
      if (u < 0x80)
        utf8 += char(u);
      else if (u < 0x800)
        utf8 += char(0xC0 | u >> 6), utf8 += char(0x80 | (u & 0x3F));
      else
        utf8 += char(0xE0 | u >> 12), utf8 += char(0x80 | (u >> 6 & 0x3F)), utf8 += char(0x80 | (u & 0x3F));
    }
    if (utf8 == "\"") utf8 = "&quot;";
    text += "<char id='" + utf8 + "' glyph='" + std::to_string(i) + "'/>\n";
  }
  return text;
}

// Text in these tests can use only these characters and the space. The position of each decides
// its cell on the page, so new ones are best added at the end.
const std::u16string kCharacters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ!?.吾輩猫名前「」。";

class BitmapFontTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    // Only writes the files. Each test loads the font itself and can first add a metrics file or
    // more sizes.
    AddBitmapFont("fonts/test20");
  }
  // The digits at the end of the base name count: test20 is loaded as the font test with size 20.
  void AddBitmapFont(const std::string& base,
                     const std::string& description = GlyphDescription(kCharacters)) {
    temp.WriteFile("data/" + base + ".txt", description);
    MakeImage(base + ".png", "-size 64x64 xc:white");
  }
  BitmapFontManager& fonts() { return GetBitmapFontManager(); }
  // Lays out with the font test20 at size 20 and gives the lines as text.
  std::vector<std::string> Lines(const std::string& text, float max_width, int flags = 0) {
    // Size 0 takes the size from the digits in the name. This is EXPECT because ASSERT can't be
    // used in a function that returns a value.
    EXPECT_TRUE(fonts().SelectBitmapFont("test20", 0));
    BitmapLayout layout;
    std::u16string units = Utf8ToUtf16(text);
    fonts().LayoutBitmapText(&layout, units, max_width, 0, flags, 0xFFFFFFFF);
    std::vector<std::string> lines;
    // The placements of all lines lie in one sequence; at is the index of the current line's first
    // one.
    size_t at = 0;
    for (int count : layout.line_lengths) {
      std::string line;
      for (int k = 0; k < count; ++k) {
        // unit_index leads from a placement back to the text. Spaces have no placement, so "ABC
        // DEF" on one line reads "ABCDEF".
        char16_t unit = units[size_t(layout.placements[at + size_t(k)].unit_index)];
        line += unit < 0x80 ? char(unit) : '#';
      }
      lines.push_back(line);
      at += size_t(count);
    }
    return lines;
  }
};

TEST_F(BitmapFontTest, ReadsTheDescriptionMetricsAndName) {
  // Written before loading, since the metrics file is read along with the font. Its 8 and 2
  // replace the description's 4 and 6, keys match whatever their case, and the unknown one is
  // ignored.
  temp.WriteFile("data/fonts/test20.fnt", "(line_spacing 8) (Paragraph_Spacing 2) (other 5)\n");
  ASSERT_EQ(fonts().LoadBitmapFonts("fonts/*.txt"), 1);
  const BitmapFont& font = *fonts().fonts().at(0);
  EXPECT_EQ(font.name, "test");
  EXPECT_EQ(font.size, 20);
  EXPECT_FLOAT_EQ(font.line_spacing, 8);
  EXPECT_FLOAT_EQ(font.paragraph_spacing, 2);
  EXPECT_FLOAT_EQ(font.space_length, 5);
  EXPECT_EQ(font.glyphs.size(), kCharacters.size());
  // The description gives yo as 12, and the sign is reversed on reading.
  EXPECT_EQ(font.glyphs[0].y_offset, -12);
  EXPECT_NE(font.GlyphOf(u'吾'), nullptr);
  EXPECT_TRUE(reports->Contains("Loaded font: fonts/test20.txt"));
}

TEST_F(BitmapFontTest, ADescriptionWithoutCharactersLoadsNoFont) {
  // The first character has an unknown entity as its id and the second names glyph 7 where only
  // one glyph exists, so neither can be used.
  temp.WriteFile("data/fonts/empty.txt",
                 "<font size=\"12\"/>\n<glyph page='0'/>\n<char id='&bogus;' glyph='0'/>\n"
                 "<char id='A' glyph='7'/>\n");
  EXPECT_EQ(fonts().LoadBitmapFont("fonts/empty.txt"), nullptr);
  EXPECT_TRUE(reports->Contains("Can't load font: fonts/empty.txt"));
}

TEST_F(BitmapFontTest, SelectionPrefersTheSmallestLargerFont) {
  for (const char* size : {"20", "36", "48"}) AddBitmapFont(std::string("fonts/title") + size);
  fonts().LoadBitmapFonts("fonts/title*.txt");
  // 40 takes 48, the smallest size not below it, and 21 takes 36. 60 exceeds them all and falls
  // back to the largest, 48, scaled up by 60 / 48.
  struct Case {
    int requested, chosen;
  } cases[] = {{40, 48}, {60, 48}, {20, 20}, {21, 36}};
  for (const Case& c : cases) {
    ASSERT_TRUE(fonts().SelectBitmapFont("title", c.requested));
    EXPECT_EQ(fonts().current_font()->size, c.chosen) << c.requested;
    EXPECT_FLOAT_EQ(fonts().font_scale(), float(c.requested) / float(c.chosen));
  }
  // Neither the name nor the argument gives a size here.
  EXPECT_FALSE(fonts().SelectBitmapFont("title", 0));
  EXPECT_TRUE(reports->Contains("Bad font size <name=title, size=0>"));
  EXPECT_FALSE(fonts().SelectBitmapFont("nothing12", 0));
  EXPECT_TRUE(reports->Contains("Font not found: nothing"));
  // A failed selection leaves no font current, not the one chosen before.
  EXPECT_EQ(fonts().current_font(), nullptr);
  EXPECT_TRUE(fonts().ReleaseBitmapFont("title36"));
  // Without digits the name covers the sizes still loaded, here 20 and 48, so the next call finds
  // nothing to release.
  EXPECT_TRUE(fonts().ReleaseBitmapFont("title"));
  EXPECT_FALSE(fonts().ReleaseBitmapFont("title"));
}

TEST_F(BitmapFontTest, BreaksBetweenWordsInsideLongWordsAndKeepsPunctuation) {
  fonts().LoadBitmapFont("fonts/test20.txt");
  // A glyph advances by 10 and a space by 5: "ABC DEF" takes 65 and fits into 75, while the whole
  // text would need 100.
  EXPECT_EQ(Lines("ABC DEF GHI", 75), (std::vector<std::string>{"ABCDEF", "GHI"}));
  EXPECT_EQ(Lines("ABCDEFGHIJ", 40), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
  // The space before "!" never breaks: "HELLO !" moves as a whole.
  EXPECT_EQ(Lines("A HELLO !", 65), (std::vector<std::string>{"A", "HELLO!"}));
  // "HELLO !" needs 65 and is now too long for a line of its own, so it is broken inside. The O
  // moves down with the "!", which may not start a line.
  EXPECT_EQ(Lines("HELLO !", 60), (std::vector<std::string>{"HELL", "O!"}));
}

TEST_F(BitmapFontTest, AsianWrappingBreaksBetweenIdeographsButNotBeforeClosingOrAfterOpening) {
  fonts().LoadBitmapFont("fonts/test20.txt");
  EXPECT_EQ(Lines("A 吾輩猫", 35), (std::vector<std::string>{"A", "###"})) << "off, ideographs are one word";
  fonts().asian_wrapping = true;
  // 10 + 5 + 20 = 35 fits exactly, so two ideographs stay beside the A. With wrapping off, all
  // three made 45 and moved together.
  EXPECT_EQ(Lines("A 吾輩猫", 35), (std::vector<std::string>{"A##", "#"}));
  EXPECT_EQ(Lines("吾輩。", 25), (std::vector<std::string>{"#", "##"}))
      << "。 takes the ideograph before it along";
  EXPECT_EQ(Lines("吾輩。「猫」", 35), (std::vector<std::string>{"###", "###"}))
      << "「 stays with what follows";
  // The manager is reached through a global accessor, so the switch is put back for whatever uses
  // it next.
  fonts().asian_wrapping = false;
}

TEST_F(BitmapFontTest, AlignmentShiftsLinesAndMeasuresTheBlock) {
  fonts().LoadBitmapFont("fonts/test20.txt");
  ASSERT_TRUE(fonts().SelectBitmapFont("test20", 0));
  BitmapLayout layout;
  // A maximum width of 0 means no wrapping, so only the newline separates the lines.
  fonts().LayoutBitmapText(&layout, u"AB\nCDEF", 0, 0, kAlignRight, 0);
  ASSERT_EQ(layout.placements.size(), 6u);
  EXPECT_FLOAT_EQ(layout.width, 40);
  // line height 24, nominal size 20, paragraph spacing 6
  EXPECT_FLOAT_EQ(layout.height, 24 + 20 + 6);
  EXPECT_FLOAT_EQ(layout.placements[0].x, -20) << "each line ends at the origin";
  EXPECT_FLOAT_EQ(layout.placements[2].x, -40);
  fonts().LayoutBitmapText(&layout, u"AB", 0, 0, kAlignCenter | kAlignVCenter, 0);
  EXPECT_FLOAT_EQ(layout.placements[0].x, -10);
  // The baseline offset is floor(14 + 1) = 15, and centring takes off half of the 20-high block,
  // which leaves 5.
  EXPECT_FLOAT_EQ(layout.placements[0].y, std::floor(20 * 0.7f + 1) - 10);
  fonts().LayoutBitmapText(&layout, u"AB\n\nC", 0, 0, 0, 0);
  // The empty line counts as a line and as a paragraph: 48 + 20 + 12 = 80.
  EXPECT_FLOAT_EQ(layout.height, 24 * 2 + 20 + 2 * 6);
}

TEST_F(BitmapFontTest, DrawsOneQuadPerGlyphInOneDrawPerPageAndRecolours) {
  fonts().LoadBitmapFont("fonts/test20.txt");
  ASSERT_TRUE(fonts().SelectBitmapFont("test40", 0)) << "size 40 draws test20 at twice its size";
  // Moves the origin to 100, 50, which the expected positions below include.
  fonts().SetDrawingTransform(100, 50, 0, 1, 1);
  backend->ClearRecord();
  fonts().DrawBitmapText(0, 0, "AB", 0, 0, 0, 0xFF00FF00);
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices(0);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].x, 100);
  // The baseline 15 less the glyph's offset 12 is 3, doubled by the font scale to 6, so the top
  // edge is at 56.
  EXPECT_FLOAT_EQ(v[0].y, 50 + (std::floor(20 * 0.7f + 1) - 12) * 2);
  EXPECT_FLOAT_EQ(v[2].x - v[0].x, 16);
  // The second glyph starts one advance further on: 100 + 10 * 2.
  EXPECT_FLOAT_EQ(v[4].x, 120);
  EXPECT_EQ(v[0].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(v[2].u, 8.0f / 64);
  // A null text means the previous layout, so only the colour argument matters here.
  fonts().DrawBitmapText(0, 0, nullptr, 0, 0, 0, 0xFFFF0000);
  EXPECT_EQ(LogicalVertices(1)[0].colour, 0xFFFF0000u) << "the last layout drawn again in a new colour";
}

TEST_F(BitmapFontTest, AGlyphStoredRightToLeftIsDrawnTurned) {
  std::string description = GlyphDescription(u"A");
  // The added glyph becomes number 1, after the one for A. Its x0 is greater than its x1, which
  // marks it as turned, and it takes up 10 by 8 on the page.
  description +=
      "<glyph page='0' xo='0' yo='0' adv='10' x0='30' y0='0' x1='20' y1='8'/>\n<char id='B' glyph='1'/>\n";
  AddBitmapFont("fonts/turned20", description);
  fonts().LoadBitmapFont("fonts/turned20.txt");
  ASSERT_TRUE(fonts().SelectBitmapFont("turned20", 0));
  const BitmapGlyph* glyph = fonts().current_font()->GlyphOf(u'B');
  ASSERT_NE(glyph, nullptr);
  // Width and height are those of the upright glyph, so the stored 10 by 8 rectangle comes out as
  // 8 by 10.
  EXPECT_EQ(glyph->width, 8);
  EXPECT_EQ(glyph->height, 10);
  EXPECT_EQ(glyph->corner1, 3);
  EXPECT_EQ(glyph->dir_x, -1);
}

}  // namespace
}  // namespace brio::testing
