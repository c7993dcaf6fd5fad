// The storage chain as the source of script files.
#include "script/script_file_loader.h"

#include "storage/storage.h"

namespace brio {

char* LoadScriptFileFromStorage(const std::string& path, int* size) {
  return GetStorage().LoadFile(path, size);
}

}  // namespace brio
