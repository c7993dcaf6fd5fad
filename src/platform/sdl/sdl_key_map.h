// Maps SDL key symbols onto the engine's key codes, which follow the Windows virtual-key
// numbering that the scripts' key names are defined in.
#pragma once

#include <SDL.h>

namespace brio {

// The engine key code of an SDL key symbol; 0 for a key the engine has no code for.
// Both Shift, both Ctrl and both Alt keys give the generic code (16, 17, 18), as Windows' key
// messages do. Numpad Enter gives Enter (13), as on Windows; Print Screen gives 42, the code the
// key name "print" stands for (Windows itself never delivers that key's press to a window).
int EngineKeyFromSdl(SDL_Keycode key);

// With NumLock off the keypad's digit and decimal keys are navigation keys, as Windows reports
// them: 8 is up (38), 2 down, 4 left, 6 right, 7 home, 1 end, 9 page up, 3 page down, 0 insert,
// the decimal key delete (46) and 5 the centre key (12). 0 for every other key.
int KeypadNavigationKeyFromSdl(SDL_Keycode key);

}  // namespace brio
