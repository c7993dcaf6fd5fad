// DecodedImageCache: keeping, finding and evicting decoded image pixels by path.
#include "render/decoded_image_cache.h"

namespace brio {

// Holds copies of decoded pixels in a list ordered by recency, with a path index of iterators into
// it and a running byte total. Storing and fetching both copy, so callers and entries do not share
// pixels. Single entries leave through Forget, which keeps list, index and total in step.
void DecodedImageCache::Keep(const std::string& path, const ImageFileIdentity& identity,
                             const Surface& surface) {
  if (auto found = by_path_.find(path); found != by_path_.end()) Forget(found->second);
  size_t size = BytesOf(surface);
  // The previous entry is already gone here, so a refused surface leaves nothing kept for the
  // path.
  if (surface.empty() || size > budget_) return;
  while (bytes_ + size > budget_) Forget(std::prev(entries_.end()));
  std::unique_ptr<Surface> copy = surface.ResizedCopy(surface.width(), surface.height());
  entries_.push_front(Entry{path, identity, std::move(copy)});
  by_path_[path] = entries_.begin();
  bytes_ += size;
}

bool DecodedImageCache::Take(const std::string& path, const ImageFileIdentity& identity, Surface* surface) {
  auto found = by_path_.find(path);
  if (found == by_path_.end()) return false;
  auto entry = found->second;
  if (!(entry->identity == identity)) {
    Forget(entry);
    return false;
  }
  // Splicing relinks the node without invalidating the iterator stored in the index.
  entries_.splice(entries_.begin(), entries_, entry);
  *surface = std::move(*entry->pixels->ResizedCopy(entry->pixels->width(), entry->pixels->height()));
  return true;
}

void DecodedImageCache::Drop(const std::string& path) {
  auto found = by_path_.find(path);
  if (found != by_path_.end()) Forget(found->second);
}

void DecodedImageCache::Clear() {
  entries_.clear();
  by_path_.clear();
  bytes_ = 0;
}

void DecodedImageCache::Forget(std::list<Entry>::iterator entry) {
  bytes_ -= BytesOf(*entry->pixels);
  // The index goes first because its key is read from the entry destroyed next.
  by_path_.erase(entry->path);
  entries_.erase(entry);
}

}  // namespace brio
