// The gfx_particle_ functions. A handle is a light userdata (or a full userdata, taken by its
// payload address) of an effect that gfx_particle_start made; a handle that names no living
// effect, never made or already released, raises "<function>(NULL)".
#include "particles/particle_lua.h"

#include <map>
#include <memory>

#include "particles/effect_loader.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// The effects scripts hold, by handle.
std::map<const void*, std::unique_ptr<ParticleEffect>>& ScriptEffects() {
  // Built on the first call and shared by each function below. The key is the address of the
  // effect that the unique_ptr beside it owns, so erasing an entry also deletes its effect.
  static std::map<const void*, std::unique_ptr<ParticleEffect>> effects;
  return effects;
}

// Turns a script argument into an effect by looking its address up in the map. The handle itself
// is never dereferenced, so a stray pointer simply isn't found. A missing argument, nil, number or
// string becomes null and ends at the same error. The last line reads `found` unconditionally, so
// it relies on RaiseScriptError not returning.
ParticleEffect* CheckEffect(lua_State* L, int index, const char* function) {
  int type = lua_type(L, index);
  void* handle = type == LUA_TLIGHTUSERDATA || type == LUA_TUSERDATA ? lua_touserdata(L, index) : nullptr;
  auto found = handle ? ScriptEffects().find(handle) : ScriptEffects().end();
  if (found == ScriptEffects().end()) RaiseScriptError(L, "%s(NULL)", function);
  return found->second.get();
}

// Arguments are read before anything is loaded, so a wrong file argument raises with no effect
// made. Returning 0 hands the script no value, which an assignment sees as nil.
int GfxParticleStart(lua_State* L) {
  const char* file = CheckStringArgument(L, 1);
  float x = OptNumberArgument(L, 2, 0), y = OptNumberArgument(L, 3, 0);
  std::unique_ptr<ParticleEffect> effect = LoadEffect(file);
  if (!effect) return 0;
  effect->SetEmitterPosition(x, y);
  // The address is taken before the move, which leaves `effect` null; it serves as both map key
  // and script handle.
  ParticleEffect* handle = effect.get();
  ScriptEffects()[handle] = std::move(effect);
  lua_pushlightuserdata(L, handle);
  return 1;
}

int GfxParticleRestart(lua_State* L) {
  CheckEffect(L, 1, "gfx_particle_restart")->Restart();
  return 0;
}

int GfxParticleStop(lua_State* L) {
  ParticleEffect* effect = CheckEffect(L, 1, "gfx_particle_stop");
  // Lua counts 1 or "true" as true, but only a real boolean passes here. Restart sets the emitters
  // running again, so Stop has to come after it.
  if (lua_isboolean(L, 2) && lua_toboolean(L, 2)) effect->Restart();
  effect->Stop();
  return 0;
}

int GfxParticleRelease(lua_State* L) {
  // The check comes first so that a second release of the same handle raises instead of passing
  // silently. After the erase `effect` dangles.
  ParticleEffect* effect = CheckEffect(L, 1, "gfx_particle_release");
  ScriptEffects().erase(effect);
  return 0;
}

int GfxParticleUpdate(lua_State* L) {
  ParticleEffect* effect = CheckEffect(L, 1, "gfx_particle_update");
  // Stepping comes before the query, so the boolean describes the state after this step; a script
  // can release the effect on the first false.
  effect->Step(OptNumberArgument(L, 2, 0));
  lua_pushboolean(L, effect->IsAlive());
  return 1;
}

int GfxParticleRender(lua_State* L) {
  CheckEffect(L, 1, "gfx_particle_render")->Render();
  return 0;
}

int GfxParticleSetPos(lua_State* L) {
  ParticleEffect* effect = CheckEffect(L, 1, "gfx_particle_set_pos");
  // A missing coordinate counts as 0 rather than as unchanged: with (handle, 50) the emitters go
  // to (50, 0).
  effect->SetEmitterPosition(OptNumberArgument(L, 2, 0), OptNumberArgument(L, 3, 0));
  return 0;
}

int GfxParticleSetAngle(lua_State* L) {
  CheckEffect(L, 1, "gfx_particle_set_angle")->SetGeneratorAngle(OptNumberArgument(L, 2, 0));
  return 0;
}

// The names here are repeated as literals in the CheckEffect calls, so a rename must change both
// or the error names the old function.
const ScriptFunction kParticleFunctions[] = {
    {"gfx_particle_start",
     Native<&GfxParticleStart>,
     {"file, [x = 0, y = 0] → handle",
      "loads the effect with its emitters at (x, y); nothing when the file is not found or holds no "
      "`generator`. A file that is neither text nor a number raises \"Wrong argument for function\""}},
    {"gfx_particle_restart",
     Native<&GfxParticleRestart>,
     {"handle", "every particle dead, the emitters' clocks at 0 and running"}},
    {"gfx_particle_stop",
     Native<&GfxParticleStop>,
     {"handle, [restart]",
      "the emitters stop; the particles live on and fade, unless restart is the boolean true (then they all "
      "go at once)"}},
    {"gfx_particle_release",
     Native<&GfxParticleRelease>,
     {"handle", "deletes the effect; the handle must not be used again"}},
    {"gfx_particle_update",
     Native<&GfxParticleUpdate>,
     {"handle, dt → boolean",
      "moves the particles and runs the emitters by dt seconds (0 when not a number); true while an emitter "
      "runs or a particle lives"}},
    {"gfx_particle_render", Native<&GfxParticleRender>, {"handle", "draws every generator in order"}},
    {"gfx_particle_set_pos",
     Native<&GfxParticleSetPos>,
     {"handle, x, y", "moves the emitters (not the particles already emitted)"}},
    {"gfx_particle_set_angle",
     Native<&GfxParticleSetAngle>,
     {"handle, degrees", "turns the emission shapes of the effect's generators"}},
};

}  // namespace

ScriptFunctionFamily ParticleFunctions() {
  return {.title = "Particle effects (`gfx_particle_`)",
          .about =
              "An effect is loaded from an effect file (see [Effect files](../README.md#effect-files)) and "
              "handed to the script as a handle, which the script updates and draws itself; its particles "
              "are drawn at their emitter-space coordinates, in the current batch layer. A handle that is "
              "not one `gfx_particle_start` returned, or was released, raises \"<function>(NULL)\" (a script "
              "error that `pcall` catches).",
          .functions = kParticleFunctions};
}

// The map outlives this call, being a function static; left to itself it would free its effects
// only at process exit. Afterwards it is empty, and an old handle raises as a released one does.
void ReleaseAllScriptParticleEffects() { ScriptEffects().clear(); }

}  // namespace brio
