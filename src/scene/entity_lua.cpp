// The script methods of Entity.
#include <algorithm>
#include <cmath>

#include "base/report.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<Entity> kEntityMethods[] = {
    {"AttachComponent", &Entity::LuaAttachComponent},
    {"Component", &Entity::LuaComponent},
    {"Components", &Entity::LuaComponents},
    {"Layer", &Entity::LuaLayer},
    {"PrepareComponents", &Entity::LuaPrepareComponents},
    {"Children", &Entity::LuaChildren},
    {"ChildEntity", &Entity::LuaChildEntity},
    {"Parent", &Entity::LuaParent},
    {"CppSetParent", &Entity::LuaCppSetParent},
    {"ChildrenCount", &Entity::LuaChildrenCount},
    {"FullPath", &Entity::LuaFullPath},
    {"FindEntityByPath", &Entity::LuaFindEntityByPath},
    {"FindRelativePathFrom", &Entity::LuaFindRelativePathFrom},
    {"IsTreeEnabled", &Entity::LuaIsTreeEnabled},
    {"SetClipping", &Entity::LuaSetClipping},
};

// A clip number argument; anything else raises "Expected <what> got NaN".
float CheckClipNumber(lua_State* L, int index, const char* what) {
  if (!lua_isnumber(L, index)) RaiseScriptError(L, "Expected %s got NaN", what);
  return float(lua_tonumber(L, index));
}

int32_t ClipInt(float value) {
  if (!std::isfinite(value)) return 0;
  return int32_t(std::fmax(std::fmin(value, 2147483520.0f), -2147483648.0f));
}

}  // namespace

const std::span<const ScriptMethod<Entity>> Entity::kScriptMethods = kEntityMethods;

int Entity::LuaAttachComponent(lua_State* L) {
  auto* component = ObjectFromArgument<BaseComponent>(L);
  Entity* current = component->owner();
  if (current && current != this) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  if (!current) AttachComponent(component);
  Disown(L);
  Bind(component, L, 2);
  return 0;
}

int Entity::LuaComponent(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(components_, name));
}

int Entity::LuaComponents(lua_State* L) { return PushLivingObjects(L, components_, OptionalPattern(L)); }

int Entity::LuaLayer(lua_State* L) { return PushObjectOrNothing(L, layer()); }

int Entity::LuaPrepareComponents(lua_State* L) {
  std::shared_ptr<LifeToken> life = life_token();
  for (size_t i = 0; IsAlive(life) && i < components_.size(); ++i) components_[i]->Prepare();
  return 0;
}

int Entity::LuaChildren(lua_State* L) { return PushLivingObjects(L, children_, nullptr); }

int Entity::LuaChildEntity(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindChild(name, false));
}

int Entity::LuaParent(lua_State* L) { return PushObjectOrNothing(L, parent()); }

int Entity::LuaCppSetParent(lua_State* L) {
  auto* new_parent = ObjectFromArgument<Entity>(L);
  if (is_layer_root) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  // The new parent owns this entity from now on, whoever owned it before.
  if (SetParent(new_parent)) AdoptObjectAt(L, 1, this);
  return 0;
}

int Entity::LuaChildrenCount(lua_State* L) {
  lua_pushinteger(L, lua_Integer(std::count_if(children_.begin(), children_.end(),
                                               [](const Entity* child) { return !child->dead; })));
  return 1;
}

int Entity::LuaFullPath(lua_State* L) {
  lua_pushstring(L, FullPath().c_str());
  return 1;
}

int Entity::LuaFindEntityByPath(lua_State* L) {
  const char* path = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindEntityByPath(path));
}

int Entity::LuaFindRelativePathFrom(lua_State* L) {
  auto* ancestor = ObjectFromArgument<Entity>(L);
  lua_pushstring(L, FindRelativePathFrom(ancestor).c_str());
  return 1;
}

int Entity::LuaIsTreeEnabled(lua_State* L) {
  lua_pushboolean(L, IsTreeEnabled());
  return 1;
}

int Entity::LuaSetClipping(lua_State* L) {
  if (!lua_toboolean(L, 2)) {
    ClearClip();
    return 0;
  }
  float clip_x = CheckClipNumber(L, 3, "X");
  float clip_y = CheckClipNumber(L, 4, "Y");
  float width = CheckClipNumber(L, 5, "Width");
  float height = CheckClipNumber(L, 6, "Height");
  float center_x = CheckClipNumber(L, 7, "clipping CX");
  float center_y = CheckClipNumber(L, 8, "clipping CY");
  auto* reference = static_cast<Entity*>(LiveObjectAt(L, 9, Entity::kScriptClass));
  if (!reference) RaiseScriptError(L, "%s", kWrongArgumentText);
  int32_t left = ClipInt(clip_x), top = ClipInt(clip_y);
  int32_t right = ClipInt(float(double(left) + ClipInt(width)));
  int32_t bottom = ClipInt(float(double(top) + ClipInt(height)));
  SetClip({left, top, right, bottom}, center_x, center_y, reference);
  return 0;
}

}  // namespace brio
