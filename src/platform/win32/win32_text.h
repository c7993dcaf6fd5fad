// UTF-8 and UTF-16 at the boundary to Windows: engine paths and texts are UTF-8, the system's
// wide calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace brio {

// Windows' path limit in UTF-16 units, kept for every path the engine hands the system.
inline constexpr size_t kMaxPathUnits = 260;

// The whole text in UTF-16 (invalid bytes become U+FFFD).
std::wstring Utf8ToWide(std::string_view text);
// A path in UTF-16 with '\' separators; false when it needs more than kMaxPathUnits units (such
// a path is out of reach, as on the system the engine was made for), or when it names what is no
// plain file name: characters Windows forbids in names (':' is a drive's only, else it would name
// a hidden stream of a file; '*' and '?' are let through for a search pattern), control
// characters, or a device such as "CON" or "NUL" (writing a save there would lose it).
bool PathToWide(std::string_view path, std::wstring* wide, bool search_pattern = false);
// Back to UTF-8; at most `max_bytes` bytes, cut before a character that would not fit.
std::string WideToUtf8(std::wstring_view text, size_t max_bytes = std::string::npos);

}  // namespace brio
