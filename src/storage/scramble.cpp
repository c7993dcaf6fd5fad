// The scrambling of stored files: two marker bytes, then the content XORed with the 48-byte key
// that the build and the game-data tools share.
#include "storage/scramble.h"

#include <cstring>
#include <string>

#include "base/build_settings.h"

namespace brio {
namespace {

constexpr size_t kKeyLength = 48;
constexpr char kMarker[2] = {0x00, 0x0F};

std::string& ScrambleKey() {
  static std::string key(kBuildScrambleKey, kKeyLength);
  return key;
}

// XOR is its own inverse, so both directions share this loop.
void XorWithKey(const char* from, char* to, size_t n) {
  const std::string& key = ScrambleKey();
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<char>(from[i] ^ key[i % kKeyLength]);
}

}  // namespace

char* ScrambleBuffer(const char* data, size_t n) {
  char* result = new char[n + 2];
  std::memcpy(result, kMarker, 2);
  XorWithKey(data, result + 2, n);
  return result;
}

char* UnscrambleBuffer(const char* data, size_t n, size_t* out_size) {
  if (n < 2 || data[0] != kMarker[0] || data[1] != kMarker[1]) return nullptr;
  char* result = new char[n - 2];
  XorWithKey(data + 2, result, n - 2);
  if (out_size) *out_size = n - 2;
  return result;
}

// A key of another length would break the i mod 48 rule, so it is cut or padded with zeros.
void SetScrambleKey(std::string_view key48) {
  std::string key(key48.substr(0, kKeyLength));
  key.resize(kKeyLength, '\0');
  ScrambleKey() = key;
}

}  // namespace brio
