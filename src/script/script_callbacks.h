// The engine callbacks: the script's global functions the engine calls over a run (boot, init,
// update, render, ...), each reported with its own origin from source lua_base.
#pragma once

#include <string_view>

namespace brio {

// Runs init.lua, the file that defines the callbacks. When it stops at an error, the report of a
// callback it did not define carries that error.
void RunInitScript();

// Called whether or not the script defines them (an absent one reports the call error, followed
// by a note naming the callback init.lua does not define).
void CallScriptBoot();
void CallScriptInit();
void CallScriptUpdate(float dt);
void CallScriptRender();

// Called only when the global is not nil.
void CallScriptMusicStopped(std::string_view music_name);
// After a script file changed on disk ran again (developer mode's hot reload).
void CallScriptOnReload(std::string_view path);
void CallScriptRecreate();
void CallScriptOnLostFocus();
void CallScriptOnRegainedFocus();
// Returns whether `exit` was called (false: the script has none, and the engine closes).
bool CallScriptExit();
// Not called at all when there is no script state.
void CallScriptDestroy();

}  // namespace brio
