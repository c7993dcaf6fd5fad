// Fuzz target: arbitrary text through the image database reader and the name hash of every
// name it yields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/image_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const brio::ImageDatabaseEntry& entry : brio::ParseImageDatabase(text, "db/fuzz")) {
    brio::HashName(entry.image_name);
    brio::HashName(entry.texture_name);
  }
  return 0;
}
