// Entity: the node of the scene tree, with its children, components, hit area, scissor clip,
// mouse handler bindings, and the per-frame update and drawing of one entity.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // Leaves the layer's render list and deletes the children (each with its whole subtree), then
  // the components. However deep the tree, the call stack does not grow with it.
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
  void SetHitArea(CollidableComponent* area);
  // Enabled, and every ancestor too. The answer is kept until an enabled state or the tree
  // changes, so asking it of every entity costs each one step.
  bool IsTreeEnabled() const {
    return tree_enabled_version_ == TreeStateVersion() ? tree_enabled_ : FindTreeEnabled();
  }
  // Whether `entity` is this one or lies in its subtree.
  bool IsInSubtree(const Entity* entity) const;
  // The first child with that id (dead ones too when asked), or null.
  Entity* FindChild(std::string_view name, bool include_dead) const;

  // Paths.
  std::string FullPath() const;
  Entity* FindEntityByPath(const std::string& path);
  std::string FindRelativePathFrom(const Entity* ancestor) const;

  // Per frame; the walks over the subtree keep their own stack, so depth costs no call stack.
  void UpdateTree(float dt);
  void PruneDeadEntities();
  // True when the absolute depth of an entity of the subtree changed.
  bool ComputeSubtreeTransforms();
  void Render();
  void PreRenderComponents();

  // The mouse handlers' bindings (index into kMouseHandlerNames): whether the entity's table
  // defines the handler, and the layer function its data names (null when none).
  bool HasMouseMethod(size_t index) const { return (mouse_methods_ >> index) & 1; }
  void SetMouseMethod(size_t index, bool defined);
  const std::string* MouseLayerFunction(size_t index) const;
  void SetMouseLayerFunction(size_t index, const char* name);

  // Clipping (SetClipping).
  void SetClip(const ClipRect& rect, float center_x, float center_y, Entity* reference);
  void ClearClip();
  bool clipping() const { return clipping_; }

 private:
  enum class WalkStep { kRemoved, kPassed, kDescend };
  template <typename VisitChild>
  void WalkDown(VisitChild visit_child);
  // This entity's own part of the tree update; false when its children are not to be visited
  // (it is dead or disabled, or a script freed it, then `life` reads dead).
  bool UpdateNode(float dt, const LifeRef& life);
  void UpdateSelf(float dt, const LifeRef& life);
  void UpdateComponents(float dt, const LifeRef& life);
  void DeleteDeadComponents(const LifeRef& life);
  // Unlinks the dead children and deletes them; false when a script freed this entity meanwhile.
  bool DeleteDeadChildren();
  void ApplyClipping();
  bool InEditor() const;
  bool FindTreeEnabled() const;
  // The layer whose tree holds this entity: its own, or the first one found above it.
  Layer* TreeLayer() const;

  // What the per-frame passes read of an entity comes first, as in GameClass: the flags packed
  // together (hence the bit fields), the layer and the tree links, the parent (for drawing);
  // the rest follows.
 public:
  float highlight = 0;
  bool follow_mouse = false;
  bool mouse_over : 1 = false;
  bool has_on_update : 1 = false;
  bool has_on_render : 1 = false;
  bool is_layer_root : 1 = false;  // owned by a layer as its root: it cannot move

 private:
  bool clipping_ : 1 = false;
  WeakRef<Layer> layer_;
  std::vector<Entity*> children_;
  std::vector<BaseComponent*> components_;
  WeakRef<Entity> parent_;
  // IsTreeEnabled's kept answer and the TreeStateVersion it was found at.
  mutable bool tree_enabled_ = false;
  mutable uint64_t tree_enabled_version_ = 0;
  size_t render_slot_ = 0;       // its place in the layer's render list
  bool awaiting_prune_ = false;  // unlinked by its parent's prune, deleted next unless moved
  uint16_t mouse_methods_ = 0;   // bit i: the table defines kMouseHandlerNames[i]
  WeakRef<CollidableComponent> hit_area_;
  ClipRect clip_rect_;
  float clip_center_x_ = 0, clip_center_y_ = 0;
  WeakRef<Entity> clip_reference_;
  float clip_saved_scale_x_ = 1, clip_saved_scale_y_ = 1;
  // Held apart, as most entities name none: the names, and the ones the data gave.
  struct MouseLayerFunctions {
    std::array<std::string, kMouseHandlerNames.size()> names;
    uint16_t named = 0;
  };
  std::unique_ptr<MouseLayerFunctions> mouse_layer_functions_;
  friend class Layer;
};

}  // namespace brio
