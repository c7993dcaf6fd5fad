// Pack writing: sizes are taken first so the index can be written in one go with every data
// offset known, then the contents follow in index order.
#include "pack_writer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "storage/pack_index.h"
#include "storage/path.h"
#include "storage/scramble.h"

namespace brio::tools {
namespace {

namespace fs = std::filesystem;

// The engine ignores the header word; this tool marks its packs with "BPK1".
constexpr char kHeaderWord[4] = {'B', 'P', 'K', '1'};
// Offsets and lengths are stored as 32-bit words. PlanEntries holds the whole pack to this limit,
// so the narrowing casts in EncodeIndex lose nothing.
constexpr uint64_t kMaxPackBytes = std::numeric_limits<uint32_t>::max();

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return MatchWildcard(pattern, name); });
}

// Lowest byte first, whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
void PutWord(std::string* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>(value >> shift));
}

bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The bytes an entry occupies in the data area.
std::string StoredBytes(const std::string& content, bool scramble) {
  if (!scramble) return content;
  // The scrambled form is two bytes longer than the content. PlanEntries adds the same two, and
  // the offsets in the index are right only while both agree.
  std::unique_ptr<char[]> scrambled(ScrambleBuffer(content.data(), content.size()));
  return std::string(scrambled.get(), content.size() + 2);
}

// `source` points into the caller's vector, which must stay alive and unchanged while the plan is
// used. The sizes are 64-bit so that adding them up does not wrap before the limit is checked.
struct PlannedEntry {
  const PackSource* source;
  uint64_t stored_length;
  uint64_t content_size;
};

// This is also where the first entry's data begins, so it must equal the length of what
// EncodeIndex writes: an 8-byte header, then 17 bytes plus the name for each entry.
uint64_t IndexBytes(const std::vector<PackSource>& sources) {
  uint64_t bytes = kPackHeaderBytes;
  for (const PackSource& source : sources) bytes += kPackEntryFixedBytes + source.name.size();
  return bytes;
}

std::string EncodeIndex(const std::vector<PlannedEntry>& plan, uint64_t data_start) {
  std::string index(kHeaderWord, sizeof kHeaderWord);
  PutWord(&index, static_cast<uint32_t>(plan.size()));
  // Each entry starts where the one before it ends: from a data start of 100, stored lengths 10
  // and 12 give offsets 100 and 110.
  uint64_t offset = data_start;
  for (const PlannedEntry& entry : plan) {
    PutWord(&index, static_cast<uint32_t>(entry.source->name.size()));
    PutWord(&index, static_cast<uint32_t>(entry.stored_length));
    PutWord(&index, static_cast<uint32_t>(offset));
    index += entry.source->name;
    index.push_back(entry.source->scramble ? 1 : 0);
    PutWord(&index, static_cast<uint32_t>(entry.content_size));
    offset += entry.stored_length;
  }
  return index;
}

bool PlanEntries(const std::vector<PackSource>& sources, std::vector<PlannedEntry>* plan,
                 std::string* error) {
  // The index counts towards the limit too, since data offsets are measured from the start of the
  // file.
  uint64_t total = IndexBytes(sources);
  for (const PackSource& source : sources) {
    std::error_code failure;
    // The error_code form turns a file that has vanished or cannot be read into a message instead
    // of an exception.
    uint64_t size = fs::file_size(source.file, failure);
    if (failure) {
      *error = "cannot read " + source.file;
      return false;
    }
    uint64_t stored = size + (source.scramble ? 2 : 0);
    plan->push_back(PlannedEntry{&source, stored, size});
    total += stored;
  }
  if (total > kMaxPackBytes) {
    *error = "the pack would be larger than 4 GB";
    return false;
  }
  return true;
}

}  // namespace

std::vector<PackSource> CollectPackSources(const std::string& directory,
                                           const std::vector<std::string>& scramble_patterns) {
  std::vector<PackSource> sources;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(directory)) {
    if (!item.is_regular_file()) continue;
    // For directory "data", the file "data/maps/one.txt" becomes "maps/one.txt". Patterns are
    // matched against this name, not the path on disk.
    std::string name = item.path().lexically_relative(directory).generic_string();
    sources.push_back(PackSource{name, item.path().string(), MatchesAny(name, scramble_patterns)});
  }
  // Directory iteration has no set order, and the engine's binary search needs a sorted index.
  std::sort(sources.begin(), sources.end(),
            [](const PackSource& a, const PackSource& b) { return a.name < b.name; });
  return sources;
}

// Entries are written in the order given, so callers must pass them sorted. Planning comes before
// the output is opened, so an unreadable source or an oversized pack leaves an existing file
// untouched.
bool WritePack(const std::vector<PackSource>& sources, const std::string& output, std::string* error) {
  std::vector<PlannedEntry> plan;
  if (!PlanEntries(sources, &plan, error)) return false;
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (!out) {
    *error = "cannot write " + output;
    return false;
  }
  out << EncodeIndex(plan, IndexBytes(sources));
  for (const PlannedEntry& entry : plan) {
    std::string content;
    // The index is already written by now, so a file whose size has changed would shift the data
    // of every entry after it.
    if (!ReadWholeFile(entry.source->file, &content) || content.size() != entry.content_size) {
      *error = "cannot read " + entry.source->file + " (or it changed while packing)";
      return false;
    }
    out << StoredBytes(content, entry.source->scramble);
  }
  // Closing flushes the last buffered bytes, so it must come before the test. Earlier write errors
  // stick to the stream and are caught here as well.
  out.close();
  if (!out) {
    *error = "cannot write " + output;
    return false;
  }
  return true;
}

}  // namespace brio::tools
