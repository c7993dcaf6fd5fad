// The TrueText layout on real fonts: break rules (spaces, punctuation kept with its word, hard
// breaks, Japanese and Chinese), limits, kerning from the kern table and the measured block.
#include "text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "text/alignment.h"
#include "text/true_text.h"
#include "text/truetext_font.h"
#include "text_fixture.h"

namespace brio::testing {
namespace {

class TextLayoutTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    StartTrueText();
  }
  LaidOutText Lay(const std::string& font, float size, const std::string& text, float max_width = 0,
                  float max_height = 0, int flags = 0) {
    TrueText_Font* f = GetFont(font, size);
    EXPECT_NE(f, nullptr);
    return LayoutText(*f, text, max_width, max_height, flags);
  }
  // The drawn units of each line, as UTF-8-free UTF-16 strings.
  static std::vector<std::u16string> Lines(const LaidOutText& layout) {
    std::vector<std::u16string> lines;
    for (const TextLine& line : layout.lines) {
      std::u16string text = layout.units.substr(size_t(line.start), size_t(line.end - line.start));
      std::erase_if(text, [](char16_t u) { return u == u'\n' || u == u'\r'; });
      lines.push_back(text);
    }
    return lines;
  }
  // The width at which `text` just fits on one line.
  float Width(const std::string& font, float size, const std::string& text) {
    return Lay(font, size, text).lines.at(0).width;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsPunctuationWithItsWord) {
  float hello = Width("dejavu", 20, "Hello");
  LaidOutText layout = Lay("dejavu", 20, "Hello world again", hello + 2);
  EXPECT_EQ(Lines(layout), (std::vector<std::u16string>{u"Hello", u"world", u"again"}));
  // A maximum width that ends inside the question mark moves "Hello ?" as a whole... the space
  // before it never breaks.
  float hello_space = Width("dejavu", 20, "Hello ") + 1;
  EXPECT_EQ(Lines(Lay("dejavu", 20, "Hello ?", hello_space)), (std::vector<std::u16string>{u"Hello ?"}));
  EXPECT_EQ(Lines(Lay("dejavu", 20, "A Hello ?", Width("dejavu", 20, "A Hello ") + 1)),
            (std::vector<std::u16string>{u"A", u"Hello ?"}));
}

TEST_F(TextLayoutTest, NewlinesMakeParagraphsAndCarriageReturnsPlainLines) {
  TrueText_Font* font = GetFont("dejavu", 20);
  LaidOutText two = Lay("dejavu", 20, "one\n\nthree");
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_EQ(two.paragraphs, 2);
  LaidOutText cr = Lay("dejavu", 20, "one\rtwo");
  ASSERT_EQ(cr.lines.size(), 2u);
  EXPECT_EQ(cr.paragraphs, 0);
  float gap = font->px.paragraph_spacing;
  EXPECT_FLOAT_EQ(gap, 0.5f * 20 * 100 / 72);
  EXPECT_NEAR(two.text_height - cr.text_height, font->line_height + 2 * gap, 0.01);
}

TEST_F(TextLayoutTest, JapaneseBreaksBetweenIdeographsButNotBeforeClosingOrAfterOpening) {
  // 吾輩は猫である。名前は「まだ」無い。 in a column two ideographs wide.
  float two = Width("wqy", 16, "吾輩") + 1;
  LaidOutText layout = Lay("wqy", 16, "吾輩は猫である。名前は「まだ」無い。", two);
  std::vector<std::u16string> lines = Lines(layout);
  ASSERT_GT(lines.size(), 4u);
  for (const std::u16string& line : lines) {
    EXPECT_NE(line.front(), u'。') << "a line never starts with 。";
    EXPECT_NE(line.front(), u'」');
    EXPECT_NE(line.back(), u'「') << "a line never ends after 「";
  }
  // Chinese verse breaks the same way; ，and 。 stay at the end of their lines.
  for (const std::u16string& line :
       Lines(Lay("wqy", 16, "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。", two))) {
    EXPECT_NE(line.front(), u'，');
    EXPECT_NE(line.front(), u'。');
  }
}

TEST_F(TextLayoutTest, AMaximumHeightOfOneLineKeepsOnlyTheFirstLine) {
  TrueText_Font* font = GetFont("dejavu", 20);
  float one_line = font->line_height + std::max(-font->descender, 0.0f) + 0.5f;
  LaidOutText layout = Lay("dejavu", 20, "first\nsecond\nthird", 0, one_line);
  ASSERT_EQ(Lines(layout), (std::vector<std::u16string>{u"first"}));
}

TEST_F(TextLayoutTest, LongTextsAreCutAtTheLimits) {
  std::string many_lines;
  for (int i = 0; i < 100; ++i) many_lines += "x\n";
  EXPECT_EQ(Lay("dejavu", 10, many_lines).lines.size(), size_t(kMaxTextLines));
  EXPECT_EQ(Lay("dejavu", 10, std::string(3000, 'w')).units.size(), 1399u + 1);
}

TEST_F(TextLayoutTest, KerningComesFromTheKernTableAndGposOnlyFontsLayOutUnkerned) {
  // Liberation Sans kerns "AV" and "To" in its kern table.
  for (const char* pair : {"AV", "To"}) {
    float kerned = Width("liberation", 40, pair);
    TrueText_Font* font = GetFont("liberation", 40);
    float apart = font->GetAdvance(char16_t(pair[0])) + font->GetAdvance(char16_t(pair[1]));
    EXPECT_LT(kerned, apart - 1) << pair;
  }
  // Cantarell's kerning is in GPOS only, which FreeType's kerning call does not read.
  TrueText_Font* cantarell = GetFont("cantarell", 40);
  EXPECT_EQ(cantarell->GetKerning(u'A', u'V'), 0);
  EXPECT_FLOAT_EQ(Width("cantarell", 40, "AV"), cantarell->GetAdvance(u'A') + cantarell->GetAdvance(u'V'));
}

TEST_F(TextLayoutTest, BlockSizeAddsTheLayerExtentClipAndBorder) {
  AddDefinition("shadowed",
                "font = \"fonts/dejavu.ttf\"\n"
                "clip_left = \"1px\"\n"
                "layers = [ { x = \"3px\" y = \"2px\" blur = \"1px\" } { } ]\n");
  TrueText_Font* font = GetFont("shadowed", 20);
  EXPECT_FLOAT_EQ(font->min_x, 0);
  EXPECT_FLOAT_EQ(font->max_x, 4);
  EXPECT_FLOAT_EQ(font->min_y, 0);
  EXPECT_FLOAT_EQ(font->max_y, 3);
  LaidOutText layout = LayoutText(*font, "Hi", 0, 0, 0);
  float plain = Width("dejavu", 20, "Hi");
  EXPECT_EQ(layout.block_width, int(std::ceil(plain + 4 - 1)) + 2);
  // Right alignment widens a wrapped block to the maximum width.
  LaidOutText wrapped = LayoutText(*font, "Hi there friend", 60, 0, kAlignRight);
  EXPECT_GT(wrapped.lines.size(), 1u);
  EXPECT_FLOAT_EQ(wrapped.text_width, 60);
}

}  // namespace
}  // namespace brio::testing
