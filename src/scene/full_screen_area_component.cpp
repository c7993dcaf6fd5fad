// FullScreenAreaComponent's script class; the area itself is all in its header, as it only
// answers yes.
#include "scene/full_screen_area_component.h"

namespace brio {

const ScriptClassInfo FullScreenAreaComponent::kScriptClass{
    .name = "FullScreenAreaComponent",
    .base = &CollidableComponent::kScriptClass,
    .about = "A hit area that holds every point: its entity takes every click that reaches it."};

}  // namespace brio
