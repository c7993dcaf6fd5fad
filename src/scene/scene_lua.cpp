// The script methods of Scene.
#include <algorithm>
#include <limits>

#include "render/texture_manager.h"
#include "scene/scene.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<Scene> kSceneMethods[] = {
    {"AttachLayer", &Scene::LuaAttachLayer},
    {"Layer", &Scene::LuaLayer},
    {"Layers", &Scene::LuaLayers},
    {"ObjectUnderCursor", &Scene::LuaObjectUnderCursor},
    {"Update", &Scene::LuaUpdate},
    {"Render", &Scene::LuaRender},
    {"Prune", &Scene::LuaPrune},
    {"Sort", &Scene::LuaSort},
    {"RemoveAllLayers", &Scene::LuaRemoveAllLayers},
    {"RemoveEverything", &Scene::LuaRemoveEverything},
    {"SwitchToPrerendered", &Scene::LuaSwitchToPrerendered},
    {"SwitchToRegular", &Scene::LuaSwitchToRegular},
    {"SetPrerenderedAlpha", &Scene::LuaSetPrerenderedAlpha},
    {"LockInput", &Scene::LuaLockInput},
    {"IsInputLocked", &Scene::LuaIsInputLocked},
    {"LockUpdate", &Scene::LuaLockUpdate},
    {"IsUpdateLocked", &Scene::LuaIsUpdateLocked},
    {"SetSoloUpdate", &Scene::LuaSetSoloUpdate},
    {"ClearSoloUpdate", &Scene::LuaClearSoloUpdate},
    {"IgnoreNextClickMessage", &Scene::LuaIgnoreNextClickMessage},
    {"ClearIgnoreNextClickMessage", &Scene::LuaClearIgnoreNextClickMessage},
    {"FindEntityAtPoint", &Scene::LuaFindEntityAtPoint},
};

}  // namespace

const std::span<const ScriptMethod<Scene>> Scene::kScriptMethods = kSceneMethods;

int Scene::LuaAttachLayer(lua_State* L) {
  auto* layer = ObjectFromArgument<Layer>(L);
  Scene* current = layer->scene();
  if (current && current != this) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  AttachLayer(layer);
  Disown(L);
  Bind(layer, L, 2);
  return 0;
}

int Scene::LuaLayer(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(layers_, name));
}

int Scene::LuaLayers(lua_State* L) { return PushLivingObjects(L, layers_, OptionalPattern(L)); }

int Scene::LuaObjectUnderCursor(lua_State* L) { return PushObjectOrNothing(L, object_under_cursor()); }

int Scene::LuaUpdate(lua_State* L) {
  float dt = CheckNumberArgument(L, 2);
  if (updating_) RaiseScriptError(L, "Scene:Update can't run inside the scene's own update");
  Update(dt);
  return 0;
}

int Scene::LuaRender(lua_State* L) {
  Render();
  return 0;
}

int Scene::LuaPrune(lua_State* L) {
  Prune();
  return 0;
}

int Scene::LuaSort(lua_State* L) {
  std::stable_sort(layers_.begin(), layers_.end(),
                   [](const Layer* a, const Layer* b) { return a->z_index < b->z_index; });
  return 0;
}

int Scene::LuaRemoveAllLayers(lua_State* L) {
  RemoveAllLayers();
  return 0;
}

int Scene::LuaRemoveEverything(lua_State* L) {
  RemoveAllLayers();
  ReleasePrerenderTarget();
  if (HasTextureManager()) GetTextureManager().GarbageCollect();
  return 0;
}

int Scene::LuaSwitchToPrerendered(lua_State* L) { return PushBool(L, SwitchToPrerendered()); }

int Scene::LuaSwitchToRegular(lua_State* L) {
  ReleasePrerenderTarget();
  return 0;
}

int Scene::LuaSetPrerenderedAlpha(lua_State* L) {
  prerender_alpha = CheckNumberArgument(L, 2);
  return 0;
}

int Scene::LuaLockInput(lua_State* L) {
  input_locked = CheckBoolArgument(L);
  return 0;
}

int Scene::LuaIsInputLocked(lua_State* L) { return PushBool(L, input_locked); }

int Scene::LuaLockUpdate(lua_State* L) {
  update_locked = CheckBoolArgument(L);
  return 0;
}

int Scene::LuaIsUpdateLocked(lua_State* L) { return PushBool(L, update_locked); }

int Scene::LuaSetSoloUpdate(lua_State* L) {
  SetSoloLayer(ObjectFromArgument<Layer>(L));
  return 0;
}

int Scene::LuaClearSoloUpdate(lua_State* L) {
  solo_layer_ = WeakRef<Layer>();
  return 0;
}

int Scene::LuaIgnoreNextClickMessage(lua_State* L) {
  ignore_next_click = true;
  return 0;
}

int Scene::LuaClearIgnoreNextClickMessage(lua_State* L) {
  ignore_next_click = false;
  return 0;
}

int Scene::LuaFindEntityAtPoint(lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  OptNumberArgument(L, 4, 1);  // read for its type only: it has no effect
  float max_z = OptNumberArgument(L, 5, std::numeric_limits<float>::max());
  return PushObjectOrNothing(L, FindEntityAtPoint(px, py, max_z));
}

}  // namespace brio
