// Fuzz target of ZipContainer::Init: any bytes as an archive on disk; when it is accepted, every
// root-level entry is listed and loaded (a damaged entry must end in the fatal read error).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/report.h"
#include "storage/zip_container.h"

namespace {

// One scratch file per fuzzing process, without a name from the start: libFuzzer ends the
// process without running exit handlers, so a named file would stay behind in the temporary
// directory after every run. The archive is opened through the descriptor's /proc path.
int ScratchDescriptor() {
  static const int descriptor = [] {
    std::string pattern = "/tmp/brio-zip-fuzzer-XXXXXX";
    int made = mkstemp(pattern.data());
    if (made < 0) std::abort();
    unlink(pattern.c_str());
    return made;
  }();
  return descriptor;
}

const std::string& ScratchPath() {
  static const std::string path = "/proc/self/fd/" + std::to_string(ScratchDescriptor());
  return path;
}

void WriteScratch(const uint8_t* data, size_t size) {
  int descriptor = ScratchDescriptor();
  if (ftruncate(descriptor, 0) != 0) std::abort();
  for (size_t written = 0; written < size;) {
    ssize_t step = pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
    if (step <= 0) std::abort();
    written += static_cast<size_t>(step);
  }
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
  WriteScratch(data, size);
  brio::ZipContainer zip;
  if (!zip.Init(ScratchPath(), "password", "")) return 0;
  brio::FileInfoMap listed;
  zip.List("*", &listed, {});
  for (const auto& [name, info] : listed) LoadEntry(zip, name);
  LoadEntry(zip, "*");
  return 0;
}
