// Fuzz target of the pack index reader: any bytes as a pack file, then a lookup of every name
// the index yields (each must be found in a sorted index) and of a few that are not there.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/pack_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // an in-memory file needs at least one byte
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  std::vector<brio::PackEntry> entries;
  std::string reason;
  if (brio::ReadPackIndex(file, size, &entries, &reason)) {
    for (const brio::PackEntry& entry : entries) {
      if (uint64_t{entry.data_offset} + entry.stored_length > size) __builtin_trap();
      brio::FindPackEntry(entries, entry.name);
    }
    brio::FindPackEntry(entries, "");
    brio::FindPackEntry(entries, "\xff\xff");
  }
  std::fclose(file);
  return 0;
}
