// Golden images of scene components drawn on OpenGL, for what only pixels show: the fluid box's
// nine cells stretched, mirrored and turned, the F5 debug drawing of mask and box areas, and video
// frames uploaded into textures (one fullscreen, one with alpha over it).
// BRIO_UPDATE_GOLDENS=1 rewrites tests/golden/*.png from this run; look at each before committing.
#include <filesystem>

#include "gl_fixture.h"
#include "input/input.h"
#include "render/texture_manager.h"
#include "scene/box_area_component.h"
#include "scene/collision_mask.h"
#include "scene/fluid_box_component.h"
#include "scene/mask_area_component.h"
#include "scene/video_player_component.h"
#include "script/lua_headers.h"
#include "script/script_class.h"
#include "storage/storage.h"
#include "video/video_manager.h"
#include "video_test_files.h"

namespace brio::testing {
namespace {

constexpr int kKeyF5 = 116;
// A 24 × 24 frame: yellow top-left and green bottom-right corners, a white border, a blue middle.
constexpr const char* kFrame =
    "-size 24x24 xc:'#203080' -fill '#f0c040' -draw 'rectangle 0,0 7,7' -fill '#40c060' "
    "-draw 'rectangle 16,16 23,23' -fill none -stroke white -draw 'rectangle 0,0 23,23'";
// A 32 × 24 mask: an opaque disc and an opaque bar, transparent elsewhere.
constexpr const char* kBlob =
    "-size 32x24 xc:none -fill white -draw 'circle 10,12 10,3' -draw 'rectangle 22,2 29,21' -define "
    "png:color-type=6";
constexpr const char* kBackdrop = "-size 32x32 gradient:'#404040-#202020'";

class ComponentGoldenTest : public GLRenderFixture {
 protected:
  void SetUp() override {
    GLRenderFixture::SetUp();
    std::filesystem::create_directories(temp / "data");
    InitStorage();
    GetStorage().AddDirectoryStorage(temp / "data");
    L_ = luaL_newstate();
    InitInput();
  }
  void TearDown() override {
    ReleaseAllCollisionMasks();
    lua_close(L_);
    InitInput();
    GLRenderFixture::TearDown();
    ShutdownStorage();
  }
  void MakeDataImage(const std::string& name, const char* arguments) {
    temp.MakeImage("data/" + name, arguments);
  }
  // A fluid box of `frame` restored from {bitmap = "frame", w, h, mirror_x, mirror_y}.
  std::unique_ptr<FluidBoxComponent> MakeFluidBox(float w, float h, bool mirror_x, bool mirror_y) {
    auto box = std::make_unique<FluidBoxComponent>();
    lua_newtable(L_);
    lua_pushstring(L_, "frame");
    lua_setfield(L_, -2, "bitmap");
    lua_pushnumber(L_, w);
    lua_setfield(L_, -2, "w");
    lua_pushnumber(L_, h);
    lua_setfield(L_, -2, "h");
    lua_pushboolean(L_, mirror_x);
    lua_setfield(L_, -2, "mirror_x");
    lua_pushboolean(L_, mirror_y);
    lua_setfield(L_, -2, "mirror_y");
    ReadLayout(*box, FluidBoxComponent::kScriptClass, L_);
    lua_pop(L_, 1);
    return box;
  }
  void DrawBackdrop() {
    renderer().DrawImage(MakeImageTexture(kBackdrop), nullptr,
                         ImageQuad{.width = kScreenSize, .height = kScreenSize});
  }

