// Scene: the update pipeline in its order, drawing, prerendering, layer deletion, and the
// current scene of the engine's pre-render pass.
#include "scene/scene.h"

#include <algorithm>

#include "base/report.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/prerender_target.h"
#include "scene/scene_input.h"

namespace brio {
namespace {

// Runs a scene's frame: an update advances animations, hands mouse input to the layers, runs their
// logic, computes transforms and finally deletes the layers marked dead, while drawing walks the
// layers from the bottom up. Dead layers stay in the list but are skipped until that deletion.
// Calls into layers can change the list or destroy the scene, so those walks go by index, and the
// drawing ones also hold a life token. A weak reference to the newest scene serves the engine's
// pre-render pass.
WeakRef<Scene>& CurrentScene() {
  static WeakRef<Scene> current;
  return current;
}

// Layers are visited from the top (the end of the list) down; the list is re-read at every
// step because scripts called from a layer may remove or add layers.
template <typename Visit>
void ForEachLayerTopDown(const std::vector<Layer*>& layers, Visit visit) {
  for (size_t i = layers.size(); i-- > 0;) {
    // Covers a list that shrank during a visit: if five layers become two after index 4 was
    // visited, indices 3 and 2 are skipped and the walk resumes at 1.
    if (i >= layers.size()) continue;
    if (!visit(layers[i])) return;
  }
}

}  // namespace

Scene* GetCurrentScene() { return CurrentScene().get(); }

void RunScenePreRenderPass() {
  Scene* scene = GetCurrentScene();
  if (scene) scene->PreRender();
}

Scene::Scene() {
  LogMessage("Scene constructor\n");
  // Replaces any earlier scene for good: when this one dies the weak reference becomes null and
  // does not go back to the older one.
  CurrentScene() = this;
}

Scene::~Scene() {
  Retire();
  LogMessage("Scene destructor\n");
  RemoveAllLayers();
  ReleasePrerenderTarget();
  // Comes last, once the layers and the prerendered picture have been let go, so that their
  // textures can be collected as well.
  if (HasTextureManager()) GetTextureManager().GarbageCollect();
}

void Scene::AttachLayer(Layer* layer) {
  // Tested before SetScene changes the answer. Attaching a layer twice neither duplicates it nor
  // moves it to the top. The caller must rule out a layer of another scene, because nothing here
  // takes it off that scene's list.
  if (layer->scene() != this) layers_.push_back(layer);
  layer->SetScene(this);
  layer->transform_parent = this;
}

bool Scene::IsEligible(const Layer* layer) const {
  if (!layer->enabled || layer->dead) return false;
  Layer* solo = solo_layer();
  // The solo reference is weak, so deleting the solo layer makes the others eligible again; while
  // it is merely dead, they still wait.
  return !solo || solo == layer;
}

void Scene::Update(float dt) {
  updating_ = true;
  UpdateInterpolations(dt);
  if (!update_locked) {
    ForEachLayerTopDown(layers_, [&](Layer* layer) {
      if (IsEligible(layer) && !layer->update_locked) layer->UpdateInterpolations(dt);
      return true;
    });
  }
  DispatchInputEvents();
  DispatchHover();
  CallEntityButtonCallbacks();
  if (!update_locked) UpdateLayers(dt);
  // The scene's own transform has to be ready first, since it is the parent of the layers'
  // transforms.
  ComputeAbsoluteTransform();
  ComputeLayerTransforms();
  SceneMouse mouse = CurrentMouse();
  // Cleared only after the events have been dispatched, so the release that ends the silence is
  // itself still ignored.
  if (mouse.left_up || mouse.right_up) ignore_next_click = false;
  DeleteDeadLayers();
  updating_ = false;
}

void Scene::DispatchInputEvents() {
  for (const SceneMouseEvent& event : FrameMouseEvents()) {
    bool go_on = true;
    object_under_cursor_ = WeakRef<Entity>();
    // Checked for each event because a handler may lock input, which drops the rest of the frame's
    // events.
    if (input_locked) continue;
    ForEachLayerTopDown(layers_, [&](Layer* layer) {
      if (IsEligible(layer) && !layer->input_locked && !layer->in_editor) layer->HandleClick(event, &go_on);
      return go_on;
    });
  }
}

void Scene::DispatchHover() {
  bool go_on = true;
  object_under_cursor_ = WeakRef<Entity>();
  if (input_locked) return;
  SceneMouse mouse = CurrentMouse();
  ForEachLayerTopDown(layers_, [&](Layer* layer) {
    if (IsEligible(layer) && !layer->input_locked) {
      layer->HandleMouseMove(mouse.x, mouse.y, &go_on, &object_under_cursor_);
    }
    // Unlike a click, hovering does not stop the walk: lower layers are still called and learn
    // from go_on that something above took the mouse.
    return true;
  });
}

void Scene::CallEntityButtonCallbacks() {
  SceneMouse mouse = CurrentMouse();
  auto call_button = [this](const char* name, int handler) {
    // The callback may destroy the entity or change what is under the cursor, so a weak copy is
    // kept and tested again before the second handler. The handler's name is copied below for the
    // same reason.
    WeakRef<Entity> entity = object_under_cursor_;
    if (entity) CallIfDefined(entity.get(), name);
    const std::string* named = entity ? entity->MouseLayerFunction(handler) : nullptr;
    if (!named || !entity->layer()) return;
    std::string function = *named;
    CallLuaFunction(entity->layer(), function.c_str(), entity.get());
  };
  if (mouse.left_down) call_button("OnLeftDown", kOnLeftDownHandler);
  if (mouse.right_down) call_button("OnRightDown", kOnRightDownHandler);
}

void Scene::UpdateLayers(float dt) {
  ForEachLayerTopDown(layers_, [&](Layer* layer) {
    if (IsEligible(layer) && !layer->update_locked) layer->UpdateLogic(dt);
    return true;
  });
}

void Scene::ComputeLayerTransforms() {
  for (Layer* layer : layers_) {
    // Solo mode and update locks are not consulted, because layers held back by them are still
    // drawn and need current transforms.
    if (!layer->enabled || layer->dead) continue;
    layer->ComputeTransforms();
    layer->SortRenderList();
  }
}

void Scene::DeleteDeadLayers() {
  for (size_t i = 0; i < layers_.size();) {
    Layer* layer = layers_[i];
    if (!layer->dead) {
      ++i;
      continue;
    }
    // The next layer slides into slot i, which is why i does not advance here. Erasing before
    // destroying means that nothing run by the destruction finds the layer in the list.
    layers_.erase(layers_.begin() + i);
    DestroyObject(layer);
  }
}

void Scene::Prune() { DeleteDeadLayers(); }

void Scene::RemoveAllLayers() {
  std::vector<Layer*> removed;
  // Empties the list before the first layer is destroyed, for the same reason.
  removed.swap(layers_);
  for (Layer* layer : removed) DestroyObject(layer);
}

void Scene::SortLayers() {
  std::stable_sort(layers_.begin(), layers_.end(),
                   [](const Layer* a, const Layer* b) { return a->z_index < b->z_index; });
}

void Scene::Render() {
  if (!HasRenderer()) return;
  if (prerender_target_) {
    DrawScreenTarget(prerender_target_, *this, prerender_alpha);
  } else {
    RenderLayers();
  }
}

void Scene::RenderLayers() {
  LifeRef life = life_token();
  for (size_t i = 0; IsAlive(life) && i < layers_.size(); ++i) {
    Layer* layer = layers_[i];
    if (layer->enabled && !layer->dead) layer->Render();
  }
}

void Scene::PreRender() {
  LifeRef life = life_token();
  for (size_t i = 0; IsAlive(life) && i < layers_.size(); ++i) {
    Layer* layer = layers_[i];
    if (layer->enabled && !layer->dead) layer->PreRenderEntities();
  }
}

bool Scene::SwitchToPrerendered() {
  ReleasePrerenderTarget();
  prerender_alpha = 1;
  Texture* target = CreateScreenTarget(false);
  if (!target) return false;
  Renderer& renderer = GetRenderer();
  if (!renderer.BeginRenderToTexture(*target, 0)) {
    ReleaseScreenTarget(&target);
    return false;
  }
  LifeRef life = life_token();
  RenderLayers();
  renderer.EndRenderToTexture();
  // Drawing may have destroyed the scene. The target is therefore held in a local until now, and
  // no member is touched on this path; rendering to the texture has already been ended.
  if (!IsAlive(life)) {
    ReleaseScreenTarget(&target);
    return false;
  }
  prerender_target_ = target;
  return true;
}

void Scene::ReleasePrerenderTarget() { ReleaseScreenTarget(&prerender_target_); }

// The first hit from the top wins. Solo mode and input locks play no part.
Entity* Scene::FindEntityAtPoint(float px, float py, float max_z) const {
  for (size_t i = layers_.size(); i-- > 0;) {
    const Layer* layer = layers_[i];
    if (!layer->enabled || layer->dead) continue;
    if (Entity* found = layer->FindEntityAtPoint(px, py, max_z)) return found;
  }
  return nullptr;
}

}  // namespace brio
