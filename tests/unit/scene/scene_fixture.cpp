// The scene test fixture and its two test components.
#include "scene_fixture.h"

#include <map>

#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/box_area_component.h"
#include "scene/circle_area_component.h"
#include "scene/collision_mask_lua.h"
#include "scene/entity.h"
#include "scene/fader_component.h"
#include "scene/fluid_box_component.h"
#include "scene/full_screen_area_component.h"
#include "scene/layer.h"
#include "scene/lua_component.h"
#include "scene/mask_area_component.h"
#include "scene/rectangle_component.h"
#include "scene/scene.h"
#include "scene/textured_quad_component.h"
#include "script/script_api.h"
#include "script/script_arguments.h"
#include "script/script_class.h"

namespace brio::testing {
namespace {

// Index 1 of the Lua stack holds the object itself, so the script's own arguments start at 2. The
// width is stored before the height is read.
int TestAreaSetSize(TestArea& self, lua_State* L) {
  self.width = CheckNumberArgument(L, 2);
  self.height = CheckNumberArgument(L, 3);
  return 0;
}

int TestAreaSetPassThrough(TestArea& self, lua_State* L) {
  self.pass_through = CheckBoolArgument(L);
  return 0;
}

constexpr auto kTestAreaMethods = std::to_array<ScriptMethod>({
    {"SetSize", Method<&TestAreaSetSize>, {"width, height", "the area's size"}},
    {"SetPassThrough", Method<&TestAreaSetPassThrough>, {"boolean", "pass-through"}},
});

// One texture record per quad number, alive for the whole test program.
const Texture* QuadTexture(int number) {
  // A std::map never moves its elements, so the pointers handed out stay valid as more numbers are
  // added. Asking for a known number fills in the same values again and returns the same record.
  static std::map<int, Texture> textures;
  Texture& texture = textures[number];
  // The number itself becomes the handle and no image is loaded, so a recorded draw can be traced
  // back to the quad that made it.
  texture.handle = TextureHandle(number);
  texture.width = texture.height = 16;
  texture.loaded = true;
  return &texture;
}

int TestQuadSetNumber(TestQuad& self, lua_State* L) {
  // A fraction is cut off, so 3.7 selects record 3.
  self.texture = QuadTexture(int(CheckNumberArgument(L, 2)));
  return 0;
}

int TestQuadPreRenderCount(TestQuad& self, lua_State* L) {
  lua_pushinteger(L, self.prerendered);
  return 1;
}

constexpr auto kTestQuadMethods = std::to_array<ScriptMethod>({
    {"SetNumber", Method<&TestQuadSetNumber>, {"number", "the quad's texture record"}},
    {"PreRenderCount", Method<&TestQuadPreRenderCount>, {"→ integer", "the pre-render passes seen"}},
});

void RegisterSceneClasses(lua_State* L) {
  // The array is built once for the whole program, while the registration below runs for every new
  // script state. A class a test creates from a script must be listed here.
  static const ScriptClassRegistration classes[] = {ClassRegistration<Scene>,
                                                    ClassRegistration<Layer>,
                                                    ClassRegistration<Entity>,
                                                    ClassRegistration<TestArea>,
                                                    ClassRegistration<TestQuad>,
                                                    ClassRegistration<BoxAreaComponent>,
                                                    ClassRegistration<FullScreenAreaComponent>,
                                                    ClassRegistration<CircleAreaComponent>,
                                                    ClassRegistration<MaskAreaComponent>,
                                                    ClassRegistration<LuaComponent>,
                                                    ClassRegistration<RectangleComponent>,
                                                    ClassRegistration<FluidBoxComponent>,
                                                    ClassRegistration<FaderComponent>,
                                                    ClassRegistration<TexturedQuadComponent>};
  RegisterScriptFunctions(L, CollisionMaskFunctions());
  RegisterScriptApi(L, ScriptApi{classes, {}, {}});
}

}  // namespace

// Scripts see it as a plain component with its own two methods: the area methods of
// CollidableComponent are not listed for it.
const ScriptClassInfo TestArea::kScriptClass{
    .name = "TestArea", .base = &BaseComponent::kScriptClass, .methods = kTestAreaMethods};

bool TestArea::IsPointInside(float px, float py) {
  float lx, ly;
  ToLocalSpace(px, py, &lx, &ly);
  // The right and bottom edges are outside: in the default 10 × 10 area the local point (0, 0) is
  // a hit and (10, 5) is not. A zero or negative size holds no point.
  return lx >= 0 && lx < width && ly >= 0 && ly < height;
}

const ScriptClassInfo TestQuad::kScriptClass{
    .name = "TestQuad", .base = &BaseComponent::kScriptClass, .methods = kTestQuadMethods};

void TestQuad::Render() {
  // A quad whose number was never set draws as number 0 and appears as "0" in DrawOrder.
  if (!texture) texture = QuadTexture(0);
  // The absolute position must be current, so tests that check where quads land update the scene
  // before they render it.
  GetRenderer().DrawImage(texture, nullptr, {.x = abs_x, .y = abs_y, .width = 10, .height = 10});
}

// The configuration is copied before anything can change it. The renderer, texture manager and
// platform are in place before the script state, whose objects use them.
SceneTest::SceneTest() : saved_config_(GetEngineConfig()) {
  auto recording = std::make_unique<RecordingBackend>();
  // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It is
  // for looking at the record and owns nothing.
  backend = recording.get();
  CreateRenderer(std::move(recording));
  GetRenderer().SetBackBufferSize(800, 600);
  GetRenderer().InitRenderer();
  GetRenderer().CreateBatchBuffers();
  GetRenderer().UpdateScreenGeometry();
  CreateTextureManager();
  EXPECT_TRUE(platform.CreateMainWindow(WindowSettings{}));
  SetPlatform(&platform);
  ResetInputState();
  state_.emplace();
  RegisterSceneClasses(L());
  // In join, select('#', ...) counts nil arguments too, so they print as "nil" instead of ending
  // the list, and the inner parentheses keep one value of the many select returns.
  RunLua(R"(
    function join(...)
      local parts = {}
      for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
      return table.concat(parts, ' ')
    end
    -- a scene with one layer whose root is attached, as games build them
    function new_layer(scene, id)
      local layer = NewCppLayer()
      layer:SetId(id)
      scene:AttachLayer(layer)
      local root = NewCppEntity()
      layer:AttachEntity(root)
      layer:SetRootEntity(root)
      return layer
    end
    function new_entity(layer, id, x, y)
      local e = NewCppEntity()
      e:SetId(id)
      e:SetXY(x or 0, y or 0)
      layer:AttachEntity(e)
      return e
    end
  )");
  // Drops the calls made during the setup, so a test finds its own calls first in the record.
  backend->ClearRecord();
}

SceneTest::~SceneTest() {
  state_.reset();  // finalisers first: scenes release their targets into the texture manager
  ResetInputState();
  // The platform is a member of this fixture and is about to be destroyed, so the global pointer
  // to it must go first.
  SetPlatform(nullptr);
  DestroyTextureManager();
  DestroyRenderer();
  // The configuration is shared by the whole process; without this a test's changes would reach
  // the next one.
  GetEngineConfig() = saved_config_;
}

void SceneTest::InputFrame() { PumpInputFrame(platform); }

// The design fits 400 / 200 = 2 times across and 400 / 100 = 4 times down, and the smaller factor
// counts. The picture is thus 400 × 200, with (400 - 200) / 2 = 100 pixels left above it. The
// geometry is updated last so that it uses the new settings.
void SceneTest::CorrectAspectRatio() {
  Renderer& renderer = GetRenderer();
  renderer.SetBackBufferSize(400, 400);
  renderer.SetDesignSize(200, 100);
  renderer.SetAspectRatioCorrection(true);
  renderer.UpdateScreenGeometry();
}

// Gives an empty string when nothing was drawn, and no separator at either end, so tests can
// compare the whole text.
std::string SceneTest::DrawOrder() const {
  std::string order;
  for (const RecordedDraw& draw : backend->draws) {
    if (!order.empty()) order += ' ';
    order += std::to_string(draw.texture);
  }
  return order;
}

}  // namespace brio::testing
