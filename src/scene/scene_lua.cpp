// The script methods of Scene.
#include <limits>

#include "render/texture_manager.h"
#include "scene/prerender_lock_methods.h"
#include "scene/scene.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

int SceneAttachLayer(Scene& self, lua_State* L) {
  auto* layer = ObjectFromArgument<Layer>(L);
  Scene* current = layer->scene();
  if (current && current != &self) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  self.AttachLayer(layer);
  Adopt(layer, L, 2);
  return 0;
}

int SceneLayer(Scene& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(self.layers(), name));
}

int SceneLayers(Scene& self, lua_State* L) { return PushLivingObjects(L, self.layers(), OptionalPattern(L)); }

int SceneObjectUnderCursor(Scene& self, lua_State* L) {
  return PushObjectOrNothing(L, self.object_under_cursor());
}

int SceneUpdate(Scene& self, lua_State* L) {
  float dt = CheckNumberArgument(L, 2);
  if (self.updating()) RaiseScriptError(L, "Scene:Update can't run inside the scene's own update");
  self.Update(dt);
  return 0;
}

int SceneRender(Scene& self, lua_State*) {
  self.Render();
  return 0;
}

int ScenePrune(Scene& self, lua_State*) {
  self.Prune();
  return 0;
}

int SceneSort(Scene& self, lua_State*) {
  self.SortLayers();
  return 0;
}

int SceneRemoveAllLayers(Scene& self, lua_State*) {
  self.RemoveAllLayers();
  return 0;
}

int SceneRemoveEverything(Scene& self, lua_State*) {
  self.RemoveAllLayers();
  self.ReleasePrerenderTarget();
  if (HasTextureManager()) GetTextureManager().GarbageCollect();
  return 0;
}

int SceneSetSoloUpdate(Scene& self, lua_State* L) {
  self.SetSoloLayer(ObjectFromArgument<Layer>(L));
  return 0;
}

int SceneClearSoloUpdate(Scene& self, lua_State*) {
  self.ClearSoloLayer();
  return 0;
}

int SceneIgnoreNextClickMessage(Scene& self, lua_State*) {
  self.ignore_next_click = true;
  return 0;
}

int SceneClearIgnoreNextClickMessage(Scene& self, lua_State*) {
  self.ignore_next_click = false;
  return 0;
}

int SceneFindEntityAtPoint(Scene& self, lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  OptNumberArgument(L, 4, 1);  // read for its type only: it has no effect
  float max_z = OptNumberArgument(L, 5, std::numeric_limits<float>::max());
  return PushObjectOrNothing(L, self.FindEntityAtPoint(px, py, max_z));
}

constexpr auto kSceneMethods =
    JoinMethods(std::to_array<ScriptMethod>({
                    {"AttachLayer", Method<&SceneAttachLayer>},
                    {"Layer", Method<&SceneLayer>},
                    {"Layers", Method<&SceneLayers>},
                    {"ObjectUnderCursor", Method<&SceneObjectUnderCursor>},
                    {"Update", Method<&SceneUpdate>},
                    {"Render", Method<&SceneRender>},
                    {"Prune", Method<&ScenePrune>},
                    {"Sort", Method<&SceneSort>},
                    {"RemoveAllLayers", Method<&SceneRemoveAllLayers>},
                    {"RemoveEverything", Method<&SceneRemoveEverything>},
                    {"SetSoloUpdate", Method<&SceneSetSoloUpdate>},
                    {"ClearSoloUpdate", Method<&SceneClearSoloUpdate>},
                    {"IgnoreNextClickMessage", Method<&SceneIgnoreNextClickMessage>},
                    {"ClearIgnoreNextClickMessage", Method<&SceneClearIgnoreNextClickMessage>},
                    {"FindEntityAtPoint", Method<&SceneFindEntityAtPoint>},
                }),
                PrerenderAndLockMethods<Scene>());

}  // namespace

const ScriptClassInfo Scene::kScriptClass{
    .name = "Scene", .base = &GameClass::kScriptClass, .methods = kSceneMethods};

}  // namespace brio
