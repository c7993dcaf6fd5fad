// Fuzz target of the key-value store: parses arbitrary bytes and walks the tree it built. A fatal
// parse error (ErrorException) is an expected outcome of malformed input.
#include <cstddef>
#include <cstdint>

#include "base/report.h"
#include "formats/bstore.h"

namespace {

void ReadEverything(const brio::BStore& store) {
  bool flag = false;
  for (const auto& [key, value] : store.Values()) {
    store.GetBool(key, flag);
    store.GetFloat(key, 0.0f);
    store.GetInt(key, 0);
  }
  for (const auto& [key, group] : store.Groups()) ReadEverything(*group);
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
