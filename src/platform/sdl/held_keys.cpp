// HeldKeys: the platform's own record of the keys held, with the keys kept through a window
// rebuild until a key down confirms them or their deadline passes.
#include "platform/sdl/held_keys.h"

namespace brio {

HeldKeys::Press HeldKeys::OnKeyDown(int id, int key, bool repeat) {
  auto [entry, inserted] = held_.try_emplace(id, Held{key, false});
  entry->second.unconfirmed = false;
  return Press{entry->second.key, repeat || !inserted};
}

int HeldKeys::OnKeyUp(int id, int key) {
  auto found = held_.find(id);
  if (found == held_.end()) return key;
  int pressed_as = found->second.key;
  held_.erase(found);
  return pressed_as;
}

void HeldKeys::KeepThroughRebuild(uint64_t deadline_ms) {
  for (auto& [id, held] : held_) held.unconfirmed = true;
  deadline_ms_ = deadline_ms;
}

std::vector<int> HeldKeys::TakeExpired(uint64_t now_ms) {
  std::vector<int> released;
  if (now_ms < deadline_ms_) return released;
  std::erase_if(held_, [&released](const auto& entry) {
    if (!entry.second.unconfirmed) return false;
    released.push_back(entry.second.key);
    return true;
  });
  return released;
}

}  // namespace brio
