// Storage: the ordered chain of containers every read goes through, the writable container and
// the working-directory container, and the start-up mount order.
#pragma once

#include <cstdio>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "storage/container.h"

namespace brio {

class FileSystemContainer;

// How a directory joins the chain.
struct DirectoryMount {
  bool writable = false;  // made when missing, and becomes the writable container
  bool at_front = false;  // searched before everything mounted so far, else after
};

// What the start-up mount order needs from the configuration.
struct MountSettings {
  bool portable = false;
  std::string portable_directory = "user";
  std::string writable_directory = "Fennel Games/Brio Engine";
  std::string language_directory = "lang";
  std::string language = "en";
  std::vector<std::string> custom_data_sources;
};

class Storage {
 public:
  Storage();
  ~Storage();

  bool AddDirectoryStorage(const std::string& path, DirectoryMount mount = {});
  bool AddWritableStorage(const std::string& subdirectory);
  bool AddPackStorage(const std::string& path, const std::string& prefix, bool at_front);
  bool AddZipStorage(const std::string& path, const std::string& prefix);

  // The first container that holds `path`; fatal "Storage: LoadFile - file not found: %s" when none.
  char* LoadFile(const std::string& path, int* size);
  char* TryLoadFile(const std::string& path, int* size);  // null when none holds it
  bool GetFileInfo(const std::string& path, FileInfo* out);
  int Search(const std::string& pattern, FileInfoMap* out, EntryKinds kinds);
  std::FILE* OpenFileDirectly(const std::string& path);     // directory containers only; fatal when absent
  std::FILE* TryOpenFileDirectly(const std::string& path);  // null when no directory container has it

  // Writers must cope with no writable container (the per-user place could be neither found nor
  // created): GetWritableContainer is then null and GetWritablePath gives the path unchanged,
  // so check the container before writing and skip the write when there is none.
  std::string GetWritablePath(const std::string& relative) const;
  FileSystemContainer* GetWritableContainer() const;
  FileSystemContainer* GetWorkingDirectoryContainer() const;
  const std::string& GetWorkingDirectory() const;
  const std::string& GetWritablePlace() const;

  // The default mounts of start-up, after the configuration has been read: MountWritable, the
  // "Storage: Writable container at %s" line (LogWritableContainer), then MountData. Start-up
  // calls the three itself, because it logs other lines between the first two.
  void MountDefaultData(const MountSettings& settings);
  bool MountWritable(const MountSettings& settings);  // false (logged) when none could be mounted
  void LogWritableContainer() const;
  void MountData(const MountSettings& settings);  // language directory, then the data sources

  const std::vector<std::unique_ptr<StorageContainer>>& Chain() const;

 private:
  void Insert(std::unique_ptr<StorageContainer> container, bool at_front);
  bool AddArchive(std::unique_ptr<StorageContainer> container, bool at_front);
  void MountLanguageDirectory(const MountSettings& settings);
  void MountDefaultSources(const std::string& language);
  std::string ChooseLanguagePack(const std::string& language);
  bool IsArchivePresent(const std::string& name);

  std::string working_directory_;
  std::string writable_place_;
  // The sound thread walks the chain (GetFileInfo, Search, OpenFileDirectly) while scripts on the
  // main thread may mount more: those walks read under this lock, and mounting writes under it.
  mutable std::shared_mutex chain_mutex_;
  std::vector<std::unique_ptr<StorageContainer>> chain_;
  FileSystemContainer* writable_container_ = nullptr;  // one of chain_, or none
  std::unique_ptr<FileSystemContainer> working_directory_container_;
};

// InitStorage creates the process-wide storage (working directory, writable place,
// working-directory container); ShutdownStorage deletes every container, last at shutdown.
void InitStorage();
void ShutdownStorage();
Storage& GetStorage();
bool HasStorage();

// The pack and zip containers, opened over an already resolved path; null when the file cannot
// be mounted (the container has logged why). Defined by the pack and zip container sources.
std::unique_ptr<StorageContainer> OpenPackContainer(const std::string& path, const std::string& prefix);
std::unique_ptr<StorageContainer> OpenZipContainer(const std::string& path, const std::string& prefix);

}  // namespace brio
