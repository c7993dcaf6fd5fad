// FullScreenAreaComponent's script class; the area itself is all in its header, as it only
// answers yes.
#include "scene/full_screen_area_component.h"

namespace brio {

const ScriptClassInfo FullScreenAreaComponent::kScriptClass{"FullScreenAreaComponent",
                                                            &CollidableComponent::kScriptClass};

}  // namespace brio
