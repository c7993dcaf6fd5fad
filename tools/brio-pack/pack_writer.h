// Writing a pack file: the sorted index the engine binary-searches, then every entry's bytes,
// scrambled with the build's key where the author asked for it.
#pragma once

#include <string>
#include <vector>

namespace brio::tools {

struct PackSource {
  std::string name;  // the entry's path inside the pack, '/'-separated
  std::string file;  // where its content is read from
  bool scramble = false;
};

// Every regular file under `directory`, named by its path relative to it, in the index's order
// (unsigned byte-wise); scrambled when its name matches one of `scramble_patterns`.
std::vector<PackSource> CollectPackSources(const std::string& directory,
                                           const std::vector<std::string>& scramble_patterns);

// Writes the pack; false with `error` set when a source cannot be read, the output cannot be
// written, or the pack would pass the 4 GB the index can address.
bool WritePack(const std::vector<PackSource>& sources, const std::string& output, std::string* error);

}  // namespace brio::tools
