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
  // Every attached entity, in drawing order.
  const std::vector<Entity*>& render_list();
  Scene* scene() const;
  void SetScene(Scene* scene);

  void Render();
  // Scripts' OnUpdate and scheduled calls, then the entity tree and its pruning.
  void UpdateLogic(float dt);
  void ComputeTransforms();
  void SortRenderList();
  // An entity of the tree died or the tree took in entities that may have: the next update prunes.
  void RequestPrune() { prune_requested_ = true; }
  // An entity of the render list has a hit area: mouse dispatch walks the list from now on.
  void NoteHitArea() { has_hit_areas_ = true; }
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

  // Names the entity "<root>" and makes it the root (of a layer that has none).
  void SetRoot(Entity* entity);

 private:
  // Closes the holes that entities leaving the render list left, numbering the entities anew.
  void CompactRenderList();
  void RenderEntities();
  // The hit area of a render-list entry that may take mouse input, or null.
  CollidableComponent* ActiveHitArea(const Entity* entity) const;

  Entity* root_ = nullptr;  // owned
  // An entity leaving the list leaves a null hole at its slot (Entity::render_slot_), so that
  // deleting many entities costs each one step; walks skip holes, CompactRenderList closes them.
  std::vector<Entity*> render_list_;
  size_t render_holes_ = 0;
  // Entities attached while the layer had no root (the root itself aside): until there are none,
  // the transform pass also looks for render-list entities outside the root's tree.
  size_t loose_entities_ = 0;
  // Passes that most frames need not run: pruning when nothing died, the sort when no entity
  // joined and no depth changed, mouse dispatch over entities none of which ever had a hit area.
  bool prune_requested_ = true;
  bool order_may_change_ = true;
  bool has_hit_areas_ = false;
  WeakRef<Scene> scene_;
  Texture* prerender_target_ = nullptr;
};

// Whether a render-list entry is drawn and tested: living, enabled, and under an enabled tree.
bool IsEntityActive(const Entity* entity);

}  // namespace brio
