// BStore's lookups, typed reads and destruction; the parse lives in bstore_parser.cpp and the
// loading through storage in bstore_storage.cpp.
#include "formats/bstore.h"

#include <vector>

#include "formats/number_text.h"

namespace brio {

// Descendants are released from a work list instead of by recursion, so that a file nesting
// groups a hundred thousand deep cannot exhaust the stack when its tree is freed.
BStore::~BStore() {
  std::vector<std::unique_ptr<BStore>> pending;
  auto take_children = [&pending](GroupMap& groups) {
    for (auto& [key, child] : groups) pending.push_back(std::move(child));
    groups.clear();
  };
  take_children(groups_);
  while (!pending.empty()) {
    std::unique_ptr<BStore> node = std::move(pending.back());
    pending.pop_back();
    take_children(node->groups_);
  }
}

const BValue* BStore::FindValue(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

const BStore* BStore::FindGroup(std::string_view key) const {
  auto found = groups_.find(key);
  return found == groups_.end() ? nullptr : found->second.get();
}

bool BStore::GetBool(std::string_view key, bool& out) const {
  const BValue* value = FindValue(key);
  if (!value) return false;
  out = value->text == "true";
  return true;
}

std::string BStore::GetString(std::string_view key, const std::string& fallback) const {
  const BValue* value = FindValue(key);
  return value ? value->text : fallback;
}

float BStore::GetFloat(std::string_view key, float fallback) const {
  const BValue* value = FindValue(key);
  return value ? ReadLeadingFloat(value->text) : fallback;
}

int BStore::GetInt(std::string_view key, int fallback) const {
  const BValue* value = FindValue(key);
  return value ? ReadLeadingInt(value->text) : fallback;
}

}  // namespace brio
