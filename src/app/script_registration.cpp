// The engine's registration lists. Each subsystem offers its classes, function families and
// tables; this file only puts them in the order scripts see them registered.
#include "app/script_registration.h"

#include "render/render_lua.h"
#include "render/texture_lua.h"
#include "script/script_api.h"

namespace brio {

const ScriptApi& GetEngineScriptApi() {
  static const ScriptFunctionFamily families[] = {
      GraphicsDitheringFunctions(),
      // text: gfx_reset_true_text_cache
      GraphicsFunctions(),
      // particles: gfx_particle_start ... gfx_particle_set_angle
      // collision masks: gfx_collision_mask_load ... gfx_collision_mask_test
      TextureManagerFunctions(),
  };
  static const ScriptApi api{{}, families, {}};
  return api;
}

}  // namespace brio
