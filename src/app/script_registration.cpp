// The engine's registration lists. Each subsystem offers its classes, function families and
// tables; this file only puts them in the order scripts see them registered.
#include "app/script_registration.h"

#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/scene.h"
#include "script/script_api.h"
#include "script/script_class.h"

namespace brio {
namespace {

// The classes with NewCpp constructors, in the order of the engine's class table.
const ScriptRegistration kEngineClasses[] = {
    &RegisterClass<Scene>,
    &RegisterClass<Layer>,
    &RegisterClass<Entity>,
};

}  // namespace

const ScriptApi& GetEngineScriptApi() {
  static const ScriptApi api{kEngineClasses, {}, {}};
  return api;
}

}  // namespace brio
