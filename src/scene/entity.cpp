// Entity: tree operations, paths, the per-frame update and drawing of one entity, its clip
// rectangle and deletion.
#include "scene/entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

}  // namespace

Entity::~Entity() {
  Retire();
  if (Layer* owner_layer = layer()) owner_layer->RemoveFromRenderList(this);
  while (!children_.empty()) {
    Entity* child = children_.front();
    children_.erase(children_.begin());
    DestroyObject(child);
  }
  while (!components_.empty()) {
    BaseComponent* component = components_.front();
    components_.erase(components_.begin());
    DestroyObject(component);
  }
}

Layer* Entity::layer() const { return layer_.get(); }
void Entity::SetLayer(Layer* layer) { layer_ = layer; }
void Entity::ForgetLayer() { layer_ = WeakRef<Layer>(); }

void Entity::Kill() {
  std::shared_ptr<LifeToken> life = life_token();
  if (on_kill.has_method) {
    CallLuaFunction(this, "on_kill");
    if (!IsAlive(life)) return;
  }
  if (on_kill.has_layer_function && layer()) {
    CallLuaFunction(layer(), on_kill.layer_function.c_str(), this);
    if (!IsAlive(life)) return;
  }
  dead = true;
}

bool Entity::IsInSubtree(const Entity* entity) const {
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
  return true;
}

void Entity::RemoveChild(Entity* child) {
  auto position = std::find(children_.begin(), children_.end(), child);
  if (position != children_.end()) children_.erase(position);
}

void Entity::AttachComponent(BaseComponent* component) {
  components_.push_back(component);
  component->SetOwner(this);
}

bool Entity::IsTreeEnabled() const {
  for (const Entity* e = this; e; e = e->parent()) {
    if (!e->enabled) return false;
  }
  return true;
}

std::string Entity::FullPath() const {
  if (!parent()) return "/";
  std::string path;
  for (const Entity* e = this; e->parent(); e = e->parent()) path = "/" + e->id + path;
  return path;
}

Entity* Entity::FindChild(const std::string& name, bool include_dead) const {
  for (Entity* child : children_) {
    if ((include_dead || !child->dead) && child->id == name) return child;
  }
  return nullptr;
}

Entity* Entity::FindEntityByPath(const std::string& path) {
  if (path.empty() || path == ".") return this;
  if (path == "..") return parent();
  if (path[0] == '/') {
    Entity* root = layer() ? layer()->root() : nullptr;
    return root ? root->FindEntityByPath(path.substr(1)) : nullptr;
  }
  size_t slash = path.find('/');
  if (slash == std::string::npos) return FindChild(path, true);
  std::string head = path.substr(0, slash);
  Entity* next = head == ".." ? parent() : FindChild(head, true);
  return next ? next->FindEntityByPath(path.substr(slash + 1)) : nullptr;
}

std::string Entity::FindRelativePathFrom(const Entity* ancestor) const {
  if (this == ancestor) return "";
  if (!parent()) return "/";
  std::string above = parent()->FindRelativePathFrom(ancestor);
  return above.empty() ? id : above + "/" + id;
}

bool Entity::InEditor() const { return layer() && layer()->in_editor; }

// The walk re-reads the child count after every child: scripts may attach, move or kill
// children meanwhile, or free this entity (then the walk ends).
void Entity::UpdateTree(float dt) {
  if (dead) return;
  std::shared_ptr<LifeToken> life = life_token();
  bool editor = InEditor();
  if (!editor) {
    UpdateTimers(dt);
    if (!IsAlive(life)) return;
  }
  if (!enabled) return;
  if (!editor) UpdateInterpolations(dt);
  UpdateSelf(dt);
  if (!IsAlive(life)) return;
  UpdateComponents(dt);
  if (!IsAlive(life)) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->UpdateTree(dt);
    if (!IsAlive(life)) return;
  }
}

void Entity::UpdateSelf(float dt) {
  if (InEditor()) return;
  std::shared_ptr<LifeToken> life = life_token();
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

void Entity::UpdateComponents(float dt) {
  std::shared_ptr<LifeToken> life = life_token();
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
  DeleteDeadComponents();
}

void Entity::DeleteDeadComponents() {
  std::shared_ptr<LifeToken> life = life_token();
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

void Entity::PruneDeadEntities() {
  std::shared_ptr<LifeToken> life = life_token();
  for (size_t i = 0; IsAlive(life) && i < children_.size();) {
    Entity* child = children_[i];
    if (child->dead) {
      children_.erase(children_.begin() + i);
      DestroyObject(child);
    } else {
      child->PruneDeadEntities();
      ++i;
    }
  }
}

void Entity::ComputeSubtreeTransforms() {
  ComputeAbsoluteTransform();
  for (BaseComponent* component : components_) component->ComputeAbsoluteTransform();
  for (Entity* child : children_) child->ComputeSubtreeTransforms();
}

void Entity::PreRenderComponents() {
  std::shared_ptr<LifeToken> life = life_token();
  for (size_t i = 0; IsAlive(life) && i < components_.size(); ++i) {
    BaseComponent* component = components_[i];
    if (component->enabled && !component->dead) component->PreRender();
  }
}

void Entity::Render() {
  std::shared_ptr<LifeToken> life = life_token();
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
