// BStore::LoadFromStorage: the key-value store read from the first container of the storage
// chain that holds the file. Kept apart so the parser itself does not depend on storage.
#include <memory>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/bstore.h"
#include "storage/storage.h"

namespace brio {

BStore BStore::LoadFromStorage(const std::string& path) {
  int size = 0;
  std::unique_ptr<char[]> bytes(GetStorage().TryLoadFile(path, &size));
  if (!bytes)
    ReportError(report_source::kBStore, __LINE__, "Parsing error: can't load file %s", path.c_str());
  BStore store;
  store.Parse(bytes.get(), static_cast<size_t>(size), path);
  return store;
}

}  // namespace brio
