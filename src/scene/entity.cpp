// Entity: tree operations, paths, the per-frame update and drawing of one entity, its clip
// rectangle and deletion.
#include "scene/entity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/report.h"
#include "base/report_sources.h"
#include "render/renderer.h"
#include "scene/layer.h"

namespace brio {
namespace {

// Truncates toward zero; values no int can hold (an infinite scale, say) are clamped.
int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp(value, kLow, kHigh));
}

bool TakesPartInEditor(const BaseComponent* component) {
  return component->id == "particle" || component->id == "animated_grid";
}

// The children and components of entities being deleted, waiting for their turn: the outermost
// deletion deletes them one by one, so a deep tree never deepens the call stack. Each is held by a
// weak reference, as a script called meanwhile may have another owner delete it first.
struct PendingDeletions {
  std::vector<WeakRef<GameClass>> objects;  // a stack: the next to delete is at the back
  bool deleting = false;
};

PendingDeletions& Pending() {
  static PendingDeletions pending;
  return pending;
}

// A step of a walk down the tree: the entity, its token (a script may free it meanwhile) and the
// next of its children to visit.
struct TreeVisit {
  Entity* entity;
  LifeRef life;
  size_t next_child;
};

}  // namespace

// A child's subtree is deleted whole before the next child, and the components after all the
// children, as the recursive definition orders it: they go onto the stack in reverse.
Entity::~Entity() {
  Retire();
  NoteTreeStateChange();
  if (Layer* owner_layer = layer()) owner_layer->RemoveFromRenderList(this);
  PendingDeletions& pending = Pending();
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) pending.objects.emplace_back(*it);
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) pending.objects.emplace_back(*it);
  components_.clear();
  children_.clear();
  if (pending.deleting) return;
  pending.deleting = true;
  while (!pending.objects.empty()) {
    GameClass* next = pending.objects.back().get();
    pending.objects.pop_back();
    if (next) DestroyObject(next);
  }
  pending.deleting = false;
}

Layer* Entity::layer() const { return layer_.get(); }
void Entity::SetLayer(Layer* layer) { layer_ = layer; }
void Entity::ForgetLayer() { layer_ = WeakRef<Layer>(); }

void Entity::Kill() {
  LifeRef life = life_token();
  if (on_kill.has_method) {
    CallLuaFunction(this, "on_kill");
    if (!IsAlive(life)) return;
  }
  if (on_kill.has_layer_function && layer()) {
    CallLuaFunction(layer(), on_kill.layer_function.c_str(), this);
    if (!IsAlive(life)) return;
  }
  dead = true;
  if (Layer* tree_layer = TreeLayer()) tree_layer->RequestPrune();
}

Layer* Entity::TreeLayer() const {
  for (const Entity* e = this; e; e = e->parent()) {
    if (Layer* found = e->layer()) return found;
  }
  return nullptr;
}

void Entity::SetMouseMethod(size_t index, bool defined) {
  uint16_t bit = uint16_t(1u << index);
  mouse_methods_ = defined ? uint16_t(mouse_methods_ | bit) : uint16_t(mouse_methods_ & ~bit);
}

const std::string* Entity::MouseLayerFunction(size_t index) const {
  if (!mouse_layer_functions_ || !((mouse_layer_functions_->named >> index) & 1)) return nullptr;
  return &mouse_layer_functions_->names[index];
}

void Entity::SetMouseLayerFunction(size_t index, const char* name) {
  if (!mouse_layer_functions_) mouse_layer_functions_ = std::make_unique<MouseLayerFunctions>();
  mouse_layer_functions_->names[index] = name;
  mouse_layer_functions_->named = uint16_t(mouse_layer_functions_->named | (1u << index));
}

void Entity::SetHitArea(CollidableComponent* area) {
  hit_area_ = area;
  if (Layer* owner_layer = layer()) owner_layer->NoteHitArea();
}

// An entity without children is the ancestor of nothing: new leaves move without a walk.
bool Entity::IsInSubtree(const Entity* entity) const {
  if (children_.empty()) return entity == this;
  for (const Entity* e = entity; e; e = e->parent()) {
    if (e == this) return true;
  }
  return false;
}

bool Entity::SetParent(Entity* new_parent) {
  if (IsInSubtree(new_parent)) {
    ReportWarning(report_source::kEntity, report_source::kEntityCycleLine,
                  "You can't move an entity ('%s') under its own child ('%s'). How could that even work?",
                  id.c_str(), new_parent->id.c_str());
    return false;
  }
  if (Entity* old_parent = parent()) old_parent->RemoveChild(this);
  parent_ = new_parent;
  transform_parent = new_parent;
  new_parent->children_.push_back(this);
  awaiting_prune_ = false;
  NoteTreeStateChange();
  if (Layer* tree_layer = new_parent->TreeLayer()) tree_layer->RequestPrune();  // it may bring the dead
  return true;
}

