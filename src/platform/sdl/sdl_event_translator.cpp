// SDL events to platform events as Windows' window messages give them: virtual-key codes, control
// characters for Backspace/Tab/Enter/Escape, the mouse captured while a button is held.
#include "platform/sdl/sdl_event_translator.h"

#include "platform/character_codes.h"
#include "platform/sdl/sdl_key_map.h"

namespace brio {
namespace {

// Translate sorts each SDL event by type, handles it in place or passes it to the window, key or
// button method, and appends the results to the caller's queue in delivery order. Key events also
// go through held_keys_, which decides the code and repeat flag reported. Mouse motion leaves its
// position behind for later wheel events. ReleaseExpiredKeys works from time instead of an SDL
// event, so its caller must run it regularly, on the same clock as the deadline given to
// KeepHeldKeysThroughRebuild.
PlatformEvent MakeEvent(PlatformEventType type) {
  PlatformEvent event;
  event.type = type;
  return event;
}

// Minimise and restore events carry no size, so it is asked of the window itself. If the id no
// longer names a window, width and height keep the defaults of PlatformEvent.
PlatformEvent MakeResize(Uint32 window_id, bool minimized) {
  PlatformEvent event = MakeEvent(PlatformEventType::kResize);
  if (SDL_Window* window = SDL_GetWindowFromID(window_id)) {
    SDL_GetWindowSize(window, &event.width, &event.height);
  }
  event.minimized = minimized;
  return event;
}

// The character Windows sends along with the key down of these keys.
int ControlCharacterOfKey(SDL_Keycode key) {
  // SDL sends no text input for these keys, so their characters have to be made from the key down;
  // 0 means the key types none here.
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// Engine buttons: 1 left, 2 right, 3 middle; 0 for the others.
int EngineButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

void AppendCharacterEvents(const char* text, std::deque<PlatformEvent>* out) {
  for (int character : EightBitCharactersOfUtf8(text)) {
    PlatformEvent event = MakeEvent(PlatformEventType::kCharacter);
    event.character = character;
    out->push_back(event);
  }
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::deque<PlatformEvent>* out) {
  switch (event.type) {
    case SDL_QUIT: {
      // With quitting on the last window's close switched off, SDL_QUIT only comes from the
      // session: a termination signal or the desktop logging out.
      PlatformEvent close = MakeEvent(PlatformEventType::kCloseRequest);
      close.close_cause = CloseCause::kLogOff;
      out->push_back(close);
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, out);
      break;
    case SDL_TEXTINPUT:
      AppendCharacterEvents(event.text.text, out);
      break;
    case SDL_MOUSEMOTION: {
      PlatformEvent move = MakeEvent(PlatformEventType::kMouseMove);
      move.x = last_x_ = event.motion.x;
      move.y = last_y_ = event.motion.y;
      out->push_back(move);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button, out);
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel (natural scrolling) reports its steps with the opposite sign, so y = -1
      // becomes 1 here and the delta keeps one meaning on either setting.
      int forward = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (forward == 0) break;  // a purely horizontal scroll
      PlatformEvent wheel = MakeEvent(PlatformEventType::kWheel);
      wheel.wheel_delta = forward;
      wheel.x = last_x_;
      wheel.y = last_y_;
      out->push_back(wheel);
      break;
    }
    default:
      break;
  }
}

void SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event, std::deque<PlatformEvent>* out) {
  switch (event.event) {
    // SDL sends this one for size changes made by the program as well as by the user.
    // SDL_WINDOWEVENT_RESIZED accompanies it only for the latter, so handling both would queue the
    // same resize twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      PlatformEvent resize = MakeEvent(PlatformEventType::kResize);
      resize.width = event.data1;
      resize.height = event.data2;
      out->push_back(resize);
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      out->push_back(MakeResize(event.windowID, true));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      out->push_back(MakeResize(event.windowID, false));
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      PlatformEvent activate = MakeEvent(PlatformEventType::kActivate);
      activate.active = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      out->push_back(activate);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE: {
      PlatformEvent close = MakeEvent(PlatformEventType::kCloseRequest);
      close.close_cause = CloseCause::kSystemClose;
      out->push_back(close);
      break;
    }
    default:
      break;
  }
}

void SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& event, std::deque<PlatformEvent>* out) {
  SDL_Keycode symbol = event.keysym.sym;
  // With NumLock off the navigation table is asked first, and a 0 from it falls through to the
  // general map. Keypad 8 thus gives 38 with NumLock off and 104 with it on; keypad Enter is not
  // in the navigation table and gives 13 either way.
  int key = (event.keysym.mod & KMOD_NUM) ? 0 : KeypadNavigationKeyFromSdl(symbol);
  if (key == 0) key = EngineKeyFromSdl(symbol);
  if (key == 0) return;
  if (event.type == SDL_KEYUP) {
    PlatformEvent up = MakeEvent(PlatformEventType::kKeyUp);
    // Held keys are filed under the SDL symbol, not the engine code, so left and right Shift, both
    // 16, are tracked apart. Keypad 8 pressed as 38 is released as 38 even if NumLock was switched
    // on in between.
    up.key = held_keys_.OnKeyUp(symbol, key);
    out->push_back(up);
    return;
  }
  // A key still on record comes back as a repeat even when SDL calls it new, and this call also
  // confirms a key kept through a window rebuild.
  HeldKeys::Press press = held_keys_.OnKeyDown(symbol, key, event.repeat != 0);
  PlatformEvent down = MakeEvent(PlatformEventType::kKeyDown);
  down.key = press.key;
  down.repeat = press.repeat;
  out->push_back(down);
  // The character follows its key down in the queue, and auto-repeats type it again.
  if (int character = ControlCharacterOfKey(symbol)) {
    PlatformEvent typed = MakeEvent(PlatformEventType::kCharacter);
    typed.character = character;
    out->push_back(typed);
  }
}

void SdlEventTranslator::ReleaseExpiredKeys(uint64_t now_ms, std::deque<PlatformEvent>* out) {
  // TakeExpired removes the keys it returns, so each is released once. With a deadline of 11500, a
  // call at 11499 yields nothing and one at 11500 releases the keys still unconfirmed.
  for (int key : held_keys_.TakeExpired(now_ms)) {
    PlatformEvent up = MakeEvent(PlatformEventType::kKeyUp);
    up.key = key;
    out->push_back(up);
  }
}

void SdlEventTranslator::TranslateButton(const SDL_MouseButtonEvent& event, std::deque<PlatformEvent>* out) {
  int button = EngineButtonFromSdl(event.button);
  if (button == 0) return;
  bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Held buttons keep reporting to the window when the pointer leaves it, until all are up.
  if (down) {
    SDL_CaptureMouse(SDL_TRUE);
  } else if (SDL_GetMouseState(nullptr, nullptr) == 0) {
    // The mask from SDL_GetMouseState is zero once no button is down: with left and right held,
    // letting go of right keeps the capture.
    SDL_CaptureMouse(SDL_FALSE);
  }
  PlatformEvent button_event =
      MakeEvent(down ? PlatformEventType::kButtonDown : PlatformEventType::kButtonUp);
  button_event.button = button;
  button_event.x = event.x;
  button_event.y = event.y;
  out->push_back(button_event);
}

}  // namespace brio
