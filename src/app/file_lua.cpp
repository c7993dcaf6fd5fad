// The `file_` family, each function one storage operation between argument and result
// conversions; paths that scripts write (or file_load reads) must stay inside their container.
#include "app/file_lua.h"

#include <cstring>

#include "app/strings_lua.h"
#include "script/script_arguments.h"
#include "script/script_call.h"
#include "storage/file_system_container.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

// Script errors long-jump in the C build of Lua: every function below reads and checks its
// arguments as the interpreter's own strings before it makes any engine object.

bool InWorkingDirectory(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TSTRING &&
         std::strcmp(lua_tostring(L, index), "in_working_directory") == 0;
}

using Reach = FileSystemContainer::Reach;

// An absolute path or a ".." component would reach past the container's root, and so would a
// link inside the container that leads elsewhere (one a script has no means to make, but a
// downloaded save folder may bring). Loads and writes go through every link on the way; deletes
// and renames act on the last component itself.
void CheckInsideContainer(lua_State* L, const FileSystemContainer* container, const char* path, Reach reach) {
  if (!IsPathInsideContainer(path) || (container && !container->Contains(path, reach))) {
    RaiseScriptError(L, "Invalid path: %s", path);
  }
}

FileSystemContainer* WritableContainer() { return GetStorage().GetWritableContainer(); }

FileSystemContainer* ChosenContainer(bool in_working_directory) {
  Storage& storage = GetStorage();
  return in_working_directory ? storage.GetWorkingDirectoryContainer() : storage.GetWritableContainer();
}

char* LoadChosenFile(const char* path, bool in_working_directory, int* size) {
  if (!in_working_directory) return GetStorage().TryLoadFile(path, size);
  FileSystemContainer* container = GetStorage().GetWorkingDirectoryContainer();
  return container ? container->LoadFile(path, size) : nullptr;
}

int FileLoad(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  if (!path || !*path) RaiseScriptError(L, "Can't open - file name is empty!");
  bool in_working_directory = InWorkingDirectory(L, 2);
  // Through the chain the writable container answers first: its links are the ones to check. The
  // game's own folder may lead elsewhere through links (data installed apart), and is read as it is.
  CheckInsideContainer(L, in_working_directory ? nullptr : WritableContainer(), path,
                       Reach::kThroughLastComponent);
  int size = 0;
  char* bytes = LoadChosenFile(path, in_working_directory, &size);
  if (!bytes) RaiseScriptError(L, "Can't find file %s!", path);
  lua_pushlstring(L, bytes, size);
  delete[] bytes;
  return 1;
}

int FileSave(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  if (!path || !*path) RaiseScriptError(L, "Can't save - file name is empty!");
  FileSystemContainer* container = ChosenContainer(InWorkingDirectory(L, 4));
  CheckInsideContainer(L, container, path, Reach::kThroughLastComponent);
  // Data that is neither text nor a number reads as empty text, like every text argument.
  size_t length = 0;
  const char* data = lua_isstring(L, 2) ? lua_tolstring(L, 2, &length) : "";
  bool scramble = OptFlagArgument(L, 3, false);
  if (!container) RaiseScriptError(L, "Can't save %s - there is no writable directory", path);
  container->SaveAtomically(path, data, static_cast<int>(length), scramble);
  return 0;
}

int FileExists(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  bool files = OptFlagArgument(L, 2, true);
  bool dirs = OptFlagArgument(L, 3, true);
  FileInfo info;
  bool found = path && GetStorage().GetFileInfo(path, &info);
  lua_pushboolean(L, found && ((files && info.size >= 0) || (dirs && info.size < 0)));
  return 1;
}

// One entry per name of the whole chain (the frontmost container's size wins), in byte order;
// with full paths the keys keep the pattern's directory. A pattern without a directory gives the
// bare names, not "/name": the full paths must be names file_load and file_exists accept.
int FileSearch(lua_State* L) {
  const char* pattern = OptStringArgument(L, 1);
  EntryKinds kinds{.files = OptFlagArgument(L, 2, true), .dirs = OptFlagArgument(L, 3, true)};
  bool full_paths = OptFlagArgument(L, 4, false);
  std::string normalized = NormalizePath(pattern ? pattern : "");
  std::string directory = GetDirectoryFromPath(normalized);
  std::string prefix = full_paths && !directory.empty() ? directory + "/" : "";
  FileInfoMap found;
  GetStorage().Search(normalized, &found, kinds);
  lua_createtable(L, 0, static_cast<int>(found.size()));
  for (const auto& [name, info] : found) {
    lua_pushstring(L, (prefix + name).c_str());
    lua_pushnumber(L, info.size);
    lua_rawset(L, -3);
  }
  return 1;
}