void Entity::RemoveChild(Entity* child) {
  auto position = std::find(children_.begin(), children_.end(), child);
  if (position == children_.end()) return;
  children_.erase(position);
  NoteTreeStateChange();
}

void Entity::AttachComponent(BaseComponent* component) {
  components_.push_back(component);
  component->SetOwner(this);
}

bool Entity::FindTreeEnabled() const {
  const uint64_t version = TreeStateVersion();
  // Up to the first ancestor whose answer is current (or past the top), then down again keeping
  // the answer of every entity on the way, so that its descendants find it.
  static std::vector<const Entity*> stale;
  stale.clear();
  const Entity* e = this;
  for (; e && e->tree_enabled_version_ != version; e = e->parent()) stale.push_back(e);
  bool enabled_above = e ? e->tree_enabled_ : true;
  for (auto it = stale.rbegin(); it != stale.rend(); ++it) {
    enabled_above = enabled_above && (*it)->enabled;
    (*it)->tree_enabled_ = enabled_above;
    (*it)->tree_enabled_version_ = version;
  }
  return tree_enabled_;
}

std::string Entity::FullPath() const {
  std::vector<const std::string*> ids;  // bottom-up
  for (const Entity* e = this; e->parent(); e = e->parent()) ids.push_back(&e->id);
  if (ids.empty()) return "/";
  std::string path;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) path.append("/").append(**it);
  return path;
}

Entity* Entity::FindChild(std::string_view name, bool include_dead) const {
  for (Entity* child : children_) {
    if ((include_dead || !child->dead) && child->id == name) return child;
  }
  return nullptr;
}

// One path step at a time, from the entity the previous steps reached.
Entity* Entity::FindEntityByPath(const std::string& path) {
  Entity* at = this;
  std::string_view rest = path;
  while (true) {
    if (rest.empty() || rest == ".") return at;
    if (rest == "..") return at->parent();
    if (rest[0] == '/') {
      at = at->layer() ? at->layer()->root() : nullptr;
      if (!at) return nullptr;
      rest.remove_prefix(1);
      continue;
    }
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return at->FindChild(rest, true);
    std::string_view head = rest.substr(0, slash);
    at = head == ".." ? at->parent() : at->FindChild(head, true);
    if (!at) return nullptr;
    rest.remove_prefix(slash + 1);
  }
}

// The path of the parent from `ancestor`, then this id: walked up to `ancestor` ("") or to the
// top entity ("/"), then written top-down.
std::string Entity::FindRelativePathFrom(const Entity* ancestor) const {
  std::vector<const Entity*> below;  // bottom-up, the entities whose ids the path names
  const Entity* e = this;
  for (; e != ancestor && e->parent(); e = e->parent()) below.push_back(e);
  std::string path = e == ancestor ? "" : "/";
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (path.empty()) {
      path = (*it)->id;
    } else {
      path.append("/").append((*it)->id);
    }
  }
  return path;
}

bool Entity::InEditor() const { return layer() && layer()->in_editor; }

// Pre-order, as the recursive definition: an entity, then each child's subtree in turn. The child
// count is re-read at every step: scripts may attach, move or kill children meanwhile, or free an
// entity of the walk (then its remaining children are not visited). `visit_child(parent, place,
// child, its token)` answers whether to go down into the child, or that it removed the child
// from its parent (the walk then goes on with the child now at that place).
template <typename VisitChild>
void Entity::WalkDown(VisitChild visit_child) {
  std::vector<TreeVisit> walk{{this, life_token(), 0}};
  while (!walk.empty()) {
    TreeVisit& visit = walk.back();
    if (!IsAlive(visit.life) || visit.next_child >= visit.entity->children_.size()) {
      walk.pop_back();
      continue;
    }
    Entity* child = visit.entity->children_[visit.next_child];
    LifeRef child_life = child->life_token();
    WalkStep step = visit_child(*visit.entity, visit.next_child, *child, child_life);
    if (step == WalkStep::kRemoved) continue;
    ++visit.next_child;
    if (step == WalkStep::kDescend) walk.push_back({child, std::move(child_life), 0});
  }
}

