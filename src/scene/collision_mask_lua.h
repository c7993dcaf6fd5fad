// The scripts' collision masks: gfx_collision_mask_load, gfx_collision_mask_release,
// gfx_collision_mask_size and gfx_collision_mask_test, as one function family.
#pragma once

#include "script/script_api.h"

namespace brio {

ScriptFunctionFamily CollisionMaskFunctions();

}  // namespace brio
