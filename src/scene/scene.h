// Scene: the ordered layers of the picture, the per-frame update pipeline that the scripts
// run with Scene:Update(dt), drawing, prerendering, and the engine's pre-render pass.
#pragma once

#include <vector>

#include "scene/game_class.h"
#include "scene/layer.h"

namespace brio {

struct Texture;

class Scene : public GameClass {
 public:
  static const ScriptClassInfo kScriptClass;

  // The newest scene becomes the current one.
  Scene();
  ~Scene() override;

  void AttachLayer(Layer* layer);
  void Update(float dt);
  void Render();
  void PreRender();
  void Prune();
  void RemoveAllLayers();
  // Stable, by the layers' local zIndex.
  void SortLayers();
  bool SwitchToPrerendered();
  void ReleasePrerenderTarget();
  Entity* FindEntityAtPoint(float x, float y, float max_z) const;
  void SetSoloLayer(Layer* layer) { solo_layer_ = layer; }
  void ClearSoloLayer() { solo_layer_ = WeakRef<Layer>(); }
  // True while Update runs (scripts it calls must not start another).
  bool updating() const { return updating_; }
  Layer* solo_layer() const { return solo_layer_.get(); }
  Entity* object_under_cursor() const { return object_under_cursor_.get(); }
  const std::vector<Layer*>& layers() const { return layers_; }

  float prerender_alpha = 1;
  bool ignore_next_click = false;
  bool input_locked = false;
  bool update_locked = false;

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
