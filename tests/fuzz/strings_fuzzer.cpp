// Fuzz target of the localised-strings loader: loads arbitrary bytes as a strings file. A fatal
// error (ErrorException) for a malformed line is an expected outcome.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/report.h"
#include "formats/strings_loader.h"
#include "formats/text_strings_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::TextStringsSource source(std::string(reinterpret_cast<const char*>(data), size));
  brio::StringsTable table;
  try {
    brio::LoadStrings(source, "fuzz.txt", table);
  } catch (const brio::ErrorException&) {
  }
  return 0;
}
