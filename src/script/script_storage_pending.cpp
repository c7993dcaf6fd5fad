// Script files while the storage library is not part of the build: no container holds any file.
// Removed together with its branch in CMakeLists.txt once brio_storage exists.
#include "script/script_file_loader.h"

#include "base/report.h"

namespace brio {

char* LoadScriptFileFromStorage(const std::string& path, int* size) {
  ReportError("storage", __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
}

}  // namespace brio
