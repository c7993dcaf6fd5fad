// Times looking up and loading 1000 random entries of a 10,000-entry zip archive and pack:
// the containers (index read once) beside the method that reopens and scans on every lookup.
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/pack_container.h"
#include "storage/path.h"
#include "storage/zip_container.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10000;
constexpr int kLookups = 1000;
constexpr char kPassword[] = "Q7hX2mPz9LkR4tVw8NcB3yFd6GsJ1aEu";

// Both the files on disk and the names looked up come from this one function, so a change to the
// pattern keeps the two in step.
std::string EntryName(int i) { return "data/gfx/sprite_" + std::to_string(i) + ".png"; }

// Every entry gets a few hundred bytes of its own, like small game files.
void WriteGameFiles(const fs::path& root) {
  for (int i = 0; i < kEntries; ++i) {
    fs::path file = root / EntryName(i);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The entry number goes into each line, so files differ in content: entry 7 gets 8 lines of 27
    // bytes, 216 in total, and entry 9999 gets 8 of 30, 240 in total.
    for (int line = 0; line < 8; ++line) out << "entry " << i << " line " << line << " of its data\n";
  }
}

// Blocks until the shell command ends. A failure ends the benchmark at once and leaves the work
// directory behind, which the next run removes before it starts.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

double MillisecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The checksum of every loaded byte keeps the loads from being optimised away and shows that
// every method loaded the same data.
size_t LoadAll(brio::StorageContainer& container, const std::vector<std::string>& names) {
  size_t checksum = 0;
  for (const std::string& name : names) {
    brio::FileInfo info;
    // The result is not used further: the query makes a missing name abort the run, and its cost
    // counts towards the container's lookup time.
    if (!container.GetFileInfo(name, &info)) std::abort();
    int size = 0;
    std::unique_ptr<char[]> data(container.LoadFile(name, &size));
    // The cast keeps bytes from 128 up positive where char is signed; the baselines add their
    // bytes the same way, so the sums can be compared.
    for (int i = 0; i < size; ++i) checksum += static_cast<unsigned char>(data[i]);
  }
  return checksum;
}

// Per lookup: open the archive, walk its directory from the first entry with a wildcard match
// per entry, open the first match with the password, read it whole, close everything.
size_t ZipReopenAndScan(const std::string& archive, const std::vector<std::string>& names) {
  size_t checksum = 0;
  for (const std::string& name : names) {
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, nullptr);
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      // The match runs on each entry up to the wanted one, so the cost of a lookup grows with the
      // entry's position in the directory.
      if (!brio::MatchWildcard(name, zip_get_name(zip, i, ZIP_FL_ENC_RAW))) continue;
      zip_stat_t stat;
      zip_stat_index(zip, i, 0, &stat);
      std::vector<char> data(stat.size);
      zip_file_t* file = zip_fopen_index_encrypted(zip, i, 0, kPassword);
      zip_fread(file, data.data(), stat.size);
      zip_fclose(file);
      for (char c : data) checksum += static_cast<unsigned char>(c);
      break;
    }
    // Closes the archive without writing anything back, which suits one opened read-only.
    zip_discard(zip);
  }
  return checksum;
}

