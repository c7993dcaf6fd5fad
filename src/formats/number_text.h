// Numbers read from the start of a text the way the engine's settings readers expect: leading
// white space skipped, the longest numeric prefix used, 0 when there is none.
#pragma once

#include <string_view>

namespace brio {

// Like atoi: optional white space, optional sign, decimal digits. A value beyond the range of int
// is clamped to INT_MIN or INT_MAX instead of overflowing.
int ReadLeadingInt(std::string_view text);

// Like atof in the C locale (the engine never changes the locale): the longest prefix that is a
// decimal floating-point number. Hexadecimal notation and the words "inf" and "nan" are not
// read ("0x10" and "info" read as 0).
float ReadLeadingFloat(std::string_view text);

}  // namespace brio
