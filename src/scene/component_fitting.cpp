// FindFitBounds: the "*" union or the named sibling's bounds, with the fatal error for a name
// that no living sibling has.
#include "scene/component_fitting.h"

#include "base/report.h"
#include "scene/entity.h"

namespace brio {

bool FindFitBounds(const BaseComponent& component, const std::string& target, const FitFailure& failure,
                   Bounds* bounds) {
  Entity* owner = component.owner();
  if (!owner) return false;
  if (target == "*") return GetComponentBoundsUnion(*owner, bounds, &component);
  BaseComponent* sibling = FindLivingById(owner->components(), target.c_str());
  if (!sibling)
    ReportError(failure.source, __LINE__, "%s: component %s not found", failure.key, target.c_str());
  return sibling->GetBounds(bounds);
}

}  // namespace brio
