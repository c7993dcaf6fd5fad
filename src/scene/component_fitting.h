// Fitting a drawing component to another: the rectangle a rectangle or fluid box grows to cover,
// either one sibling named by id or, with "*", the union of the entity's components.
#pragma once

#include <string>

#include "scene/component.h"

namespace brio {

// How a fitting component reports a target that names no component (a fatal error).
// "<key>: component <id> not found", from `source`.
struct FitFailure {
  const char* source;
  const char* key;  // the layout key naming the target, as "rectangle/fitToComponent"
};

// The rectangle `component` fits to in its owner's space; false when there is nothing to fit to
// (no owner, no bounds). A target naming no living sibling is the fatal error `failure`.
bool FindFitBounds(const BaseComponent& component, const std::string& target, const FitFailure& failure,
                   Bounds* bounds);

}  // namespace brio
