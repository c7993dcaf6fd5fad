// Entity: the node of the scene tree, with its children, components, hit area, scissor clip,
// mouse handler bindings, and the per-frame update and drawing of one entity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/collidable_component.h"
#include "scene/game_class.h"

namespace brio {

class Layer;

// The mouse handlers an entity's data may bind to layer functions, in the order of their names.
// clang-format off
inline constexpr std::array<const char*, 11> kMouseHandlerNames = {
    "OnMouseOver", "OnMouseIn", "OnMouseOut", "OnLeftClick", "OnRightClick", "OnLeftDown",
    "OnLeftUp",    "OnRightDown", "OnRightUp", "OnWheelUp",   "OnWheelDown"};
// clang-format on
inline constexpr int kOnLeftDownHandler = 5;
inline constexpr int kOnRightDownHandler = 7;

struct ClipRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class Entity : public GameClass {
 public:
  static const ScriptClassInfo kScriptClass;

  Entity() = default;
  // Leaves the layer's render list and deletes the children, then the components.
  ~Entity() override;
  void Kill() override;

  // Tree operations.
  // False (after the warning) when `new_parent` is this entity or one of its descendants.
  bool SetParent(Entity* new_parent);
  void AttachComponent(BaseComponent* component);
  void RemoveChild(Entity* child);
  Entity* parent() const { return parent_.get(); }
  const std::vector<Entity*>& children() const { return children_; }
  const std::vector<BaseComponent*>& components() const { return components_; }
  Layer* layer() const;
  void SetLayer(Layer* layer);
  // Leaves the layer it belongs to without touching the layer's list (the layer is going).
  void ForgetLayer();
  CollidableComponent* hit_area() const { return hit_area_.get(); }
  void SetHitArea(CollidableComponent* area) { hit_area_ = area; }
  bool IsTreeEnabled() const;
  // Whether `entity` is this one or lies in its subtree.
  bool IsInSubtree(const Entity* entity) const;
  // The first child with that id (dead ones too when asked), or null.
  Entity* FindChild(const std::string& name, bool include_dead) const;

  // Paths.
  std::string FullPath() const;
  Entity* FindEntityByPath(const std::string& path);
  std::string FindRelativePathFrom(const Entity* ancestor) const;

  // Per frame.
  void UpdateTree(float dt);
  void PruneDeadEntities();
  void ComputeSubtreeTransforms();
  void Render();
  void PreRenderComponents();

  float highlight = 0;
  bool mouse_over = false;
  bool has_on_update = false, has_on_render = false;
  bool follow_mouse = false;
  bool is_layer_root = false;  // owned by a layer as its root: it cannot move
  std::array<HandlerBinding, kMouseHandlerNames.size()> mouse_handlers;

  // Clipping (SetClipping).
  void SetClip(const ClipRect& rect, float center_x, float center_y, Entity* reference);
  void ClearClip();
  bool clipping() const { return clipping_; }

 private:
  void UpdateSelf(float dt);
  void UpdateComponents(float dt);
  void ApplyClipping();
  void DeleteDeadComponents();
  bool InEditor() const;

  ClipRect clip_rect_;
  float clip_center_x_ = 0, clip_center_y_ = 0;
  WeakRef<Entity> clip_reference_;
  float clip_saved_scale_x_ = 1, clip_saved_scale_y_ = 1;
  bool clipping_ = false;
  WeakRef<Entity> parent_;
  std::vector<Entity*> children_;
  std::vector<BaseComponent*> components_;
  WeakRef<CollidableComponent> hit_area_;
  WeakRef<Layer> layer_;
};

}  // namespace brio
