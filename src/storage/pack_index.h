// The index at the front of a pack file: its layout, the reader that checks every entry against
// the file's size, and the binary search over the sorted names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

// Layout, all integers little-endian 32-bit: header word, entry count, then per entry the name
// length L, stored length, data offset, L name bytes, one scrambled-flag byte and the loaded size.
inline constexpr uint32_t kPackHeaderBytes = 8;
inline constexpr uint32_t kPackEntryFixedBytes = 17;  // an entry's bytes besides its name

struct PackEntry {
  std::string name;            // relative path, '/'-separated
  uint32_t stored_length = 0;  // bytes in the data area
  uint32_t data_offset = 0;    // from the start of the pack file
  bool scrambled = false;      // stored as ScrambleBuffer output
  uint32_t size = 0;           // bytes as loaded (unscrambled)
};

// Reads the index from the start of `file`, whose length is `file_size`. Fails, with the reason,
// when the header, the names or an entry's data do not fit inside the file.
bool ReadPackIndex(std::FILE* file, uint64_t file_size, std::vector<PackEntry>* entries, std::string* reason);

// Binary search by unsigned byte-wise name order; null when absent (or the index is unsorted).
const PackEntry* FindPackEntry(const std::vector<PackEntry>& entries, std::string_view name);

}  // namespace brio