int FileRemove(lua_State* L) {
  const char* pattern = OptStringArgument(L, 1);
  FileSystemContainer* container = WritableContainer();
  if (pattern) CheckInsideContainer(L, container, pattern, Reach::kUpToLastComponent);
  lua_pushnumber(L, pattern && container ? container->RemoveFiles(pattern) : 0);
  return 1;
}

int FileRename(lua_State* L) {
  const char* old_path = OptStringArgument(L, 1);
  const char* new_path = OptStringArgument(L, 2);
  FileSystemContainer* container = WritableContainer();
  if (old_path) CheckInsideContainer(L, container, old_path, Reach::kUpToLastComponent);
  if (new_path) CheckInsideContainer(L, container, new_path, Reach::kUpToLastComponent);
  lua_pushboolean(L, old_path && new_path && container && container->Rename(old_path, new_path));
  return 1;
}

int FileCreateDirectory(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  FileSystemContainer* container = WritableContainer();
  if (path) CheckInsideContainer(L, container, path, Reach::kUpToLastComponent);
  lua_pushboolean(L, path && container && container->CreateDirectory(path));
  return 1;
}

int FileRemoveDirectory(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  FileSystemContainer* container = WritableContainer();
  if (path) CheckInsideContainer(L, container, path, Reach::kUpToLastComponent);
  bool recursive = OptFlagArgument(L, 2, false);
  lua_pushboolean(L, path && container && container->RemoveDirectory(path, recursive));
  return 1;
}

int FileLoadLua(lua_State* L) {
  const char* path = CheckStringArgument(L, 1);
  lua_pushboolean(L, RunScriptFile(path));
  return 1;
}

const char* CheckStorageName(lua_State* L) {
  const char* path = OptStringArgument(L, 1);
  if (!path) RaiseScriptError(L, "Missing storage name");
  return path;
}

int FileAddDirectoryStorage(lua_State* L) {
  const char* path = CheckStorageName(L);
  GetStorage().AddDirectoryStorage(path, {.at_front = true});
  return 0;
}

int FileAddPackStorage(lua_State* L) {
  const char* path = CheckStorageName(L);
  GetStorage().AddPackStorage(path, "", /*at_front=*/true);
  return 0;
}

const ScriptFunction kFileFunctionTable[] = {
    {"file_add_directory_storage",
     Native<&FileAddDirectoryStorage>,
     {"path", "mounts a directory in front of all data; no path: script error \"Missing storage name\""}},
    {"file_add_pack_storage",
     Native<&FileAddPackStorage>,
     {"path", "mounts a `.pck` file in front of all data; same error"}},
    {"file_load_lua",
     Native<&FileLoadLua>,
     {"path → boolean",
      "runs a script file from the data; whether it ran without error (a missing file is fatal, a path that "
      "is not text raises \"Wrong argument for function\")"}},
    {"file_load_strings",
     Native<&FileLoadStrings>,
     {"table name, path",
      "loads a localised strings file into the global table of that name; arguments that are not text raise "
      "\"Wrong argument for function\""}},
    {"file_load",
     Native<&FileLoad>,
     {"path, [mode] → text",
      "the file's bytes from the data (mode `\"in_working_directory\"`: from the game's folder); script "
      "errors \"Can't open - file name is empty!\" and \"Can't find file ...!\""}},
    {"file_save",
     Native<&FileSave>,
     {"path, data, [scramble = false], [mode]",
      "replaces the file in the writable directory (or the game's folder with `\"in_working_directory\"`); "
      "no path: \"Can't save - file name is empty!\"; no writable directory: \"Can't save ... - there is no "
      "writable directory\""}},
    {"file_remove",
     Native<&FileRemove>,
     {"pattern → number", "deletes the matching files in the writable directory; how many"}},
    {"file_rename",
     Native<&FileRename>,
     {"old path, new path → boolean", "renames in the writable directory"}},
    {"file_exists",
     Native<&FileExists>,
     {"path, [files = true, dirs = true] → boolean",
      "found in the data, as a file (files) or a directory (dirs)"}},
    {"file_search",
     Native<&FileSearch>,
     {"pattern, [files = true, dirs = true, full paths = false] → table",
      "name → size (−1 for a directory) of every match in the data; with full paths the names keep the "
      "pattern's directory"}},
    {"file_create_directory",
     Native<&FileCreateDirectory>,
     {"path → boolean", "makes a directory in the writable directory"}},
    {"file_remove_directory",
     Native<&FileRemoveDirectory>,
     {"path, [recursive = false] → boolean", "removes one there"}},
};

}  // namespace

ScriptFunctionFamily FileScriptFunctions() {
  return {.title = "Files (`file_`)",
          .about =
              "Paths the writing functions and `file_load` take must be relative and free of `..` "
              "components; otherwise the script error \"Invalid path: ...\" (see [Files and saves from "
              "scripts](../README.md#files-and-saves-from-scripts)).",
          .functions = kFileFunctionTable};
}

}  // namespace brio
