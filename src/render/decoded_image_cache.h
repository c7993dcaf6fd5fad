// DecodedImageCache: the decoded pixels of image files recently made into textures, within a byte
// budget, the least recently used going first: a texture collected and asked for again is made
// from memory instead of reading and decoding its file again.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/surface.h"
#include "storage/container.h"

namespace brio {

// What the pixels were made from: the file and its alpha companion as storage described them (a
// companion that does not exist has the size 0 and the time 0). Pixels serve only the same files.
struct ImageFileIdentity {
  FileInfo file, companion;
  bool operator==(const ImageFileIdentity& other) const {
    return file.size == other.file.size && file.time == other.file.time &&
           companion.size == other.companion.size && companion.time == other.companion.time;
  }
};

class DecodedImageCache {
 public:
  explicit DecodedImageCache(size_t budget_bytes) : budget_(budget_bytes) {}

  // Keeps a copy of `surface` for `path`, in place of what was kept for it; pixels larger than the
  // whole budget are not kept. The least recently used go until the rest fits.
  void Keep(const std::string& path, const ImageFileIdentity& identity, const Surface& surface);
  // A copy of the pixels kept for `path` from the same files into `surface`, which then counts as
  // the most recently used; false when there are none.
  bool Take(const std::string& path, const ImageFileIdentity& identity, Surface* surface);
  // Forgets what was kept for `path`.
  void Drop(const std::string& path);
  void Clear();

  size_t bytes() const { return bytes_; }
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string path;
    ImageFileIdentity identity;
    std::unique_ptr<Surface> pixels;
  };

  void Forget(std::list<Entry>::iterator entry);
  static size_t BytesOf(const Surface& surface) {
    return size_t(surface.width()) * size_t(surface.height()) * 4;
  }

  size_t budget_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> by_path_;
};

}  // namespace brio
