// The script methods of Layer.
#include <limits>

#include "scene/layer.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<Layer> kLayerMethods[] = {
    {"AttachEntity", &Layer::LuaAttachEntity},
    {"SetRootEntity", &Layer::LuaSetRootEntity},
    {"RootEntity", &Layer::LuaRootEntity},
    {"Entity", &Layer::LuaEntity},
    {"Entities", &Layer::LuaEntities},
    {"Prune", &Layer::LuaPrune},
    {"Sort", &Layer::LuaSort},
    {"RemoveAllEntities", &Layer::LuaRemoveAllEntities},
    {"RemoveEverything", &Layer::LuaRemoveEverything},
    {"SwitchToPrerendered", &Layer::LuaSwitchToPrerendered},
    {"SwitchToRegular", &Layer::LuaSwitchToRegular},
    {"SetPrerenderedAlpha", &Layer::LuaSetPrerenderedAlpha},
    {"LockInput", &Layer::LuaLockInput},
    {"IsInputLocked", &Layer::LuaIsInputLocked},
    {"LockUpdate", &Layer::LuaLockUpdate},
    {"IsUpdateLocked", &Layer::LuaIsUpdateLocked},
    {"SetInEditor", &Layer::LuaSetInEditor},
    {"IsInEditor", &Layer::LuaIsInEditor},
    {"SetClipping", &Layer::LuaSetClipping},
    {"IsClipping", &Layer::LuaIsClipping},
    {"SetWidth", &Layer::LuaSetWidth},
    {"SetHeight", &Layer::LuaSetHeight},
    {"Width", &Layer::LuaWidth},
    {"Height", &Layer::LuaHeight},
    {"FindEntityAtPoint", &Layer::LuaFindEntityAtPoint},
    {"ComputeAbsoluteTransformsForEntities", &Layer::LuaComputeAbsoluteTransformsForEntities},
    {"UpdateTextComponents", &Layer::LuaUpdateTextComponents},
};

}  // namespace

const std::span<const ScriptMethod<Layer>> Layer::kScriptMethods = kLayerMethods;

// An entity can join a second layer only by leaving nothing behind: one in another layer, or
// the root of one, has an owner already.
int Layer::LuaAttachEntity(lua_State* L) {
  auto* entity = ObjectFromArgument<Entity>(L);
  Layer* current = entity->layer();
  if ((current && current != this) || entity->is_layer_root) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  AttachEntity(entity);
  Disown(L);
  Bind(entity, L, 2);
  return 0;
}

int Layer::LuaSetRootEntity(lua_State* L) {
  auto* entity = ObjectFromArgument<Entity>(L);
  if (root_) RaiseScriptError(L, "Calling set_root for a layer twice is not allowed.");
  Layer* listed_in = entity->layer();
  if (entity->parent() || entity->is_layer_root || (listed_in && listed_in != this)) {
    RaiseScriptError(L, "%s", kAlreadyAttachedText);
  }
  SetRoot(entity);
  Disown(L);
  Bind(entity, L, 2);
  return 0;
}

int Layer::LuaRootEntity(lua_State* L) { return PushObjectOrNothing(L, root_); }

int Layer::LuaEntity(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(render_list(), name));
}

int Layer::LuaEntities(lua_State* L) { return PushLivingObjects(L, render_list(), OptionalPattern(L)); }

int Layer::LuaPrune(lua_State* L) { return 0; }  // pruning runs in every scene update

int Layer::LuaSort(lua_State* L) {
  SortRenderList();
  return 0;
}

int Layer::LuaRemoveAllEntities(lua_State* L) {
  RemoveAllEntities();
  return 0;
}

int Layer::LuaRemoveEverything(lua_State* L) {
  std::shared_ptr<LifeToken> life = life_token();
  RemoveAllEntities();
  if (IsAlive(life)) ReleasePrerenderTarget();
  return 0;
}

int Layer::LuaSwitchToPrerendered(lua_State* L) { return PushBool(L, SwitchToPrerendered()); }

int Layer::LuaSwitchToRegular(lua_State* L) {
  ReleasePrerenderTarget();
  return 0;
}

int Layer::LuaSetPrerenderedAlpha(lua_State* L) {
  prerender_alpha = CheckNumberArgument(L, 2);
  return 0;
}

int Layer::LuaLockInput(lua_State* L) {
  input_locked = CheckBoolArgument(L);
  return 0;
}

int Layer::LuaIsInputLocked(lua_State* L) { return PushBool(L, input_locked); }

int Layer::LuaLockUpdate(lua_State* L) {
  update_locked = CheckBoolArgument(L);
  return 0;
}

int Layer::LuaIsUpdateLocked(lua_State* L) { return PushBool(L, update_locked); }

int Layer::LuaSetInEditor(lua_State* L) {
  in_editor = CheckBoolArgument(L);
  return 0;
}

int Layer::LuaIsInEditor(lua_State* L) { return PushBool(L, in_editor); }

int Layer::LuaSetClipping(lua_State* L) {
  clipping = CheckBoolArgument(L);
  return 0;
}

int Layer::LuaIsClipping(lua_State* L) { return PushBool(L, clipping); }

int Layer::LuaSetWidth(lua_State* L) {
  width = CheckNumberArgument(L, 2);
  return 0;
}

int Layer::LuaSetHeight(lua_State* L) {
  height = CheckNumberArgument(L, 2);
  return 0;
}

int Layer::LuaWidth(lua_State* L) { return PushNumber(L, width); }
int Layer::LuaHeight(lua_State* L) { return PushNumber(L, height); }

int Layer::LuaFindEntityAtPoint(lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  OptNumberArgument(L, 4, 1);  // read for its type only: it has no effect
  float max_z = OptNumberArgument(L, 5, std::numeric_limits<float>::max());
  return PushObjectOrNothing(L, FindEntityAtPoint(px, py, max_z));
}

int Layer::LuaComputeAbsoluteTransformsForEntities(lua_State* L) {
  ComputeTransforms();
  return 0;
}

// Text components rescale their font here for the scene's current scale; until the text
// component exists there is nothing to rescale.
int Layer::LuaUpdateTextComponents(lua_State* L) { return 0; }

}  // namespace brio
