// Where RunScriptFile gets a script file's bytes: the storage chain in the engine, a loader of
// their own in tests.
#pragma once

#include <string>

namespace brio {

// Returns the file's bytes (array new, owned by the caller) and their count, or ends the run
// with a fatal error when no source holds the file.
using ScriptFileLoader = char* (*)(const std::string& path, int* size);

// Installs the loader; null restores the default, the storage chain.
void SetScriptFileLoader(ScriptFileLoader loader);
char* LoadScriptFile(const std::string& path, int* size);

// Told of every script file RunScriptFile runs (the developer's hot reload watches them); null
// for none.
using ScriptFileObserver = void (*)(const std::string& path);
void SetScriptFileObserver(ScriptFileObserver observer);
void NotifyScriptFileRun(const std::string& path);

// The default loader: GetStorage().LoadFile, fatal "Storage: LoadFile - file not found: %s"
// when no container holds the file.
char* LoadScriptFileFromStorage(const std::string& path, int* size);

}  // namespace brio
