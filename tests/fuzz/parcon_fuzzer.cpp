// Fuzz target of the parcon reader: arbitrary bytes (split at the first 0x01 byte into an outer
// and an included file) through the list builder, then every typed read on every list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/report.h"
#include "formats/parcon.h"

namespace {

// Reads each list to its end with every kind of read, then one read past the end, whose fatal
// data error is the expected outcome; walked with a work list because fuzzed input nests deeply.
void ReadEverything(const brio::ParconList& root) {
  std::vector<const brio::ParconList*> pending{&root};
  while (!pending.empty()) {
    brio::ParconCursor cursor(*pending.back());
    pending.pop_back();
    cursor.ListNameIs("generator");
    int turn = 0;
    while (cursor.HasNextString() || cursor.index() + 1 < cursor.list().items.size()) {
      switch (turn++ % 3) {
        case 0:
          cursor.NextFloat(1.0f);
          break;
        case 1:
          cursor.NextInt();
          break;
        default:
          cursor.NextString();
          break;
      }
      if (const brio::ParconList* list = cursor.CurrentList()) pending.push_back(list);
    }
    try {
      cursor.NextFloat(0.0f);
    } catch (const brio::ErrorException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t split = text.find('\x01');
  brio::ParconReader reader;
  reader.OpenText("outer.par", text.substr(0, split));
  if (split != std::string::npos) reader.OpenText("included.par", text.substr(split + 1));
  ReadEverything(reader.ParseRoot());
  return 0;
}
