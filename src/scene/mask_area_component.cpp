// MaskAreaComponent: setting the mask (with its warning, debug image and frame-clock reset), the
// mask test and the debug drawing.
#include "scene/mask_area_component.h"

#include <cmath>
#include <utility>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "scene/entity.h"

namespace brio {
namespace {

constexpr float kDebugColour[3] = {0.7f, 1, 0.7f};

std::function<void()>& MaskLoadedHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetMaskLoadedHook(std::function<void()> hook) { MaskLoadedHook() = std::move(hook); }

MaskAreaComponent::~MaskAreaComponent() { ReleaseCollisionMaskInstance(instance_); }

void MaskAreaComponent::SetMask(const std::string& name) {
  ReleaseCollisionMaskInstance(instance_);
  instance_ = nullptr;
  debug_image_.Reset();
  mask_name_ = name;
  if (!name.empty()) {
    instance_ = CreateCollisionMaskInstance(name, MaskChannel::kAlpha, pivot_x, pivot_y);
    if (!instance_) {
      ReportWarning(report_source::kMaskAreaComponent, report_source::kMaskMissingLine,
                    "Can't find mask '%s' in '%s'", name.c_str(), owner() ? owner()->id.c_str() : "");
    }
    if (GetEngineConfig().dev_mode && HasTextureManager()) debug_image_ = GetTextureManager().GetImage(name);
    if (MaskLoadedHook()) MaskLoadedHook()();
  }
  width = instance_ ? float(instance_->mask->width) : 0;
  height = instance_ ? float(instance_->mask->height) : 0;
  if (auto_pivot) CentrePivot();  // the instance keeps the pivot it was made with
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

}  // namespace brio
