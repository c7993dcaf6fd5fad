// Scene: the ordered layers of the picture, the per-frame update pipeline that the scripts
// run with Scene:Update(dt), drawing, prerendering, and the engine's pre-render pass.
#pragma once

#include <span>
#include <vector>

#include "scene/game_class.h"
#include "scene/layer.h"

namespace brio {

struct Texture;

class Scene : public GameClass {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<Scene>> kScriptMethods;

  // The newest scene becomes the current one.
  Scene();
  ~Scene() override;
  void RegisterMethods(lua_State* L) override;

  void AttachLayer(Layer* layer);
  void Update(float dt);
  void Render();
  void PreRender();
  void Prune();
  void RemoveAllLayers();
  bool SwitchToPrerendered();
  void ReleasePrerenderTarget();
  Entity* FindEntityAtPoint(float x, float y, float max_z) const;
  void SetSoloLayer(Layer* layer) { solo_layer_ = layer; }
  Layer* solo_layer() const { return solo_layer_.get(); }
  Entity* object_under_cursor() const { return object_under_cursor_.get(); }
  const std::vector<Layer*>& layers() const { return layers_; }

  float prerender_alpha = 1;
  bool ignore_next_click = false;
  bool input_locked = false;
  bool update_locked = false;

  int LuaAttachLayer(lua_State* L);
  int LuaLayer(lua_State* L);
  int LuaLayers(lua_State* L);
  int LuaObjectUnderCursor(lua_State* L);
  int LuaUpdate(lua_State* L);
  int LuaRender(lua_State* L);
  int LuaPrune(lua_State* L);
  int LuaSort(lua_State* L);
  int LuaRemoveAllLayers(lua_State* L);
  int LuaRemoveEverything(lua_State* L);
  int LuaSwitchToPrerendered(lua_State* L);
  int LuaSwitchToRegular(lua_State* L);
  int LuaSetPrerenderedAlpha(lua_State* L);
  int LuaLockInput(lua_State* L);
  int LuaIsInputLocked(lua_State* L);
  int LuaLockUpdate(lua_State* L);
  int LuaIsUpdateLocked(lua_State* L);
  int LuaSetSoloUpdate(lua_State* L);
  int LuaClearSoloUpdate(lua_State* L);
  int LuaIgnoreNextClickMessage(lua_State* L);
  int LuaClearIgnoreNextClickMessage(lua_State* L);
  int LuaFindEntityAtPoint(lua_State* L);

 private:
  bool IsEligible(const Layer* layer) const;
  void DispatchInputEvents();
  void DispatchHover();
  void CallEntityButtonCallbacks();
  void UpdateLayers(float dt);
  void ComputeLayerTransforms();
  void RenderLayers();
  void DeleteDeadLayers();

  std::vector<Layer*> layers_;  // owned
  WeakRef<Entity> object_under_cursor_;
  WeakRef<Layer> solo_layer_;
  Texture* prerender_target_ = nullptr;
  bool updating_ = false;
};

// The scene the engine's pre-render pass runs over: the newest one alive, if any.
Scene* GetCurrentScene();
// The engine-driven pass before each frame is cleared: PreRender of the current scene.
void RunScenePreRenderPass();

}  // namespace brio
