// Layer: the entity tree and render list, drawing with clipping and prerendering, mouse
// dispatch, the per-frame passes the scene runs, and deletion.
#include "scene/layer.h"

#include <algorithm>
#include <limits>

#include "base/engine_config.h"
#include "base/report.h"
#include "render/renderer.h"
#include "scene/prerender_target.h"
#include "scene/scene.h"
#include "scene/text_component.h"

namespace brio {
namespace {

// The handlers of one click event, in calling order.
std::vector<const char*> ClickHandlers(const SceneMouseEvent& event, bool ignore_buttons) {
  bool button =
      event.kind == SceneMouseEventKind::kButtonDown || event.kind == SceneMouseEventKind::kButtonUp;
  if (button && ignore_buttons) return {};
  bool down = event.kind == SceneMouseEventKind::kButtonDown;
  switch (event.kind) {
    case SceneMouseEventKind::kWheelUp:
      return {"OnWheelUp"};
    case SceneMouseEventKind::kWheelDown:
      return {"OnWheelDown"};
    default:
      break;
  }
  if (event.button == 2)
    return down ? std::vector<const char*>{"OnRightDown", "OnRightClick"}
                : std::vector<const char*>{"OnRightUp"};
  if (event.button != 1) return {};
  if (GetEngineConfig().ios_simulation) {
    return down ? std::vector<const char*>{"OnLeftDown"}
                : std::vector<const char*>{"OnLeftClick", "OnLeftUp"};
  }
  return down ? std::vector<const char*>{"OnLeftDown", "OnLeftClick"} : std::vector<const char*>{"OnLeftUp"};
}

}  // namespace

bool IsEntityActive(const Entity* entity) {
  if (!entity || entity->dead || !entity->enabled) return false;
  return !entity->parent() || entity->parent()->IsTreeEnabled();
}

Layer::Layer() {
  id = "layer";
  LogMessage("Layer constructor\n");
}

// Entities of the render list outside the root's tree have no other owner: they go too.
Layer::~Layer() {
  Retire();
  LogMessage("Layer destructor (%s)\n", id.c_str());
  std::vector<WeakRef<Entity>> listed(render_list_.begin(), render_list_.end());
  render_list_.clear();
  for (const WeakRef<Entity>& entity : listed) {
    if (entity) entity->ForgetLayer();
  }
  RemoveAllEntities();
  for (const WeakRef<Entity>& entity : listed) {
    if (entity && !entity->parent()) DestroyObject(entity.get());
  }
  ReleasePrerenderTarget();
}

Scene* Layer::scene() const { return scene_.get(); }
void Layer::SetScene(Scene* scene) { scene_ = scene; }

void Layer::Kill() {
  LifeRef life = life_token();
  if (on_kill.has_method) {
    CallLuaFunction(this, "on_kill");
    if (!IsAlive(life)) return;
  }
  dead = true;
}

void Layer::AttachEntity(Entity* entity) {
  if (entity->layer() != this) {
    entity->render_slot_ = render_list_.size();
    render_list_.push_back(entity);
    entity->SetLayer(this);
    entity->transform_parent = this;
    if (!root_) ++loose_entities_;
    if (entity->hit_area()) has_hit_areas_ = true;
    order_may_change_ = true;
  }
  if (root_) entity->SetParent(root_);
}

void Layer::SetRoot(Entity* entity) {
  entity->id = "<root>";
  entity->is_layer_root = true;
  root_ = entity;
  if (entity->layer() == this && loose_entities_ > 0) --loose_entities_;
}

void Layer::RemoveFromRenderList(Entity* entity) {
  size_t slot = entity->render_slot_;
  if (slot >= render_list_.size() || render_list_[slot] != entity) return;
  render_list_[slot] = nullptr;
  ++render_holes_;
}

const std::vector<Entity*>& Layer::render_list() {
  CompactRenderList();
  return render_list_;
}

void Layer::CompactRenderList() {
  if (render_holes_ == 0) return;
  auto first_hole = std::find(render_list_.begin(), render_list_.end(), nullptr);
  size_t kept = size_t(first_hole - render_list_.begin());
  for (size_t i = kept; i < render_list_.size(); ++i) {
    if (Entity* entity = render_list_[i]) {
      entity->render_slot_ = kept;
      render_list_[kept++] = entity;
    }
  }
  render_list_.resize(kept);
  render_holes_ = 0;
}

void Layer::RemoveAllEntities() {
  Entity* root = root_;
  root_ = nullptr;
  if (root) DestroyObject(root);
}

void Layer::UpdateLogic(float dt) {
  LifeRef life = life_token();
  if (!in_editor) {
    UpdateScheduledCalls(dt);
    if (!IsAlive(life)) return;
    if (has_on_update) CallLuaFunction(this, "OnUpdate", double(dt));
    if (!IsAlive(life)) return;
  }
  if (Entity* root = root_) {
    WeakRef<Entity> tree(root);
    root->UpdateTree(dt);
    if (!IsAlive(life) || !tree || !prune_requested_) return;
    prune_requested_ = false;
    root->PruneDeadEntities();
  }
}

// The root's subtree, then every entity of the render list outside it (attached while the layer had
// no root: the layer is its transform parent), with its own subtree, in render-list order.
void Layer::ComputeTransforms() {
  ComputeAbsoluteTransform();
  if (root_ && root_->ComputeSubtreeTransforms()) order_may_change_ = true;
  if (loose_entities_ == 0) return;
  for (Entity* entity : render_list()) {
    if (entity != root_ && !entity->parent() && entity->ComputeSubtreeTransforms()) order_may_change_ = true;
  }
}

// Most frames change no drawing order: unless an entity joined or a depth changed since the last
// sort, the list is in order; a list still in order is only checked.
void Layer::SortRenderList() {
  CompactRenderList();
  if (!order_may_change_) return;
  order_may_change_ = false;
  auto by_depth = [](const Entity* a, const Entity* b) { return a->abs_z_index < b->abs_z_index; };
  if (std::is_sorted(render_list_.begin(), render_list_.end(), by_depth)) return;
  std::stable_sort(render_list_.begin(), render_list_.end(), by_depth);
  for (size_t i = 0; i < render_list_.size(); ++i) render_list_[i]->render_slot_ = i;
}

void Layer::PreRenderEntities() {
  LifeRef life = life_token();
  for (size_t i = 0; IsAlive(life) && i < render_list_.size(); ++i) {
    Entity* entity = render_list_[i];
    if (entity && entity->enabled && !entity->dead && entity->IsTreeEnabled()) entity->PreRenderComponents();
  }
}

void Layer::Render() {
  if (!HasRenderer()) return;
  Renderer& renderer = GetRenderer();
  LifeRef life = life_token();
  if (clipping) {
    renderer.Flush(kFlushAllLayers);
    Placement p = GetPlacement();
    renderer.SetScissor(int(p.x), int(p.y), int(width * p.scale_x), int(height * p.scale_y));
  }
  if (prerender_target_) {
    DrawScreenTarget(prerender_target_, *this, prerender_alpha);
  } else {
    RenderEntities();
  }
  renderer.Flush(kFlushAllLayers);
  renderer.DisableScissor();
  if (IsAlive(life)) scissor_active = false;
}

void Layer::RenderEntities() {
  LifeRef life = life_token();
  for (size_t i = 0; i < render_list_.size(); ++i) {
    Entity* entity = render_list_[i];
    if (!IsEntityActive(entity)) continue;
    entity->Render();
    if (!IsAlive(life)) return;
  }
  if (has_on_render) CallLuaFunction(this, "OnRender");
}

bool Layer::SwitchToPrerendered() {
  ReleasePrerenderTarget();
  prerender_alpha = 1;
  Texture* target = CreateScreenTarget(true);
  if (!target) return false;
  Renderer& renderer = GetRenderer();
  LifeRef life = life_token();
  if (!renderer.BeginRenderToTexture(*target, 0)) {
    ReleaseScreenTarget(&target);
    return false;
  }
  renderer.Flush(kFlushAllLayers);
  RenderBackend& backend = renderer.Backend();
  renderer.SetBlendFunc(kBlendOne, kBlendOne);
  backend.SetBlendEnable(true);
  backend.SetBlendOp(BlendOp::kMax);
  renderer.SetColorMask({.red = false, .green = false, .blue = false});
  RenderEntities();
  if (IsAlive(life)) {
    renderer.Flush(kFlushAllLayers);
    renderer.SetBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
    backend.SetBlendEnable(true);
    backend.SetBlendOp(BlendOp::kAdd);
    renderer.SetColorMask({.alpha = false});
    RenderEntities();
  }
  renderer.Flush(kFlushAllLayers);
  renderer.SetBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
  backend.SetBlendOp(BlendOp::kAdd);
  renderer.SetColorMask({});
  renderer.EndRenderToTexture();
  if (!IsAlive(life)) {
    ReleaseScreenTarget(&target);
    return false;
  }
  prerender_target_ = target;
  return true;
}

void Layer::ReleasePrerenderTarget() { ReleaseScreenTarget(&prerender_target_); }

CollidableComponent* Layer::ActiveHitArea(const Entity* entity) const {
  if (!entity || !entity->enabled || (entity->parent() && !entity->parent()->IsTreeEnabled())) return nullptr;
  CollidableComponent* area = entity->hit_area();
  return area && area->enabled ? area : nullptr;
}

// The walk re-reads the list after every handler: scripts may kill, move, attach or remove
// entities from inside them, or free this layer (then the walk ends).
void Layer::HandleClick(const SceneMouseEvent& event, bool* go_on) {
  if (input_locked || !*go_on || !has_hit_areas_) return;
  SceneMouse mouse = CurrentMouse();
  float px = event.x + mouse.offset_x, py = event.y + mouse.offset_y;
  bool ignore_buttons = scene() && scene()->ignore_next_click;
  std::vector<const char*> handlers = ClickHandlers(event, ignore_buttons);
  LifeRef life = life_token();
  for (size_t i = render_list_.size(); i-- > 0;) {
    if (i >= render_list_.size()) continue;
    CollidableComponent* area = ActiveHitArea(render_list_[i]);
    if (!area || !area->IsPointInside(px, py)) continue;
    WeakRef<CollidableComponent> hit(area);
    for (const char* handler : handlers) {
      if (hit) CallIfDefined(hit.get(), handler);
      if (!IsAlive(life)) return;
    }
    if (!hit || !hit->IsPassThrough()) {
      *go_on = false;
      return;
    }
  }
}

void Layer::HandleMouseMove(float px, float py, bool* go_on, WeakRef<Entity>* under_cursor) {
  if (in_editor || input_locked || !has_hit_areas_) return;
  LifeRef life = life_token();
  for (size_t i = render_list_.size(); i-- > 0;) {
    if (i >= render_list_.size()) continue;
    Entity* entity = render_list_[i];
    CollidableComponent* area = ActiveHitArea(entity);
    if (!area) continue;
    if (*go_on && area->IsPointInside(px, py)) {
      *under_cursor = entity;
      if (!area->IsPassThrough()) *go_on = false;
      if (!entity->mouse_over) {
        entity->mouse_over = true;
        CallIfDefined(area, "OnMouseIn");
      }
    } else if (entity->mouse_over) {
      entity->mouse_over = false;
      CallIfDefined(area, "OnMouseOut");
    }
    if (!IsAlive(life)) return;
  }
}

Entity* Layer::FindEntityAtPoint(float px, float py, float max_z) const {
  if (!has_hit_areas_) return nullptr;
  for (size_t i = render_list_.size(); i-- > 0;) {
    CollidableComponent* area = ActiveHitArea(render_list_[i]);
    if (area && area->abs_z_index < max_z && area->IsPointInside(px, py)) return render_list_[i];
  }
  return nullptr;
}

void Layer::UpdateTextComponents() {
  const std::vector<TextComponent*>& texts = AllTextComponents();
  const std::vector<Entity*>& listed = render_list();
  for (auto entity = listed.rbegin(); entity != listed.rend(); ++entity) {
    for (BaseComponent* component : (*entity)->components()) {
      if (component->id != "text") continue;
      // The id can be changed by scripts: only a registered text component is one.
      auto found = std::find(texts.begin(), texts.end(), component);
      if (found != texts.end()) (*found)->RefreshSize();
    }
  }
}

}  // namespace brio