  lua_State* L_ = nullptr;
};

// Top: the natural 24 × 24 box and one stretched to 60 × 36 with a pink tint. Bottom: the box
// mirrored in both directions (its pivot goes to the bottom-right corner with it), and one turned
// by 30° at 1.5 × scale.
TEST_F(ComponentGoldenTest, FluidBoxCells) {
  MakeDataImage("frame.png", kFrame);
  BeginFrame();
  DrawBackdrop();
  auto natural = MakeFluidBox(24, 24, false, false);
  natural->x.Set(8);
  natural->y.Set(8);
  auto stretched = MakeFluidBox(60, 36, false, false);
  stretched->x.Set(52);
  stretched->y.Set(8);
  stretched->color[1] = stretched->color[2] = 0.5f;
  auto mirrored = MakeFluidBox(36, 30, true, true);
  mirrored->x.Set(44);
  mirrored->y.Set(90);
  auto turned = MakeFluidBox(30, 24, false, false);
  turned->x.Set(80);
  turned->y.Set(64);
  turned->angle.Set(30);
  turned->scale_x.Set(1.5f);
  turned->scale_y.Set(1.5f);
  for (FluidBoxComponent* box : {natural.get(), stretched.get(), mirrored.get(), turned.get()}) box->Render();
  ExpectMatchesGolden(ReadScreen(), "component_fluid_box");
}

// Developer mode with F5 held and the mouse over the left mask: the left mask red, the right one
// pale green (turned by 90°, at twice the size), and a white box area.
TEST_F(ComponentGoldenTest, AreaDebugDrawing) {
  MakeDataImage("blob.png", kBlob);
  GetEngineConfig().dev_mode = true;
  QueueInputEvent(InputEventType::kKeyDown, kKeyF5, 0, 0, false);
  QueueInputEvent(InputEventType::kMouseMove, 0, 20, 20, false);
  UpdateInput();
  MaskAreaComponent hovered, other;
  hovered.x.Set(8);
  hovered.y.Set(8);
  hovered.SetMask("blob");
  other.x.Set(100);
  other.y.Set(40);
  other.angle.Set(90);
  other.scale_x.Set(2);
  other.scale_y.Set(2);
  other.SetMask("blob");
  BoxAreaComponent box;
  box.x.Set(16);
  box.y.Set(80);
  box.SetSize(48, 32);
  BeginFrame();
  DrawBackdrop();
  hovered.Render();
  other.Render();
  box.Render();
  ExpectMatchesGolden(ReadScreen(), "component_area_debug");
}

// The design size is the screen's. A 32 × 48 video at frame 5 fills the height, centred; over it
// a 96 × 32 alpha video at frame 10, drawn 96 × 64 to the left of x = 124: its four bands of
// alpha 0, 1/3, 2/3 and 1 run from transparent on the left to opaque on the right.
TEST_F(ComponentGoldenTest, VideoFramesFullscreenAndWithAlpha) {
  GetEngineConfig().width = GetEngineConfig().height = kScreenSize;
  StartRenderer();
  CreateVideoManager();
  MakeNumberedVideo(temp / "data/portrait.ogv", {.width = 32, .height = 48, .frames = 12});
  MakeNumberedVideo(temp / "data/alpha.ogv",
                    {.width = 96, .height = 32, .frames = 12, .alpha_right_half = true});
  {
    VideoPlayerComponent fullscreen, overlay;
    fullscreen.Load("portrait");
    fullscreen.Update(5.0f / 24 + 0.001f);
    overlay.alpha_channel = true;
    overlay.fullscreen = false;
    overlay.Load("alpha");
    overlay.SetSize(96, 64);
    overlay.x.Set(124);
    overlay.y.Set(40);
    overlay.Update(10.0f / 24 + 0.001f);
    BeginFrame();
    fullscreen.Render();
    overlay.Render();
    ScreenImage screen = ReadScreen();
    auto frame_at = [&](int x, int y) {
      uint32_t pixel = screen.At(x, y);
      const uint8_t rgb[3] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
      return FrameNumberOfColour(rgb);
    };
    EXPECT_EQ(frame_at(64, 20), 5);               // the fullscreen video alone
    EXPECT_EQ(frame_at(40, 70), 5);               // under the overlay's transparent band
    EXPECT_EQ(frame_at(112, 70), 10);             // the overlay's opaque band
    EXPECT_EQ(screen.At(10, 70) & 0xFFFFFF, 0u);  // beside the fullscreen video: nothing drawn
    ExpectMatchesGolden(screen, "component_video");
  }
  DestroyVideoManager();
}

}  // namespace
}  // namespace brio::testing
