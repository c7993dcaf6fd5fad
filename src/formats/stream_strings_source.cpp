// StreamStringsSource: loads the whole strings file through storage and hands its text to the
// line reader of TextStringsSource.
#include "formats/stream_strings_source.h"

#include <memory>

#include "storage/storage.h"

namespace brio {

bool StreamStringsSource::Open(const std::string& name) {
  int size = 0;
  std::unique_ptr<char[]> bytes(GetStorage().LoadFile(name, &size));
  SetText(std::string(bytes.get(), static_cast<size_t>(size)));
  return true;
}

void StreamStringsSource::Close() { SetText(std::string()); }

}  // namespace brio
