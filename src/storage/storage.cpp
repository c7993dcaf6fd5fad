// The storage manager: the chain of containers and its walks, the writable and working-directory
// containers, mount-path resolution, the start-up mount order, and the process-wide instance.
#include "storage/storage.h"

#include <mutex>

#include "base/report.h"
#include "base/report_sources.h"
#include "platform/platform.h"
#include "storage/file_system_container.h"
#include "storage/path.h"

namespace brio {
namespace {

// The per-user directory under which the writable container lives.
std::string FindWritablePlace() {
  // NormalizePath trims any trailing '/', so AddWritableStorage can join with its own '/' and
  // never double it.
  std::string place = NormalizePath(GetUserDataDirectory());
  if (place.empty())
    ReportError(report_source::kStorage, __LINE__, "Storage: can't find the default place to write data");
  return place;
}

// Absolute paths (a drive letter, or a leading separator) are used exactly as given; anything
// else is taken relative to the working directory.
std::string ResolveMountPath(const std::string& path) {
  // "C:/mods" and "/mods" come back unchanged, not even normalised; "data" becomes the working
  // directory followed by "/data".
  bool absolute =
      (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
  return absolute ? path : MakeAbsolutePath(path);
}

}  // namespace

// The working-directory container is kept outside the chain, so file lookups never walk it;
// IsArchivePresent asks it separately. It stays null when Init fails, and users have to test for
// that.
Storage::Storage() : working_directory_(MakeAbsolutePath("")), writable_place_(FindWritablePlace()) {
  auto container = std::make_unique<FileSystemContainer>();
  if (container->Init(working_directory_, false)) working_directory_container_ = std::move(container);
}

Storage::~Storage() = default;

// The only place that changes the chain. Callers build and open the container beforehand, so the
// exclusive lock covers just the insertion. The caller must not already hold chain_mutex_, which
// is not recursive.
void Storage::Insert(std::unique_ptr<StorageContainer> container, bool at_front) {
  std::unique_lock<std::shared_mutex> lock(chain_mutex_);
  chain_.insert(at_front ? chain_.begin() : chain_.end(), std::move(container));
}

bool Storage::AddDirectoryStorage(const std::string& path, DirectoryMount mount) {
  LogMessage("Adding directory storage with path:%s", path.c_str());
  auto container = std::make_unique<FileSystemContainer>();
  if (!container->Init(ResolveMountPath(path), mount.writable)) return false;
  // A borrowed pointer: the chain owns the container, and moving the unique_ptr below leaves the
  // object where it is. A second writable mount redirects writes to itself, while the earlier
  // container stays in the chain for reading.
  if (mount.writable) writable_container_ = container.get();
  Insert(std::move(container), mount.at_front);
  return true;
}

bool Storage::AddWritableStorage(const std::string& subdirectory) {
  return AddDirectoryStorage(writable_place_ + "/" + subdirectory, {.writable = true});
}

// The openers return null when an archive cannot be mounted. Refusing it here keeps null out of
// the chain, whose walks dereference every element without a test.
bool Storage::AddArchive(std::unique_ptr<StorageContainer> container, bool at_front) {
  if (!container) return false;
  Insert(std::move(container), at_front);
  return true;
}

bool Storage::AddPackStorage(const std::string& path, const std::string& prefix, bool at_front) {
  LogMessage("Adding pack storage with path:%s with prefix:%s", path.c_str(), prefix.c_str());
  return AddArchive(OpenPackContainer(ResolveMountPath(path), prefix), at_front);
}

bool Storage::AddZipStorage(const std::string& path, const std::string& prefix) {
  LogMessage("Adding zip storage with path:%s with prefix:%s", path.c_str(), prefix.c_str());
  return AddArchive(OpenZipContainer(ResolveMountPath(path), prefix), false);
}

char* Storage::LoadFile(const std::string& path, int* size) {
  char* data = TryLoadFile(path, size);
  if (!data)
    ReportError(report_source::kStorage, __LINE__, "Storage: LoadFile - file not found: %s", path.c_str());
  return data;
}

// The first container to return a buffer wins and hides the same path further back. An empty pack
// entry still yields a non-null buffer, so it counts as found and ends the walk.
char* Storage::TryLoadFile(const std::string& path, int* size) {
  for (const auto& container : chain_) {
    if (char* data = container->LoadFile(path, size)) return data;
  }
  return nullptr;
}

bool Storage::GetFileInfo(const std::string& path, FileInfo* out) {
  std::shared_lock<std::shared_mutex> lock(chain_mutex_);
  for (const auto& container : chain_) {
    if (container->GetFileInfo(path, out)) return true;
  }
  return false;
}

// Containers are asked front to back and List never replaces a name, so the frontmost wins.
int Storage::Search(const std::string& pattern, FileInfoMap* out, EntryKinds kinds) {
  std::shared_lock<std::shared_mutex> lock(chain_mutex_);
  int found = 0;
  // PackContainer::List counts only names it really adds, so a name already supplied by a
  // container nearer the front does not raise the total again.
  for (const auto& container : chain_) found += container->List(pattern, out, kinds);
  return found;
}

std::FILE* Storage::OpenFileDirectly(const std::string& path) {
  if (std::FILE* file = TryOpenFileDirectly(path)) return file;
  ReportError(report_source::kStorage, __LINE__, "Storage: OpenFileDirectly - file not found: %s",
              path.c_str());
}

std::FILE* Storage::TryOpenFileDirectly(const std::string& path) {
  std::shared_lock<std::shared_mutex> lock(chain_mutex_);
  for (const auto& container : chain_) {
    // The cast below relies on IsFileSystem being true for FileSystemContainer alone; another
    // class answering true would make it invalid. Files that exist only inside an archive are
    // therefore not found here.
    if (!container->IsFileSystem()) continue;
    if (std::FILE* file = static_cast<FileSystemContainer*>(container.get())->OpenFile(path, false))
      return file;
  }
  return nullptr;
}

std::string Storage::GetWritablePath(const std::string& relative) const {
  // The root already ends in '/', so plain concatenation is enough. Without a writable container
  // the relative path is returned as it is, and the system resolves it against the process's
  // current directory.
  return writable_container_ ? writable_container_->GetRootPath() + relative : relative;
}

FileSystemContainer* Storage::GetWritableContainer() const { return writable_container_; }

FileSystemContainer* Storage::GetWorkingDirectoryContainer() const {
  return working_directory_container_.get();
}

const std::string& Storage::GetWorkingDirectory() const { return working_directory_; }

const std::string& Storage::GetWritablePlace() const { return writable_place_; }

const std::vector<std::unique_ptr<StorageContainer>>& Storage::Chain() const { return chain_; }

void Storage::MountDefaultData(const MountSettings& settings) {
  // A failed writable mount does not stop the start-up: the result is ignored here and the data is
  // mounted all the same.
  MountWritable(settings);
  LogWritableContainer();
  MountData(settings);
}

bool Storage::MountWritable(const MountSettings& settings) {
  bool mounted = settings.portable ? AddDirectoryStorage(settings.portable_directory, {.writable = true})
                                   : AddWritableStorage(settings.writable_directory);
  if (!mounted) {
    LogMessage("Storage: No writable container could be mounted; nothing will be saved in this run");
  }
  return mounted;
}

void Storage::LogWritableContainer() const {
  if (!writable_container_) return;  // MountWritable has said why
  LogMessage("Storage: Writable container at %s", writable_container_->GetRootPath().c_str());
}

void Storage::MountData(const MountSettings& settings) {
  // The language directory is mounted in both cases; custom sources replace only the default ones.
  // A source that fails to mount is passed over and the loop goes on.
  MountLanguageDirectory(settings);
  if (settings.custom_data_sources.empty()) {
    MountDefaultSources(settings.language);
    return;
  }
  for (const std::string& source : settings.custom_data_sources) AddDirectoryStorage(source);
}

void Storage::MountLanguageDirectory(const MountSettings& settings) {
  // English is a fallback, not an addition: it is tried only when the chosen language's directory
  // fails to mount, and not a second time when that language is already "en".
  if (AddDirectoryStorage(settings.language_directory + "/" + settings.language)) return;
  if (settings.language != "en") AddDirectoryStorage(settings.language_directory + "/en");
}

void Storage::MountDefaultSources(const std::string& language) {
  AddDirectoryStorage("data");
  // Packs and zips are appended at the back, so their mounting order is their priority: language
  // pack, data.pck, data_3.pak, data_2.pak, data_1.pak, data.pak. A file in both data_3.pak and
  // data_1.pak is served from data_3.pak.
  AddPackStorage(ChooseLanguagePack(language), "", false);
  AddPackStorage("data.pck", "", false);
  for (const char* name : {"data_3.pak", "data_2.pak", "data_1.pak"}) {
    if (IsArchivePresent(name)) AddZipStorage(name, "");
  }
  AddZipStorage("data.pak", "");  // logs and skips when the archive is absent
}

// The language's own pack when it is present, else the English one.
std::string Storage::ChooseLanguagePack(const std::string& language) {
  // For "de" this gives "lang_de.pck", or "lang_en.pck" when that one is not present. The fallback
  // is not checked itself, so its mount may still fail.
  std::string pack = "lang_" + language + ".pck";
  return IsArchivePresent(pack) ? pack : "lang_en.pck";
}

// Whether an optional archive is there: the chain mounted so far holds the name, or the working
// directory does, which is where the mount resolves and opens it.
bool Storage::IsArchivePresent(const std::string& name) {
  FileInfo info;
  // GetFileInfo releases its shared lock before returning, so the mount that follows can take the
  // lock exclusively.
  if (GetFileInfo(name, &info)) return true;
  return working_directory_container_ && working_directory_container_->GetFileInfo(name, &info);
}

namespace {

std::unique_ptr<Storage>& StorageInstance() {
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other files' globals.
  static std::unique_ptr<Storage> instance;
  return instance;
}

}  // namespace

void InitStorage() {
  // The old instance is destroyed first, so its containers and open pack files are gone before the
  // new one is built. References obtained earlier from GetStorage dangle after this, and all
  // mounts have to be made again.
  StorageInstance().reset();
  StorageInstance() = std::make_unique<Storage>();
}

void ShutdownStorage() { StorageInstance().reset(); }

Storage& GetStorage() {
  if (!StorageInstance()) ReportError(report_source::kStorage, __LINE__, "Storage: used before InitStorage");
  return *StorageInstance();
}

// Lets code that may run before InitStorage or after ShutdownStorage test for the instance without
// raising GetStorage's error.
bool HasStorage() { return static_cast<bool>(StorageInstance()); }

}  // namespace brio
