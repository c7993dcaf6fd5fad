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
  std::shared_ptr<LifeToken> life = self.life_token();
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
        {"AttachEntity", Method<&LayerAttachEntity>},
        {"SetRootEntity", Method<&LayerSetRootEntity>},
        {"RootEntity", Method<&LayerRootEntity>},
        {"Entity", Method<&LayerEntity>},
        {"Entities", Method<&LayerEntities>},
        {"Prune", Method<&LayerPrune>},
        {"Sort", Method<&LayerSort>},
        {"RemoveAllEntities", Method<&LayerRemoveAllEntities>},
        {"RemoveEverything", Method<&LayerRemoveEverything>},
        {"SetInEditor", FieldSetter<&Layer::in_editor>},
        {"IsInEditor", FieldGetter<&Layer::in_editor>},
        {"SetClipping", FieldSetter<&Layer::clipping>},
        {"IsClipping", FieldGetter<&Layer::clipping>},
        {"SetWidth", FieldSetter<&Layer::width>},
        {"SetHeight", FieldSetter<&Layer::height>},
        {"Width", FieldGetter<&Layer::width>},
        {"Height", FieldGetter<&Layer::height>},
        {"FindEntityAtPoint", Method<&LayerFindEntityAtPoint>},
        {"ComputeAbsoluteTransformsForEntities", Method<&LayerComputeAbsoluteTransformsForEntities>},
        {"UpdateTextComponents", Method<&LayerUpdateTextComponents>},
    }),
    PrerenderAndLockMethods<Layer>());

}  // namespace

const ScriptClassInfo Layer::kScriptClass{.name = "Layer",
                                          .base = &GameClass::kScriptClass,
                                          .methods = kLayerMethods,
                                          .read_layout = LayoutHook<&ReadLayerLayout>,
                                          .find_callbacks = LayoutHook<&FindLayerCallbacks>};

}  // namespace brio
