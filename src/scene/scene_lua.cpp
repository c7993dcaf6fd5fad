// The script methods of Scene.
#include <limits>

#include "render/texture_manager.h"
#include "scene/prerender_lock_methods.h"
#include "scene/scene.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

// Binds Scene to Lua: each function checks its arguments, calls one or a few Scene methods and
// returns the number of values it pushed, where zero means the script gets nothing. Argument 1 is
// the scene itself, so a script's own arguments start at index 2. Rules that Scene leaves to its
// callers, namely one owner for each layer and no nested update, are enforced here by raising
// script errors. The table near the end pairs the functions with their script names and help
// texts.
int SceneAttachLayer(Scene& self, lua_State* L) {
  auto* layer = ObjectFromArgument<Layer>(L);
  Scene* current = layer->scene();
  // Raised before anything has changed, so a refused layer stays with its scene. Attaching a layer
  // again to its own scene is allowed.
  if (current && current != &self) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  self.AttachLayer(layer);
  Adopt(layer, L, 2);
  return 0;
}

int SceneLayer(Scene& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(self.layers(), name));
}

// An argument that is not a string gives a null pattern instead of an error.
int SceneLayers(Scene& self, lua_State* L) { return PushLivingObjects(L, self.layers(), OptionalPattern(L)); }

int SceneObjectUnderCursor(Scene& self, lua_State* L) {
  // The scene holds this entity weakly, so one deleted since the last update comes back as
  // nothing.
  return PushObjectOrNothing(L, self.object_under_cursor());
}

int SceneUpdate(Scene& self, lua_State* L) {
  float dt = CheckNumberArgument(L, 2);
  // A nested update would walk the layers again and could delete dead ones while the outer walk is
  // still inside them; it would also reset the updating flag too early.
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
  // Update sorts what is inside each layer but not the layers themselves, so a changed z-index
  // needs this call. With z-indices 0, 0 and -1 the third layer moves to the bottom and the other
  // two keep their order.
  self.SortLayers();
  return 0;
}

int SceneRemoveAllLayers(Scene& self, lua_State*) {
  // Leaves a prerendered picture in place, and Render goes on drawing it even though the layers
  // are gone.
  self.RemoveAllLayers();
  return 0;
}

int SceneRemoveEverything(Scene& self, lua_State*) {
  self.RemoveAllLayers();
  self.ReleasePrerenderTarget();
  // Has to follow both removals, since textures still held by a layer or by the prerendered
  // picture would count as in use.
  if (HasTextureManager()) GetTextureManager().GarbageCollect();
  return 0;
}

int SceneSetSoloUpdate(Scene& self, lua_State* L) {
  // The scene stores a weak reference, so solo mode does not keep the layer alive and ends by
  // itself once the layer is deleted.
  self.SetSoloLayer(ObjectFromArgument<Layer>(L));
  return 0;
}

int SceneClearSoloUpdate(Scene& self, lua_State*) {
  self.ClearSoloLayer();
  return 0;
}

int SceneIgnoreNextClickMessage(Scene& self, lua_State*) {
  // Stays set across frames until an update sees the left or right button released, or until a
  // script clears it.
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
  // Without a limit the largest float is used, which leaves practically every z below it.
  float max_z = OptNumberArgument(L, 5, std::numeric_limits<float>::max());
  return PushObjectOrNothing(L, self.FindEntityAtPoint(px, py, max_z));
}

// The help texts describe behaviour implemented in Scene, such as the order of the update steps,
// so they have to change together with it. The prerender and lock methods come from a shared
// template and are joined to the same table.
constexpr auto kSceneMethods = JoinMethods(
    std::to_array<ScriptMethod>({
        {"AttachLayer",
         Method<&SceneAttachLayer>,
         {"layer",
          "adds the layer on top and takes it over; a layer of another scene raises \"This object is already "
          "attached elsewhere: an object can have one owner only\""}},
        {"Layer", Method<&SceneLayer>, {"id → layer", "the first living layer with that id, or nothing"}},
        {"Layers",
         Method<&SceneLayers>,
         {"[pattern] → table",
          "an array of the living layers, bottom first; a pattern `\"prefix*\"` keeps those whose ids start "
          "with the prefix (a pattern without `*` keeps all)"}},
        {"ObjectUnderCursor",
         Method<&SceneObjectUnderCursor>,
         {"→ entity", "the entity under the mouse as of the last update, or nothing"}},
        {"Update",
         Method<&SceneUpdate>,
         {"dt",
          "one step of dt seconds: animations, mouse events (top layer first), timers, scheduled calls, "
          "`OnUpdate` callbacks, transforms, sorting, then deletes what was killed. Calling it from inside "
          "its own update raises \"Scene:Update can't run inside the scene's own update\""}},
        {"Render",
         Method<&SceneRender>,
         {"—", "draws the enabled layers, bottom first (or the prerendered picture)"}},
        {"Prune", Method<&ScenePrune>, {"—", "deletes the dead layers now"}},
        {"Sort",
         Method<&SceneSort>,
         {"—", "orders the layers by their z-index, keeping the order of equal ones"}},
        {"RemoveAllLayers", Method<&SceneRemoveAllLayers>, {"—", "deletes every layer"}},
        {"RemoveEverything",
         Method<&SceneRemoveEverything>,
         {"—", "deletes every layer, drops the prerendered picture and frees the textures nothing uses"}},
        {"SetSoloUpdate",
         Method<&SceneSetSoloUpdate>,
         {"layer", "only this layer updates and takes input (the others are still drawn)"}},
        {"ClearSoloUpdate", Method<&SceneClearSoloUpdate>, {"—", "every layer updates again"}},
        {"IgnoreNextClickMessage",
         Method<&SceneIgnoreNextClickMessage>,
         {"—", "the button handlers stay silent until a button is released (wheel handlers still run)"}},
        {"ClearIgnoreNextClickMessage",
         Method<&SceneClearIgnoreNextClickMessage>,
         {"—", "ends that at once"}},
        {"FindEntityAtPoint",
         Method<&SceneFindEntityAtPoint>,
         {"x, y, [ignored], [maxZ] → entity",
          "the topmost entity of the enabled layers whose hit area holds the point and lies below maxZ, or "
          "nothing"}},
    }),
    PrerenderAndLockMethods<Scene>());

}  // namespace

// Names no layout hooks, so this class adds no layout keys of its own.
const ScriptClassInfo Scene::kScriptClass{
    .name = "Scene",
    .base = &GameClass::kScriptClass,
    .about =
        "The top of the scene graph: its layers, bottom first. The engine never updates or draws it by "
        "itself: the game's `update(dt)` calls `Update(dt)` and its `render()` calls `Render()`.",
    .methods = kSceneMethods};

}  // namespace brio
