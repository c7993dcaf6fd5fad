// Which addresses the engine hands to the desktop's opener: web pages and mail only, so that a
// script cannot make the desktop open a local file or start a program through a URL scheme.
#pragma once

#include <string_view>

namespace brio {

// True for an address starting with "http://", "https://" or "mailto:" (scheme in any case).
bool IsOpenableWebAddress(std::string_view address);

}  // namespace brio