void Entity::UpdateTree(float dt) {
  LifeRef life = life_token();  // a copy: a script may free this entity
  if (!UpdateNode(dt, life)) return;
  WalkDown([dt](Entity&, size_t, Entity& child, const LifeRef& child_life) {
    return child.UpdateNode(dt, child_life) ? WalkStep::kDescend : WalkStep::kPassed;
  });
}

bool Entity::UpdateNode(float dt, const LifeRef& life) {
  if (dead) return false;
  bool editor = InEditor();
  if (!editor) {
    UpdateTimers(dt);
    if (!IsAlive(life)) return false;
  }
  if (!enabled) return false;
  if (!editor) UpdateInterpolations(dt);
  UpdateSelf(dt, life);
  if (!IsAlive(life)) return false;
  UpdateComponents(dt, life);
  return IsAlive(life);
}

void Entity::UpdateSelf(float dt, const LifeRef& life) {
  if (InEditor()) return;
  UpdateScheduledCalls(dt);
  if (!IsAlive(life)) return;
  if (follow_mouse && layer()) {
    SceneMouse mouse = CurrentMouse();
    float lx, ly;
    layer()->ToLocalSpace(mouse.x, mouse.y, &lx, &ly);
    x.Set(std::floor(lx + 0.5f));
    y.Set(std::floor(ly + 0.5f));
  }
  highlight =
      mouse_over ? std::max(0.1f, std::min(1.0f, highlight + 5 * dt)) : std::max(0.0f, highlight - 5 * dt);
  if (has_on_update) CallLuaFunction(this, "OnUpdate", double(dt));
}

void Entity::UpdateComponents(float dt, const LifeRef& life) {
  bool editor = InEditor();
  for (size_t i = 0; i < components_.size(); ++i) {
    BaseComponent* component = components_[i];
    if (editor && !TakesPartInEditor(component)) continue;
    if (!component->dead) {
      component->UpdateTimers(dt);
      if (!IsAlive(life)) return;
    }
    if (component->enabled && !component->dead) {
      component->UpdateInterpolations(dt);
      component->Update(dt);
      if (!IsAlive(life)) return;
    }
  }
  DeleteDeadComponents(life);
}

void Entity::DeleteDeadComponents(const LifeRef& life) {
  for (size_t i = 0; IsAlive(life) && i < components_.size();) {
    BaseComponent* component = components_[i];
    if (!component->dead) {
      ++i;
      continue;
    }
    components_.erase(components_.begin() + i);
    DestroyObject(component);
  }
}

// Each entity first deletes its dead children, then the walk goes down into the living ones.
// A child killed meanwhile by a script is deleted when the walk reaches it.
void Entity::PruneDeadEntities() {
  if (!DeleteDeadChildren()) return;
  WalkDown([](Entity& parent, size_t place, Entity& child, const LifeRef&) {
    if (child.dead) {
      parent.children_.erase(parent.children_.begin() + ptrdiff_t(place));
      DestroyObject(&child);
      return WalkStep::kRemoved;
    }
    return child.DeleteDeadChildren() ? WalkStep::kDescend : WalkStep::kPassed;
  });
}

// All dead children leave the list in one pass (many may die in one frame), then each is deleted
// in order, unless a script called meanwhile moved it elsewhere or had it deleted.
bool Entity::DeleteDeadChildren() {
  if (std::none_of(children_.begin(), children_.end(), [](const Entity* child) { return child->dead; }))
    return true;
  std::vector<WeakRef<Entity>> doomed;
  auto kept = children_.begin();
  for (Entity* child : children_) {
    if (child->dead) {
      child->awaiting_prune_ = true;
      doomed.emplace_back(child);
    } else {
      *kept++ = child;
    }
  }
  children_.erase(kept, children_.end());
  NoteTreeStateChange();
  LifeRef life = life_token();
  for (const WeakRef<Entity>& child : doomed) {
    if (child && child->awaiting_prune_) DestroyObject(child.get());
  }
  return IsAlive(life);
}

