// The gfx_particle_ script functions: effects handed to scripts as handles, which the scripts
// update and draw themselves.
#pragma once

#include "script/script_api.h"

namespace brio {

// gfx_particle_start … gfx_particle_set_angle.
ScriptFunctionFamily ParticleFunctions();

// Frees the effects that scripts never released; shutdown calls it once the script state is
// closed, before the textures their sprites hold are released.
void ReleaseAllScriptParticleEffects();

}  // namespace brio
