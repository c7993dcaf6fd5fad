// Turns SDL's events into the engine's platform events: window size and activation, close
// requests, keys with their engine codes and the platform's own held state, 8-bit characters,
// pointer, buttons and wheel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/platform.h"
#include "platform/sdl/held_keys.h"

namespace brio {

class SdlEventTranslator {
 public:
  // Appends what `event` stands for to `out`: nothing, one event, or several (a text input of
  // many characters; a key that also types a control character).
  void Translate(const SDL_Event& event, std::deque<PlatformEvent>* out);

  // Around a window rebuild: the keys held now stay held, reported as repeats, never pressed
  // anew, until they are released (see HeldKeys); a kept key that gives no sign by `deadline_ms`
  // is released by ReleaseExpiredKeys.
  void KeepHeldKeysThroughRebuild(uint64_t deadline_ms) { held_keys_.KeepThroughRebuild(deadline_ms); }
  void ReleaseExpiredKeys(uint64_t now_ms, std::deque<PlatformEvent>* out);

 private:
  void TranslateWindowEvent(const SDL_WindowEvent& event, std::deque<PlatformEvent>* out);
  void TranslateKey(const SDL_KeyboardEvent& event, std::deque<PlatformEvent>* out);
  void TranslateButton(const SDL_MouseButtonEvent& event, std::deque<PlatformEvent>* out);

  int last_x_ = 0, last_y_ = 0;  // the last pointer move: where wheel events happen
  HeldKeys held_keys_;
};

// The code points of UTF-8 `text` that fit in 8 bits, each as one character event; longer code
// points and malformed bytes are dropped.
void AppendCharacterEvents(const char* text, std::deque<PlatformEvent>* out);

}  // namespace brio
