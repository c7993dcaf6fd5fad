// Layer: one plane of the scene; an entity tree under its root, the z-sorted render list of its
// entities, mouse dispatch from the top down, locks, editor mode, clipping and prerendering.
#pragma once

#include <vector>

#include "scene/entity.h"
#include "scene/game_class.h"
#include "scene/scene_input.h"

namespace brio {

class Scene;
struct Texture;

class Layer : public GameClass {
 public:
  static const ScriptClassInfo kScriptClass;

  Layer();
  ~Layer() override;
  void Kill() override;

  void AttachEntity(Entity* entity);
  void RemoveFromRenderList(Entity* entity);
  void RemoveAllEntities();
  Entity* root() const { return root_; }
  const std::vector<Entity*>& render_list() const { return render_list_; }
  Scene* scene() const;
  void SetScene(Scene* scene);

  void Render();
  // Scripts' OnUpdate and scheduled calls, then the entity tree and its pruning.
  void UpdateLogic(float dt);
  void ComputeTransforms();
  void SortRenderList();
  // Lets every text component of the render list (last to first) follow the layer's zoom.
  void UpdateTextComponents();
  void PreRenderEntities();
  // Mouse dispatch; `go_on` is cleared by the first hit that is not pass-through.
  void HandleClick(const SceneMouseEvent& event, bool* go_on);
  void HandleMouseMove(float x, float y, bool* go_on, WeakRef<Entity>* under_cursor);
  Entity* FindEntityAtPoint(float x, float y, float max_z) const;

  bool SwitchToPrerendered();
  void ReleasePrerenderTarget();

  bool has_on_update = false, has_on_render = false;
  float prerender_alpha = 1;
  bool input_locked = false;
  bool update_locked = false;
  bool in_editor = false;
  bool scissor_active = false;
  bool clipping = false;
  float width = 100, height = 100;

  void SetRoot(Entity* entity) { root_ = entity; }

 private:
  void RenderEntities();
  // The hit area of a render-list entry that may take mouse input, or null.
  CollidableComponent* ActiveHitArea(const Entity* entity) const;

  Entity* root_ = nullptr;  // owned
  std::vector<Entity*> render_list_;
  WeakRef<Scene> scene_;
  Texture* prerender_target_ = nullptr;
};

// Whether a render-list entry is drawn and tested: living, enabled, and under an enabled tree.
bool IsEntityActive(const Entity* entity);

}  // namespace brio