// Assembles four bytes with the lowest first, whatever the machine's own order: 10 27 00 00 in hex
// gives 16 + 39 * 256 = 10000. The top byte is widened to unsigned before its shift, because 128
// or more shifted by 24 would not fit an int. A short read aborts.
uint32_t ReadWord(std::FILE* file) {
  unsigned char bytes[4] = {};
  if (std::fread(bytes, 1, 4, file) != 4) std::abort();
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Per lookup: open the pack, read its index entry by entry until the name turns up, seek to the
// data and read it, close the file. (The benchmark packs nothing scrambled.)
size_t PackReopenAndScan(const std::string& pack, const std::vector<std::string>& names) {
  size_t checksum = 0;
  for (const std::string& name : names) {
    std::FILE* file = std::fopen(pack.c_str(), "rb");
    // The first word is not used here, but reading it moves the file on to the entry count.
    ReadWord(file);
    uint32_t count = ReadWord(file);
    for (uint32_t i = 0; i < count; ++i) {
      // Declarators are evaluated from left to right, so the three words are read in file order;
      // as arguments of one call they would have no such guarantee.
      uint32_t name_length = ReadWord(file), stored = ReadWord(file), offset = ReadWord(file);
      std::string entry(name_length, '\0');
      if (std::fread(entry.data(), 1, name_length, file) != name_length) std::abort();
      // The byte and the word after the name are read only to reach the next entry. One entry
      // takes 12 + name length + 1 + 4 bytes, so 38 for the 21 characters of
      // "data/gfx/sprite_7.png".
      std::fgetc(file);
      ReadWord(file);
      if (entry != name) continue;
      std::vector<char> data(stored);
      std::fseek(file, offset, SEEK_SET);
      if (std::fread(data.data(), 1, stored, file) != stored) std::abort();
      for (char c : data) checksum += static_cast<unsigned char>(c);
      break;
    }
    std::fclose(file);
  }
  return checksum;
}

struct Figure {
  const char* method;
  // Stays 0 for a baseline, which pays for opening the archive inside each lookup.
  double init_ms;
  double lookups_ms;
  size_t checksum;
};

void Print(const char* archive, const Figure& baseline, const Figure& indexed) {
  std::printf("%s\n", archive);
  for (const Figure* figure : {&baseline, &indexed}) {
    std::printf("  %-44s init %8.2f ms   %d lookups and loads %9.2f ms\n", figure->method, figure->init_ms,
                kLookups, figure->lookups_ms);
  }
  // The ratio leaves out the container's init time: 500 ms against 5 ms prints 100.0x however long
  // the index took to read.
  std::printf("  ratio reopen-and-scan / container: %.1fx%s\n\n", baseline.lookups_ms / indexed.lookups_ms,
              baseline.checksum == indexed.checksum ? "" : "   (CHECKSUMS DIFFER)");
}

// `open` hands over a container that this function then owns, or null, which aborts. The container
// is destroyed on return, after both measurements, so closing it is not timed.
Figure TimeContainer(const char* method, const std::function<brio::StorageContainer*()>& open,
                     const std::vector<std::string>& names) {
  std::unique_ptr<brio::StorageContainer> container;
  Figure figure{method, 0, 0, 0};
  figure.init_ms = MillisecondsOf([&] { container.reset(open()); });
  if (!container) std::abort();
  figure.lookups_ms = MillisecondsOf([&] { figure.checksum = LoadAll(*container, names); });
  return figure;
}

Figure TimeBaseline(const char* method, const std::function<size_t()>& lookups) {
  Figure figure{method, 0, 0, 0};
  figure.lookups_ms = MillisecondsOf([&] { figure.checksum = lookups(); });
  return figure;
}

}  // namespace

int main() {
  fs::path work = fs::temp_directory_path() / "brio-storage-lookup-bench";
  // The path is the same in each run, and zip adds to an archive that already exists, so leftovers
  // have to go first.
  fs::remove_all(work);
  fs::create_directories(work / "game");
  WriteGameFiles(work / "game");
  const std::string zip = (work / "data.pak").string();
  const std::string pack = (work / "data.pck").string();
  // Changing into the game directory makes the stored names relative to it, matching EntryName.
  // The archive lies outside that directory, so it does not pack itself.
  Run("cd '" + (work / "game").string() + "' && zip -q -r -P " + kPassword + " '" + zip + "' .");
  Run(std::string("'") + BRIO_PACK_TOOL + "' build '" + (work / "game").string() + "' '" + pack + "'");

  // A fixed seed gives the same names in each run. They are drawn with replacement, so a name can
  // occur more than once.
  std::mt19937 random(20141114);
  std::vector<std::string> names;
  for (int i = 0; i < kLookups; ++i) names.push_back(EntryName(random() % kEntries));

  std::printf("%d random lookups and loads out of %d entries (protected zip, plain pack)\n\n", kLookups,
              kEntries);
  Print(
      "zip (data.pak)",
      TimeBaseline("reopen and scan the directory per lookup", [&] { return ZipReopenAndScan(zip, names); }),
      TimeContainer(
          "ZipContainer (directory read once)",
          [&] {
            auto container = std::make_unique<brio::ZipContainer>();
            // On success release() passes ownership to TimeContainer; on failure the unique_ptr
            // frees the container and null is returned.
            return container->Init(zip, kPassword, "") ? container.release() : nullptr;
          },
          names));
  Print("pack (data.pck)",
        TimeBaseline("reopen and scan the index per lookup", [&] { return PackReopenAndScan(pack, names); }),
        TimeContainer(
            "PackContainer (index read once)",
            [&] {
              auto container = std::make_unique<brio::PackContainer>();
              return container->Init(pack, "") ? container.release() : nullptr;
            },
            names));
  fs::remove_all(work);
  return 0;
}
