// Stand-ins for the pack and zip container factories until those containers are built: every
// archive is skipped. The pack and zip container sources replace this file.
#include "base/report.h"
#include "storage/storage.h"

namespace brio {

std::unique_ptr<StorageContainer> OpenPackContainer(const std::string& path, const std::string& prefix) {
  LogMessage("Storage: pack containers are not built in yet, skipping %s", path.c_str());
  return nullptr;
}

std::unique_ptr<StorageContainer> OpenZipContainer(const std::string& path, const std::string& prefix) {
  LogMessage("Storage: zip containers are not built in yet, skipping %s", path.c_str());
  return nullptr;
}

}  // namespace brio
