// TextComponent on both text paths: alignment words, the size kept equal to the measured text,
// the global font scaling baked in at load, layer zoom and resharpening, and one quad a block.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/engine_config.h"
#include "component_fixture.h"
#include "scene/scene.h"
#include "scene/text_component.h"
#include "script/script_class.h"
#include "text/alignment.h"
#include "text/bitmap_font_manager.h"
#include "text/text_options.h"
#include "text/true_text.h"

namespace brio::testing {
namespace {

// Drives one text component, mostly through script strings, and checks it through its C++ fields,
// its script getters or the recorded draws. The constructor copies a system font in as ui.ttf,
// which is what font words such as ui24 name: font ui at size 24. Tests that need measured
// TrueType text call StartTrueText before setting a font. Config, fonts and font scaling outlive a
// test, so the destructor undoes them.
class TextComponentTest : public ComponentTest {
 protected:
  TextComponentTest() {
    saved_ = GetEngineConfig();
    RegisterClass<TextComponent>(L());
    std::filesystem::create_directories(temp / "data/fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", temp / "data/fonts/ui.ttf");
    RunLua("text = NewCppTextComponent() e:AttachComponent(text)");
  }
  ~TextComponentTest() override {
    TrueTextDestroy();
    GetBitmapFontManager().ReleaseAll();
    SetGlobalFontScaling(1);
    GetEngineConfig() = saved_;
  }
  void StartTrueText() {
    GetEngineConfig().true_text = true;
    TrueTextInit();
  }
  TextComponent* text() { return Object<TextComponent>("text"); }
  EngineConfig saved_;
};

TEST_F(TextComponentTest, AlignmentWordsGiveFlags) {
  // The words are matched without regard to case, and comma, space and semicolon all separate
  // them. 0x22 here and 0x12 below share 0x02, the bit for right, which leaves 0x20 for VCenter
  // and 0x10 for bottom.
  struct Case {
    const char* words;
    int flags;
  } cases[] = {
      {"Right, VCenter", 0x22}, {"middle", 0}, {"", 0}, {"top left", 9}, {"const_size;block_center", 0x3100}};
  for (const Case& c : cases) EXPECT_EQ(ParseAlignment(c.words), c.flags) << c.words;
  RunLua("text:SetAlign('bottom right')");
  EXPECT_EQ(EvalLua("text:Align()"), "bottom right");
  EXPECT_EQ(text()->flags, 0x12);
}

TEST_F(TextComponentTest, SizeFollowsTheMeasuredTextAndItDrawsOneQuad) {
  StartTrueText();
  RunLua("text:SetFont('ui24') text:SetText('Hello there')");
  TextSize measured = MeasureText({"ui", 24, "Hello there"});
  EXPECT_FLOAT_EQ(text()->width, measured.width);
  EXPECT_FLOAT_EQ(text()->height, measured.height);
  // The limit of 90 forces a wrap: the width drops to 90 or less and the extra line makes the text
  // taller than the single-line measurement.
  RunLua("text:SetMaxWidth(90)");
  EXPECT_LE(text()->width, 90);
  EXPECT_GT(text()->height, measured.height);
  RunLua("e:SetX(30) e:SetY(40) scene:Update(0)");
  RunScenePreRenderPass();  // the frame's pass that lets text components rasterise
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> quad = LogicalVertices(0);
  EXPECT_FLOAT_EQ(quad[0].x, 30);
  EXPECT_FLOAT_EQ(quad[0].y, 40);
  RunLua("text:SetText('')");
  EXPECT_EQ(text()->width, 0);
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
}

TEST_F(TextComponentTest, LoadingBakesTheGlobalFontScalingIntoSpecAndLimits) {
  SetGlobalFontScaling(2);
  // With scaling 2, ui24 becomes ui48 and the limit 100 becomes 200 inside, while MaxWidth still
  // answers in unscaled units.
  RunLua("text:CppDeserialize({font = 'ui24', maxWidth = 100, text = 'x'})");
  EXPECT_EQ(EvalLua("text:Font()"), "ui48");
  EXPECT_FLOAT_EQ(text()->scaled_max_width, 200);
  EXPECT_EQ(EvalLua("text:MaxWidth()"), "100");
  RunLua("text:SetMaxWidth(100)");
  EXPECT_EQ(EvalLua("text:MaxWidth()"), "100");
  SetGlobalFontScaling(1.05f);
  // 24 × 1.05 would be 25.2, yet the name stays ui24. The table holds only a font, so text x and
  // limit 100 are still there to be saved.
  RunLua("text:CppDeserialize({font = 'ui24'})");
  EXPECT_EQ(EvalLua("text:Font()"), "ui24");
  RunLua("saved = {} text:CppSerialize(saved)");
  EXPECT_EQ(EvalLua("saved.font .. '|' .. saved.align .. '|' .. saved.maxWidth .. '|' .. saved.text"),
            "ui24|top left|100|x");
}

TEST_F(TextComponentTest, ALayerZoomDoublesTheRenderScaleAndDrawsAtHalfScale) {
  StartTrueText();
  RunLua("text:SetFont('ui20') text:SetText('Zoom')");
  float width = text()->width;
  RunLua("layer:RootEntity():SetScaleX(2) layer:RootEntity():SetScaleY(2) layer:UpdateTextComponents()");
  EXPECT_FLOAT_EQ(text()->render_scale, 2);
  EXPECT_NEAR(text()->width, 2 * width, 3) << "measured at twice the size";
  // Asking for scale 1 while the layer is zoomed to 2 keeps 2, as both numbers in the report show.
  RunLua("text:ResharpenText(1)");
  EXPECT_FLOAT_EQ(text()->render_scale, 2);
  EXPECT_TRUE(reports.Contains(
      "Resharpening text component. Current layer scale 2.000000, new layer scale 2.000000"));
}

TEST_F(TextComponentTest, BitmapPathMeasuresWithTheCurrentFontAndWarnsForAMissingOne) {
  // TrueText is not started here, so the bitmap path looks the font up; the report names it
  // without its size digits.
  RunLua("text:SetFont('absent12') text:SetText('x')");
  EXPECT_EQ(text()->width, 0);
  EXPECT_TRUE(reports.Contains("Font not found: absent"));
}

}  // namespace
}  // namespace brio::testing
