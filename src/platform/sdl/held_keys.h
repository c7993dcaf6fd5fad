// HeldKeys: the keys the platform reports as held, kept by the platform itself so that a key
// held through a window rebuild stays one press (SDL forgets its key state with the window).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace brio {

class HeldKeys {
 public:
  struct Press {
    int key;      // the engine code to report: the one the key's first press was reported with
    bool repeat;  // the key was held already
  };
  // A key down of the physical key `id` (SDL's key symbol) with engine code `key`: a repeat when
  // the key is held already or SDL says so.
  Press OnKeyDown(int id, int key, bool repeat);
  // A key up: the engine code its press was reported with (`key` when it was not held).
  int OnKeyUp(int id, int key);

  // The window is being made anew: the keys held now stay held (SDL's releases of the old window
  // are not the player's). Each must be confirmed by a key down (an auto-repeat, or SDL's own
  // resynchronisation of the modifiers) before `deadline_ms`; one that is not was let go while
  // no window was there to hear it.
  void KeepThroughRebuild(uint64_t deadline_ms);
  // The engine codes of kept keys whose deadline has passed; they are no longer held.
  std::vector<int> TakeExpired(uint64_t now_ms);

  bool IsHeld(int id) const { return held_.count(id) != 0; }

 private:
  struct Held {
    int key = 0;
    bool unconfirmed = false;  // kept through a rebuild and not seen down since
  };
  std::map<int, Held> held_;
  uint64_t deadline_ms_ = 0;
};

}  // namespace brio
