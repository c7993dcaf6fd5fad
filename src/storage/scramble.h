// The light scrambling of stored files (saves and pack entries): two marker bytes 0x00 0x0F,
// then the content XORed with the build's 48-byte scramble key.
#pragma once

#include <cstddef>
#include <string_view>

namespace brio {

// n + 2 bytes (array new, owned by the caller).
char* ScrambleBuffer(const char* data, size_t n);
// n - 2 bytes (array new), or null unless the data starts with 0x00 0x0F.
char* UnscrambleBuffer(const char* data, size_t n, size_t* out_size);
// The key defaults to the build setting; tools (and tests) may replace it.
void SetScrambleKey(std::string_view key48);

}  // namespace brio
