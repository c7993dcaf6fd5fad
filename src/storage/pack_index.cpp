// Reading a pack's index: every count, name and data range is compared with the file's size
// before it is used, so a damaged pack is refused instead of read beyond its end.
#include "storage/pack_index.h"

#include <cstring>

namespace brio {
namespace {

// Sequential reads from the index, each checked against the bytes left in the file.
class IndexReader {
 public:
  IndexReader(std::FILE* file, uint64_t file_size) : file_(file), left_(file_size) {}

  uint64_t BytesLeft() const { return left_; }

  bool ReadWord(uint32_t* value) {
    unsigned char bytes[4];
    if (!ReadBytes(bytes, sizeof bytes)) return false;
    *value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
  }

  bool ReadByte(unsigned char* value) { return ReadBytes(value, 1); }

  bool ReadBytes(void* out, uint64_t count) {
    if (count > left_) return false;
    if (count > 0 && std::fread(out, 1, count, file_) != count) return false;
    left_ -= count;
    return true;
  }

 private:
  std::FILE* file_;
  uint64_t left_;
};

// The name as a zero-terminated copy: bytes after an embedded zero are not part of it.
std::string NameFromBytes(const std::vector<char>& bytes) {
  if (bytes.empty()) return {};
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

bool ReadEntry(IndexReader& reader, uint32_t number, uint64_t file_size, PackEntry* entry,
               std::string* reason) {
  const std::string which = "index entry " + std::to_string(number);
  uint32_t name_length = 0;
  if (!reader.ReadWord(&name_length) || !reader.ReadWord(&entry->stored_length) ||
      !reader.ReadWord(&entry->data_offset)) {
    *reason = which + " cut off by the end of the file";
    return false;
  }
  if (name_length > reader.BytesLeft()) {
    *reason = "name of " + which + " longer than the file";
    return false;
  }
  std::vector<char> name(name_length);
  unsigned char flag = 0;
  if (!reader.ReadBytes(name.data(), name_length) || !reader.ReadByte(&flag) ||
      !reader.ReadWord(&entry->size)) {
    *reason = which + " cut off by the end of the file";
    return false;
  }
  entry->name = NameFromBytes(name);
  entry->scrambled = flag != 0;
  if (uint64_t{entry->data_offset} + entry->stored_length > file_size) {
    *reason = "data of entry '" + entry->name + "' beyond the end of the file";
    return false;
  }
  return true;
}

}  // namespace

bool ReadPackIndex(std::FILE* file, uint64_t file_size, std::vector<PackEntry>* entries,
                   std::string* reason) {
  IndexReader reader(file, file_size);
  uint32_t header_word = 0;  // not interpreted
  uint32_t count = 0;
  if (!reader.ReadWord(&header_word) || !reader.ReadWord(&count)) {
    *reason = "file too short for a pack header";
    return false;
  }
  if (count > reader.BytesLeft() / kPackEntryFixedBytes) {
    *reason = "entry count " + std::to_string(count) + " larger than the file allows";
    return false;
  }
  entries->assign(count, PackEntry{});
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadEntry(reader, i, file_size, &(*entries)[i], reason)) return false;
  }
  return true;
}

const PackEntry* FindPackEntry(const std::vector<PackEntry>& entries, std::string_view name) {
  int64_t low = 0;
  int64_t high = static_cast<int64_t>(entries.size()) - 1;
  while (low <= high) {
    int64_t middle = (low + high) / 2;
    int order = std::string_view(entries[middle].name).compare(name);
    if (order == 0) return &entries[middle];
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return nullptr;
}

}  // namespace brio
