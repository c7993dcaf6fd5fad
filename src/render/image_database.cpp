// The image database line reader (trimmed names, saturating integers, a warning for short lines)
// and the djb2 name hash.
#include "render/image_database.h"

#include <cstdlib>
#include <limits>

#include "base/report.h"
#include "base/report_sources.h"

namespace brio {
namespace {

// Parses comma-separated atlas descriptions into entries and hashes names. The parser cuts the
// text at newlines, skips blank lines, splits the rest into fields and converts them by position,
// turning each origin and size into edges. A short line costs only itself: it is reported and
// parsing goes on. No state is kept between calls.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t first = text.find_first_not_of(kBlanks);
  // An all-blank text has no last character to find, so it returns empty before the length is
  // computed.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Empty fields are kept so that positions stay fixed: "a,,b" gives three fields and an empty line
// gives one. There is no quoting, so a comma always separates.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    fields.emplace_back(
        line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// atoi without its undefined overflow: out-of-range values saturate.
int ParseInt(const std::string& field) {
  // Leading blanks are skipped and parsing stops at the first non-digit, so " 12px" gives 12 and
  // text without a number gives 0.
  long long value = std::strtoll(field.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(value);
}

int AddSaturated(int a, int b) {
  // The sum is formed in 64 bits, where two ints cannot overflow, and only then held to the int
  // range.
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(sum);
}

float ParseFloat(const std::string& field) { return std::strtof(field.c_str(), nullptr); }

}  // namespace

uint32_t HashName(std::string_view name) {
  uint32_t hash = 5381;
  // Going through signed char fixes the result whether plain char is signed or not: byte 0xE9 adds
  // -23, modulo 2^32.
  for (char c : name) hash = hash * 33u + uint32_t(int32_t(static_cast<signed char>(c)));
  return hash;
}

std::vector<ImageDatabaseEntry> ParseImageDatabase(std::string_view text, const std::string& file_name) {
  std::vector<ImageDatabaseEntry> entries;
  int line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A last line without a newline moves start to the end of the text, which ends the loop.
    start = end == std::string_view::npos ? text.size() : end + 1;
    // Counted before the blank-line test so that warnings give the line's real position in the
    // file.
    ++line_number;
    if (Trim(line).empty()) continue;
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 7) {
      ReportWarning(report_source::kTextureManager, __LINE__,
                    "Image database %s line %d: expected 7 or 8 fields, found %d", file_name.c_str(),
                    line_number, int(fields.size()));
      continue;
    }
    ImageDatabaseEntry entry;
    entry.image_name = std::string(Trim(fields[0]));
    entry.texture_name = std::string(Trim(fields[1]));
    entry.left = ParseInt(fields[2]);
    entry.top = ParseInt(fields[3]);
    // The file stores width and height, the entry stores edges: x 10 and w 30 give right 40.
    entry.right = AddSaturated(entry.left, ParseInt(fields[4]));
    entry.bottom = AddSaturated(entry.top, ParseInt(fields[5]));
    entry.source_file_scale = ParseFloat(fields[6]);
    if (fields.size() > 7) entry.size_factor = ParseFloat(fields[7]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace brio
