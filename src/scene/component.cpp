// BaseComponent: owner, relative placement, serialisation and kill, shared by every component
// of an entity.
#include "scene/component.h"

#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/scene_lua_helpers.h"
#include "script/script_fields.h"

namespace brio {
namespace {

const ScriptMethod<BaseComponent> kBaseComponentMethods[] = {
    {"Layer", &BaseComponent::LuaLayer},
    {"Entity", &BaseComponent::LuaEntity},
    {"Prepare", &BaseComponent::LuaPrepare},
};

}  // namespace

const ScriptClassInfo BaseComponent::kScriptClass{"BaseComponent", &GameClass::kScriptClass};
const std::span<const ScriptMethod<BaseComponent>> BaseComponent::kScriptMethods = kBaseComponentMethods;

BaseComponent::BaseComponent() { id = "component"; }

Entity* BaseComponent::owner() const { return owner_.get(); }

void BaseComponent::RegisterMethods(lua_State* L) {
  GameClass::RegisterMethods(L);
  RegisterMethodLevel<BaseComponent>(L);
}

void BaseComponent::Deserialize(lua_State* L) {
  GameClass::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  lua_getfield(L, -1, "excludeFromArea");
  if (lua_isboolean(L, -1)) exclude_from_area = lua_toboolean(L, -1);
  lua_pop(L, 1);
  if (const char* name = GetStringField(L, "relativeTo")) relative_to = name;
}

void BaseComponent::Serialize(lua_State* L) {
  GameClass::Serialize(L);
  if (!lua_istable(L, -1)) return;
  lua_pushboolean(L, exclude_from_area);
  lua_setfield(L, -2, "excludeFromArea");
  lua_pushstring(L, relative_to.c_str());
  lua_setfield(L, -2, "relativeTo");
}

void BaseComponent::Kill() {
  std::shared_ptr<LifeToken> life = life_token();
  if (on_kill.has_method) {
    CallLuaFunction(this, "on_kill");
    if (!IsAlive(life)) return;
  }
  Layer* layer = owner() ? owner()->layer() : nullptr;
  if (on_kill.has_layer_function && layer) {
    CallHandlerFunction(layer, on_kill.layer_function, this);
    if (!IsAlive(life)) return;
  }
  dead = true;
}

void BaseComponent::Prepare() {
  if (relative_to.empty() || !owner()) return;
  for (BaseComponent* sibling : owner()->components()) {
    if (sibling != this && !sibling->dead && sibling->id == relative_to) {
      transform_parent = sibling;
      return;
    }
  }
}

void BaseComponent::SetOwner(Entity* entity) {
  owner_ = entity;
  transform_parent = entity;
}

int BaseComponent::LuaLayer(lua_State* L) {
  return PushObjectOrNothing(L, owner() ? owner()->layer() : nullptr);
}

int BaseComponent::LuaEntity(lua_State* L) { return PushObjectOrNothing(L, owner()); }

int BaseComponent::LuaPrepare(lua_State* L) {
  Prepare();
  return 0;
}

}  // namespace brio
