// LoadStrings: reads a localised-strings file (one "name = value" entry a line, "@@" for values
// over several lines) into a table of texts by name.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "formats/strings_source.h"

namespace brio {

// Texts by entry name; the bytes of the file pass through unchanged (UTF-8 stays UTF-8).
using StringsTable = std::map<std::string, std::string>;

// Longest line, entry name and value a strings file may hold; longer ones are fatal errors.
inline constexpr size_t kMaxStringsLineLength = 16383;
inline constexpr size_t kMaxStringsNameLength = 1023;
inline constexpr size_t kMaxStringsValueLength = 16383;  // line feeds of multi-line values count

// Opens `name` through the source and stores every entry into `table`, replacing entries of the
// same name (so a second file loaded into the same table wins). Returns the number of entries
// stored, or -1 when the source could not open the file. A malformed line is fatal
// ("Error processing file <%s>\n Line %d: %s").
int LoadStrings(StringsSource& source, const std::string& name, StringsTable& table);

}  // namespace brio
