// The image database format: text files under "db/" whose lines place named images inside atlas
// textures ("image, texture, x, y, w, h, sourceFileScale[, sizeFactor]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

struct ImageDatabaseEntry {
  std::string image_name;
  std::string texture_name;
  int left = 0, top = 0, right = 0, bottom = 0;  // texture pixels
  float source_file_scale = 1.0f;                // the seventh field
  float size_factor = 1.0f;                      // the eighth field; 1.0 when absent
};

// The djb2 hash by which images and textures are known: 5381, then h × 33 + b for each byte taken
// as a signed char, wrapping at 32 bits.
uint32_t HashName(std::string_view name);

// The entries of one database file in line order. Blank lines are skipped; a line with fewer than
// seven fields is skipped with a warning naming `file_name` and the line number.
std::vector<ImageDatabaseEntry> ParseImageDatabase(std::string_view text, const std::string& file_name);

}  // namespace brio
