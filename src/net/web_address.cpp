// The schemes of addresses the engine opens in the desktop's browser or mail program.
#include "net/web_address.h"

#include <array>

namespace brio {
namespace {

constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http://", "https://", "mailto:"};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view address) {
  for (std::string_view scheme : kOpenableSchemes) {
    if (StartsWithIgnoringCase(address, scheme) && address.size() > scheme.size()) return true;
  }
  return false;
}

}  // namespace brio
