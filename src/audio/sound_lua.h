// The script side of the sound system: the snd_ functions.
#pragma once

#include "script/script_api.h"

namespace brio {

// snd_load ... snd_music_volume, in their registration order.
ScriptFunctionFamily SoundScriptFunctions();

}  // namespace brio
