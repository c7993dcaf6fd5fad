// Fuzz target of ZipContainer::Init: any bytes as an archive on disk; when it is accepted, every
// root-level entry is listed and loaded (a damaged entry must end in the fatal read error).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "base/report.h"
#include "storage/zip_container.h"

namespace {

// One scratch file per fuzzing process.
const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/brio-zip-fuzzer-XXXXXX";
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) std::abort();
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    return pattern;
  }();
  return path;
}

void LoadEntry(brio::ZipContainer& zip, const std::string& name) {
  brio::FileInfo info;
  if (!zip.GetFileInfo(name, &info) || info.size > (1 << 20)) return;
  try {
    std::unique_ptr<char[]> data(zip.LoadFile(name, nullptr));
  } catch (const brio::ErrorException&) {
    // A wrong password or damaged data: the engine's fatal read error.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(ScratchPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  brio::ZipContainer zip;
  if (!zip.Init(ScratchPath(), "password", "")) return 0;
  brio::FileInfoMap listed;
  zip.List("*", &listed, {});
  for (const auto& [name, info] : listed) LoadEntry(zip, name);
  LoadEntry(zip, "*");
  return 0;
}
