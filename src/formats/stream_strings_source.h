// StreamStringsSource: a strings file read from the first container of the storage chain that
// holds it. Kept apart so the strings loader itself does not depend on storage.
#pragma once

#include <string>

#include "formats/text_strings_source.h"

namespace brio {

class StreamStringsSource : public TextStringsSource {
 public:
  // A file that no container holds is fatal ("Storage: LoadFile - file not found: %s").
  bool Open(const std::string& name) override;
  void Close() override;
};

}  // namespace brio
