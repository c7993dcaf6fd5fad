// The engine's registration lists. Each subsystem offers its classes, function families and
// tables; this file only puts them in the order scripts see them registered.
#include "app/script_registration.h"

#include "app/brio_table_lua.h"
#include "app/diagnostics_lua.h"
#include "app/file_lua.h"
#include "app/input_lua.h"
#include "app/system_lua.h"
#include "app/timer_lua.h"
#include "audio/sound_lua.h"
#include "net/net_lua.h"
#include "particles/particle_lua.h"
#include "render/render_lua.h"
#include "render/texture_lua.h"
#include "scene/animated_bitmap_component.h"
#include "scene/animated_grid_component.h"
#include "scene/bitmap_component.h"
#include "scene/box_area_component.h"
#include "scene/circle_area_component.h"
#include "scene/collision_mask_lua.h"
#include "scene/entity.h"
#include "scene/fader_component.h"
#include "scene/fluid_box_component.h"
#include "scene/full_screen_area_component.h"
#include "scene/layer.h"
#include "scene/lua_component.h"
#include "scene/mask_area_component.h"
#include "scene/particle_component.h"
#include "scene/rectangle_component.h"
#include "scene/scene.h"
#include "scene/text_component.h"
#include "scene/textured_quad_component.h"
#include "scene/video_player_component.h"
#include "script/script_api.h"
#include "script/script_class.h"
#include "text/text_lua.h"

namespace brio {
namespace {

// The classes with NewCpp constructors, in the order of the engine's class table.
const ScriptClassRegistration kEngineClasses[] = {
    ClassRegistration<Scene>,
    ClassRegistration<Layer>,
    ClassRegistration<Entity>,
    ClassRegistration<AnimatedBitmapComponent>,
    ClassRegistration<BitmapComponent>,
    ClassRegistration<BoxAreaComponent>,
    ClassRegistration<FullScreenAreaComponent>,
    ClassRegistration<CircleAreaComponent>,
    ClassRegistration<MaskAreaComponent>,
    ClassRegistration<TextComponent>,
    ClassRegistration<ParticleComponent>,
    ClassRegistration<LuaComponent>,
    ClassRegistration<RectangleComponent>,
    ClassRegistration<FluidBoxComponent>,
    ClassRegistration<AnimatedGridComponent>,
    ClassRegistration<VideoPlayerComponent>,
    ClassRegistration<FaderComponent>,
    ClassRegistration<TexturedQuadComponent>,
};

}  // namespace

// Gathers the class table, the function families and the globals into one ScriptApi and hands out
// the same object on every call. The lists are built on the first call, which C++ makes happen
// once even if threads race. A new subsystem is added by putting its factory at the wanted place
// in a list, since position decides the order of registration.
const ScriptApi& GetEngineScriptApi() {
  // A braced list is evaluated from left to right, so the factories run in the order written, row
  // by row. Being static, the array outlives this call.
  static const ScriptFunctionFamily families[] = {
      TextScriptFunctions(),  GraphicsDitheringFunctions(), TrueTextScriptFunctions(), GraphicsFunctions(),
      ParticleFunctions(),    CollisionMaskFunctions(),     TextureManagerFunctions(), InputScriptFunctions(),
      TimerScriptFunctions(), FileScriptFunctions(),        SystemScriptFunctions(),   SoundScriptFunctions(),
      NetScriptFunctions(),   DiagnosticsScriptFunctions(),
  };
  // Built after the families, also on the first call only. Anything a factory reads while it runs
  // is therefore read at that moment and not again later.
  static const ScriptGlobal globals[] = {
      MouseScriptTable(),
      TouchpadScriptTable(),
      DevModeScriptValue(),
      BrioScriptTable(),
  };
  // Must follow both arrays, which it is built from. All of them have static lifetime, so the
  // returned reference stays usable after the function returns.
  static const ScriptApi api{kEngineClasses, families, globals};
  return api;
}

}  // namespace brio
