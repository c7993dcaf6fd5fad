// StorageRenderFiles: each RenderFiles operation as the one storage call that answers it (the
// chain for reads and listings, the writable container and the OS flush for screenshots).
#include "render/storage_render_files.h"

#include "platform/file_system.h"
#include "render/render_files.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"

namespace brio {
namespace {

class StorageRenderFiles final : public RenderFiles {
 public:
  char* TryLoadFile(const std::string& path, int* size) override { return GetStorage().TryLoadFile(path, size); }
  char* LoadFile(const std::string& path, int* size) override { return GetStorage().LoadFile(path, size); }
  bool Exists(const std::string& path) override {
    FileInfo info;
    return GetStorage().GetFileInfo(path, &info);
  }
  int Search(const std::string& pattern, FileInfoMap* out) override {
    return GetStorage().Search(pattern, out, true, false);
  }
  std::FILE* OpenWritableFile(const std::string& path) override {
    FileSystemContainer* writable = GetStorage().GetWritableContainer();
    return writable ? writable->OpenFile(path, true) : nullptr;
  }
  void FlushToDisk(std::FILE* file) override { FlushOsFile(file); }
};

StorageRenderFiles g_storage_files;

}  // namespace

void UseStorageForRenderFiles() { SetRenderFiles(&g_storage_files); }

}  // namespace brio