// Pre-order like the update; no script runs here. Each parent's turn is worked out once for all
// its children and components.
bool Entity::ComputeSubtreeTransforms() {
  bool depth_changed = false;
  auto place_entity = [&depth_changed](Entity* entity, const Entity* parent, ParentTurn turn) {
    float depth = entity->abs_z_index;
    if (entity->transform_parent.get() == parent && parent) {
      entity->ComputeAbsoluteTransformUnder(*parent, turn);
    } else {
      entity->ComputeAbsoluteTransform();
    }
    if (entity->abs_z_index != depth) depth_changed = true;
  };
  struct Visit {
    Entity* entity;
    ParentTurn turn;
    size_t next_child;
  };
  auto place_components = [](Entity* entity) {
    ParentTurn turn = entity->TurnOfChildren();
    for (BaseComponent* component : entity->components_) {
      if (component->transform_parent.get() == entity) {
        component->ComputeAbsoluteTransformUnder(*entity, turn);
      } else {
        component->ComputeAbsoluteTransform();
      }
    }
    return Visit{entity, turn, 0};
  };
  place_entity(this, nullptr, {});
  std::vector<Visit> walk{place_components(this)};
  while (!walk.empty()) {
    Visit& visit = walk.back();
    if (visit.next_child >= visit.entity->children_.size()) {
      walk.pop_back();
      continue;
    }
    Entity* child = visit.entity->children_[visit.next_child++];
    place_entity(child, visit.entity, visit.turn);
    walk.push_back(place_components(child));
  }
  return depth_changed;
}

void Entity::PreRenderComponents() {
  LifeRef life = life_token();
  for (size_t i = 0; IsAlive(life) && i < components_.size(); ++i) {
    BaseComponent* component = components_[i];
    if (component->enabled && !component->dead) component->PreRender();
  }
}

void Entity::Render() {
  LifeRef life = life_token();
  ApplyClipping();
  for (size_t i = 0; i < components_.size(); ++i) {
    BaseComponent* component = components_[i];
    if (!component->enabled || component->dead) continue;
    component->Render();
    if (!IsAlive(life)) return;
  }
  if (has_on_render) CallLuaFunction(this, "OnRender");
}

void Entity::ApplyClipping() {
  Layer* owner_layer = layer();
  if (!owner_layer) return;
  Renderer& renderer = GetRenderer();
  if (!clipping_ || owner_layer->clipping) {
    if (owner_layer->scissor_active && !owner_layer->clipping) {
      owner_layer->scissor_active = false;
      renderer.Flush(kFlushAllLayers);
      renderer.DisableScissor();
    }
    return;
  }
  if (owner_layer->scissor_active) return;  // the first clipped entity of a run decides
  owner_layer->scissor_active = true;
  renderer.Flush(kFlushAllLayers);
  float lx = owner_layer->x.value(), ly = owner_layer->y.value();
  float lsx = owner_layer->scale_x.value(), lsy = owner_layer->scale_y.value();
  int left = TruncateToInt(clip_rect_.left * lsx + lx), top = TruncateToInt(clip_rect_.top * lsy + ly);
  int right = TruncateToInt(clip_rect_.right * lsx + lx),
      bottom = TruncateToInt(clip_rect_.bottom * lsy + ly);
  float cx = clip_center_x_ * lsx + lx, cy = clip_center_y_ * lsy + ly;
  Entity* reference = clip_reference_.get();
  Placement placement = reference ? reference->GetPlacement() : Placement{0, 0, 0, lsx, lsy};
  float sx = placement.scale_x / lsx, sy = placement.scale_y / lsy;
  int x0 = TruncateToInt((left - cx) * sx + cx), y0 = TruncateToInt((top - cy) * sy + cy);
  int x1 = TruncateToInt((right - cx) * sx + cx), y1 = TruncateToInt((bottom - cy) * sy + cy);
  float s0x = reference ? reference->clip_saved_scale_x_ : 1;
  float s0y = reference ? reference->clip_saved_scale_y_ : 1;
  int clip_x = TruncateToInt((cx / s0x - x0 / s0x) * (s0x - 1) + x0);
  int clip_y = TruncateToInt((cy / s0y - y0 / s0y) * (s0y - 1) + y0);
  renderer.SetScissor(clip_x, clip_y, TruncateToInt(double(x1) - x0), TruncateToInt(double(y1) - y0));
}

void Entity::SetClip(const ClipRect& rect, float center_x, float center_y, Entity* reference) {
  clipping_ = true;
  clip_rect_ = rect;
  clip_center_x_ = center_x;
  clip_center_y_ = center_y;
  clip_reference_ = reference;
  reference->clip_saved_scale_x_ = reference->scale_x.value();
  reference->clip_saved_scale_y_ = reference->scale_y.value();
}

void Entity::ClearClip() {
  LogMessage("Turning off clipping for %s", id.c_str());
  clipping_ = false;
  clip_rect_ = {};
  clip_center_x_ = clip_center_y_ = 0;
  clip_reference_ = WeakRef<Entity>();
  clip_saved_scale_x_ = clip_saved_scale_y_ = 1;
}

}  // namespace brio
