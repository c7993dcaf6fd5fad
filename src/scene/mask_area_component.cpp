// MaskAreaComponent: setting the mask (with its warning, debug image and frame-clock reset), the
// mask test, the debug drawing, serialisation and the script methods.
#include "scene/mask_area_component.h"

#include <cmath>
#include <utility>

#include "base/engine_config.h"
#include "base/report.h"
#include "scene/entity.h"
#include "scene/layout_fields.h"
#include "scene/scene_lua_helpers.h"
#include "script/script_fields.h"

namespace brio {
namespace {

constexpr float kDebugColour[3] = {0.7f, 1, 0.7f};

const ScriptMethod<MaskAreaComponent> kMaskAreaMethods[] = {
    {"SetMask", &MaskAreaComponent::LuaSetMask},
    {"Mask", &MaskAreaComponent::LuaMask},
};

std::function<void()>& MaskLoadedHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

const ScriptClassInfo MaskAreaComponent::kScriptClass{"MaskAreaComponent",
                                                      &CollidableComponent::kScriptClass};
const std::span<const ScriptMethod<MaskAreaComponent>> MaskAreaComponent::kScriptMethods = kMaskAreaMethods;

void SetMaskLoadedHook(std::function<void()> hook) { MaskLoadedHook() = std::move(hook); }

MaskAreaComponent::~MaskAreaComponent() { ReleaseCollisionMaskInstance(instance_); }

void MaskAreaComponent::RegisterMethods(lua_State* L) {
  CollidableComponent::RegisterMethods(L);
  RegisterMethodLevel<MaskAreaComponent>(L);
}

void MaskAreaComponent::SetMask(const std::string& name) {
  ReleaseCollisionMaskInstance(instance_);
  instance_ = nullptr;
  debug_image_.Reset();
  mask_name_ = name;
  if (!name.empty()) {
    instance_ = CreateCollisionMaskInstance(name, MaskChannel::kAlpha, pivot_x, pivot_y);
    if (!instance_) {
      ReportWarning("src\\MaskAreaComponent", 52, "Can't find mask '%s' in '%s'", name.c_str(),
                    owner() ? owner()->id.c_str() : "");
    }
    if (GetEngineConfig().dev_mode && HasTextureManager()) debug_image_ = GetTextureManager().GetImage(name);
    if (MaskLoadedHook()) MaskLoadedHook()();
  }
  width = instance_ ? float(instance_->mask->width) : 0;
  height = instance_ ? float(instance_->mask->height) : 0;
  if (auto_pivot) CentrePivot();  // the instance keeps the pivot it was made with
}

void MaskAreaComponent::Deserialize(lua_State* L) {
  CollidableComponent::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  const char* name = GetStringField(L, "mask");
  SetMask(name ? name : "");
}

void MaskAreaComponent::Serialize(lua_State* L) {
  CollidableComponent::Serialize(L);
  if (!lua_istable(L, -1)) return;
  WriteLayoutString(L, "mask", mask_name_.c_str());
}

bool MaskAreaComponent::IsPointInside(float px, float py) {
  if (!instance_) return false;
  Placement p = GetPlacement();
  return CollisionMaskHit(*instance_, px, py, MaskPlacement{p.x, p.y, p.angle, p.scale_x, p.scale_y});
}

// The shape is placed with the instance's pivot, as the test places the mask.
void MaskAreaComponent::Render() {
  if (!IsDebugDrawingOn() || !instance_) return;
  Placement placement = GetPlacement();
  DrawDebugShape(debug_image_.get(), kDebugColour, width, height, instance_->pivot_x, instance_->pivot_y,
                 placement.scale_x, placement.scale_y);
}

int MaskAreaComponent::LuaSetMask(lua_State* L) {
  SetMask(CheckStringArgument(L, 2));
  return 0;
}

int MaskAreaComponent::LuaMask(lua_State* L) {
  lua_pushstring(L, mask_name_.c_str());
  return 1;
}

}  // namespace brio
