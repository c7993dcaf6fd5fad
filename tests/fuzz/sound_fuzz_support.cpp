// The scratch directory of the sound fuzz targets, mounted once per fuzzing process.
#include "sound_fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "storage/storage.h"

namespace brio::fuzzing {
namespace {

// Kept for the whole process (never destroyed), so that the exit handler can still remove it.
const std::string& ScratchDirectory() {
  static const std::string* path = [] {
    std::string pattern = "/tmp/brio-sound-fuzzer-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    InitStorage();
    GetStorage().AddDirectoryStorage(pattern);
    std::atexit([] { std::filesystem::remove_all(ScratchDirectory()); });
    return new std::string(pattern);
  }();
  return *path;
}

}  // namespace

std::string WriteSoundInput(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(ScratchDirectory() + "/" + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return name;
}

}  // namespace brio::fuzzing
