// The script methods of Layer and its layout keys.
#include <limits>

#include "scene/layer.h"
#include "scene/layout_fields.h"
#include "scene/prerender_lock_methods.h"
#include "scene/scene.h"

namespace brio {
namespace {

// "soloUpdate" only means something once the layer belongs to a scene.
void ReadLayerLayout(Layer& self, lua_State* L) {
  bool solo = false;
  ReadLayoutBool(L, "soloUpdate", &solo);
  if (solo && self.scene()) self.scene()->SetSoloLayer(&self);
}

void FindLayerCallbacks(Layer& self, lua_State*) {
  self.has_on_update = HasLuaFunction(&self, "OnUpdate");
  self.has_on_render = HasLuaFunction(&self, "OnRender");
}

// An entity can join a second layer only by leaving nothing behind: one in another layer, or
// the root of another layer, has an owner already. This layer's own root may be attached (it
// then joins the render list, and moving it under itself is the cycle warning).
int LayerAttachEntity(Layer& self, lua_State* L) {
  auto* entity = ObjectFromArgument<Entity>(L);
  Layer* current = entity->layer();
  bool root_elsewhere = entity->is_layer_root && self.root() != entity;
  if ((current && current != &self) || root_elsewhere) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  self.AttachEntity(entity);
  Adopt(entity, L, 2);
  return 0;
}

int LayerSetRootEntity(Layer& self, lua_State* L) {
  auto* entity = ObjectFromArgument<Entity>(L);
  if (self.root()) RaiseScriptError(L, "Calling set_root for a layer twice is not allowed.");
  Layer* listed_in = entity->layer();
  if (entity->parent() || entity->is_layer_root || (listed_in && listed_in != &self)) {
    RaiseScriptError(L, "%s", kAlreadyAttachedText);
  }
  self.SetRoot(entity);
  Adopt(entity, L, 2);
  return 0;
}

int LayerRootEntity(Layer& self, lua_State* L) { return PushObjectOrNothing(L, self.root()); }

int LayerEntity(Layer& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(self.render_list(), name));
}

int LayerEntities(Layer& self, lua_State* L) {
  return PushLivingObjects(L, self.render_list(), OptionalPattern(L));
}

int LayerPrune(Layer&, lua_State*) { return 0; }  // pruning runs in every scene update

int LayerSort(Layer& self, lua_State*) {
  self.SortRenderList();
  return 0;
}

int LayerRemoveAllEntities(Layer& self, lua_State*) {
  self.RemoveAllEntities();
  return 0;
}

int LayerRemoveEverything(Layer& self, lua_State*) {
  LifeRef life = self.life_token();
  self.RemoveAllEntities();
  if (IsAlive(life)) self.ReleasePrerenderTarget();
  return 0;
}

int LayerFindEntityAtPoint(Layer& self, lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  OptNumberArgument(L, 4, 1);  // read for its type only: it has no effect
  float max_z = OptNumberArgument(L, 5, std::numeric_limits<float>::max());
  return PushObjectOrNothing(L, self.FindEntityAtPoint(px, py, max_z));
}

int LayerComputeAbsoluteTransformsForEntities(Layer& self, lua_State*) {
  self.ComputeTransforms();
  return 0;
}

int LayerUpdateTextComponents(Layer& self, lua_State*) {
  self.UpdateTextComponents();
  return 0;
}

constexpr auto kLayerMethods = JoinMethods(
    std::to_array<ScriptMethod>({
        {"AttachEntity",
         Method<&LayerAttachEntity>,
         {"entity",
          "adds the entity to the layer's drawing list and, when the layer has a root, makes it the root's "
          "child; the layer takes it over. An entity of another layer raises \"This object is already "
          "attached elsewhere: an object can have one owner only\""}},
        {"SetRootEntity",
         Method<&LayerSetRootEntity>,
         {"entity",
          "makes the entity the layer's root (its id becomes `\"<root>\"`); a second root raises \"Calling "
          "set_root for a layer twice is not allowed.\""}},
        {"RootEntity", Method<&LayerRootEntity>, {"→ entity", "the root, or nothing"}},
        {"Entity",
         Method<&LayerEntity>,
         {"id → entity", "the first living entity of the drawing list with that id, or nothing"}},
        {"Entities",
         Method<&LayerEntities>,
         {"[pattern] → table",
          "an array of the living entities in drawing order; a pattern `\"prefix*\"` keeps those whose ids "
          "start with the prefix"}},
        {"Prune",
         Method<&LayerPrune>,
         {"—", "does nothing: dead entities are deleted in every scene update"}},
        {"Sort",
         Method<&LayerSort>,
         {"—", "orders the drawing list by absolute z-index, keeping the order of equal ones"}},
        {"RemoveAllEntities", Method<&LayerRemoveAllEntities>, {"—", "deletes the root and its whole tree"}},
        {"RemoveEverything",
         Method<&LayerRemoveEverything>,
         {"—", "the same, and drops the prerendered picture"}},
        {"SetInEditor",
         FieldSetter<&Layer::in_editor>,
         {"boolean",
          "editor mode: no clicks, hover, timers, animations, scheduled calls or `OnUpdate`; of the "
          "components only particles and animated grids go on"}},
        {"IsInEditor", FieldGetter<&Layer::in_editor>, {"→ boolean", "in editor mode"}},
        {"SetClipping",
         FieldSetter<&Layer::clipping>,
         {"boolean", "draws only inside the layer's width and height from its position"}},
        {"IsClipping", FieldGetter<&Layer::clipping>, {"→ boolean", "clipping"}},
        {"SetWidth", FieldSetter<&Layer::width>, {"number", "the clipping width (100 at first)"}},
        {"SetHeight", FieldSetter<&Layer::height>, {"number", "the clipping height (100 at first)"}},
        {"Width", FieldGetter<&Layer::width>, {"→ number", "the clipping width"}},
        {"Height", FieldGetter<&Layer::height>, {"→ number", "the clipping height"}},
        {"FindEntityAtPoint",
         Method<&LayerFindEntityAtPoint>,
         {"x, y, [ignored], [maxZ] → entity",
          "the topmost entity whose hit area holds the point and lies below maxZ, or nothing"}},
        {"ComputeAbsoluteTransformsForEntities",
         Method<&LayerComputeAbsoluteTransformsForEntities>,
         {"—", "recomputes the absolute transforms of the layer and its entities now"}},
        {"UpdateTextComponents",
         Method<&LayerUpdateTextComponents>,
         {"—", "measures the text components (id `\"text\"`) of its entities again"}},
    }),
    PrerenderAndLockMethods<Layer>());

}  // namespace

const ScriptClassInfo Layer::kScriptClass{
    .name = "Layer",
    .base = &GameClass::kScriptClass,
    .about =
        "A layer of the scene: its entities in drawing order under an optional root entity, with mouse "
        "events dispatched from the front entity back. Its table may define `OnUpdate(self, dt)` and "
        "`OnRender(self)` (found by `CppDeserializeEnd`), and `on_destroy(self)` is called when it is "
        "deleted.",
    .methods = kLayerMethods,
    .read_layout = LayoutHook<&ReadLayerLayout>,
    .find_callbacks = LayoutHook<&FindLayerCallbacks>,
    .layout_keys = "`soloUpdate` (true: the scene's solo layer; only for a layer already in a scene)."};

}  // namespace brio
