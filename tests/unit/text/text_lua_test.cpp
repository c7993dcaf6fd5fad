// The text script functions from Lua: the debug font with true_text off, measuring on both
// paths, the global options, and the bad-argument sweep's quiet.
#include <gtest/gtest.h>

#include "script/script_api.h"
#include "script/script_state.h"
#include "script_test_support.h"
#include "text/bitmap_font_manager.h"
#include "text/debug_font.h"
#include "text/text_lua.h"
#include "text/text_options.h"
#include "text/true_text.h"
#include "text_fixture.h"

namespace brio::testing {
namespace {

// Calls the text functions from Lua and checks the vertices, sizes and global options that result.
// SetUp registers both function tables but leaves the glyph cache off, so a test reaches the
// TrueText path only after StartTrueText. TearDown puts the font scaling back to 1, because it is
// global and would otherwise carry over into the next test.
class TextScriptTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    RegisterScriptFunctions(script.state(), TextScriptFunctions());
    RegisterScriptFunctions(script.state(), TrueTextScriptFunctions());
  }
  void TearDown() override {
    SetGlobalFontScaling(1);
    TextFixture::TearDown();
  }
  ScopedScriptState script;
};

TEST_F(TextScriptTest, SimpleTextUsesTheDebugFontWithTrueTextOff) {
  ASSERT_FALSE(IsTrueTextActive());
  RunLua("gfx_render_simple_text(10, 20, 'Hi!', 'ff0000', 0.5)");
  renderer().Flush(kFlushAllLayers);
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> v = LogicalVertices(0);
  // Three bytes at four vertices each make 12, so v[4] below is the first corner of the second
  // quad.
  ASSERT_EQ(v.size(), 12u) << "one quad a byte";
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[0].y, 16);
  EXPECT_FLOAT_EQ(v[2].y, 32);
  EXPECT_FLOAT_EQ(v[4].x, 10 + float(DebugFontAdvance('H')));
  // An opacity of 0.5 gives 127.5 of 255, cut down to 0x7F in the top byte above the red.
  EXPECT_EQ(v[0].colour, 0x7FFF0000u);
  EXPECT_EQ(backend->CallsStartingWith("UpdateTexture").size(), 1u) << "the font's texture, uploaded once";
}

TEST_F(TextScriptTest, TextSizeMeasuresOnTheTrueTextPath) {
  StartTrueText();
  // select(2, ...) skips the width, so this checks the second result for an empty text.
  EXPECT_EQ(EvalLua("select(2, gfx_text_size('dejavu20', ''))"), "0");
  double width = std::stod(EvalLua("gfx_text_size('dejavu20', 'Hello')"));
  EXPECT_GT(width, 40);
  double narrow = std::stod(EvalLua("gfx_text_size('dejavu20', 'Hello Hello Hello', 'left', 80)"));
  EXPECT_LE(narrow, 80);
  RunLua("gfx_reset_true_text_cache()");
  EXPECT_TRUE(reports->Contains("TrueText reset cache"));
}

TEST_F(TextScriptTest, ADefinitionNamingAPngFontMeasuresWithThatBitmapFont) {
  temp.WriteFile("data/fonts/pixel20.txt",
                 "<font size='20' space='5'/>\n<glyph page='0' xo='0' yo='12' adv='10' x0='0' y0='0' x1='8' "
                 "y1='10'/>\n<char id='A' glyph='0'/>\n");
  MakeImage("fonts/pixel20.png", "-size 16x16 xc:white");
  AddDefinition("pixel", "font = \"fonts/pixel20.png\"\n");
  StartTrueText();
  RunLua("gfx_load_font('fonts/pixel*.txt')");
  // Each 'A' advances by 10, so three give 30. At size 40 the font of size 20 is doubled, which
  // gives 60.
  EXPECT_EQ(EvalLua("gfx_text_size('pixel20', 'AAA')"), "30");
  EXPECT_EQ(EvalLua("gfx_text_size('pixel40', 'AAA')"), "60") << "the bitmap font scaled to the size";
}

TEST_F(TextScriptTest, GlobalOptionsIgnoreWhatTheyDoNotUnderstand) {
  RunLua("gfx_use_non_retina_fonts(false) gfx_use_non_retina_fonts(nil)");
  EXPECT_FLOAT_EQ(GlobalFontScaling(), 1);
  RunLua("gfx_global_font_scaling('abc') gfx_global_font_scaling({})");
  EXPECT_FLOAT_EQ(GlobalFontScaling(), 1);
  // A string that reads as a number is accepted, unlike 'abc' above.
  RunLua("gfx_global_font_scaling('2')");
  EXPECT_FLOAT_EQ(GlobalFontScaling(), 2);
  // The factor 0.5 replaces the 2 set before rather than multiplying it, which would give 1.
  RunLua("gfx_use_non_retina_fonts(1)");
  EXPECT_FLOAT_EQ(GlobalFontScaling(), 0.5f);
  // The number 1 doesn't switch this mode on, although it does switch on the non-retina option
  // above; here it takes a real true.
  RunLua("gfx_set_asian_wrapping_mode(1)");
  EXPECT_FALSE(GetBitmapFontManager().asian_wrapping);
  RunLua("gfx_set_asian_wrapping_mode(true)");
  EXPECT_TRUE(GetBitmapFontManager().asian_wrapping);
  // The mode lives in the shared manager and TearDown doesn't restore it, so it is switched off
  // here for later tests.
  RunLua("gfx_set_asian_wrapping_mode(false)");
}

}  // namespace
}  // namespace brio::testing
