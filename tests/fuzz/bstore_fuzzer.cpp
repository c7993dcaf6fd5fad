// Fuzz target of the key-value store: parses arbitrary bytes and walks the tree it built. A fatal
// parse error (ErrorException) is an expected outcome of malformed input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/report.h"
#include "formats/bstore.h"

namespace {

// Every typed read on every scalar of the tree; walked with a work list because fuzzed input
// nests deeply.
void ReadEverything(const brio::BStore& root) {
  std::vector<const brio::BStore*> pending{&root};
  bool flag = false;
  while (!pending.empty()) {
    const brio::BStore* store = pending.back();
    pending.pop_back();
    for (const auto& [key, value] : store->Values()) {
      store->GetBool(key, flag);
      store->GetFloat(key, 0.0f);
      store->GetInt(key, 0);
    }
    for (const auto& [key, group] : store->Groups()) pending.push_back(group.get());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::BStore store;
  try {
    store.Parse(reinterpret_cast<const char*>(data), size, "fuzz.cfg");
  } catch (const brio::ErrorException&) {
    return 0;
  }
  ReadEverything(store);
  return 0;
}
