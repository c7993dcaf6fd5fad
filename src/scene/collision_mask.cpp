// The collision mask cache: masks built from image files on first use and shared by name and
// channel, the live instances, the mask point test and the end-of-run report.
#include "scene/collision_mask.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "base/report.h"
#include "render/image_loader.h"
#include "storage/path.h"

namespace brio {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kChannelThreshold = 128;

// A mask is cached per file and channel: one image tested on its red and its alpha channel gives
// two different masks. A null entry remembers that the file could not be loaded.
using MaskKey = std::pair<std::string, MaskChannel>;

struct MaskCache {
  std::map<MaskKey, std::unique_ptr<CollisionMask>> masks;
  std::map<const void*, std::unique_ptr<CollisionMaskInstance>> instances;
};

MaskCache& Cache() {
  static MaskCache cache;
  return cache;
}

std::string MaskFileName(const std::string& file) {
  if (GetExtensionFromPath(GetFilenameFromPath(file)).empty()) return file + ".png";
  return file;
}

std::unique_ptr<CollisionMask> BuildMask(const std::string& name, MaskChannel channel,
                                         const DecodedImage& image) {
  auto mask = std::make_unique<CollisionMask>();
  mask->name = name;
  mask->channel = channel;
  mask->width = image.width;
  mask->height = image.height;
  mask->bytes_per_row = (image.width + 7) / 8;
  mask->bits.assign(size_t(mask->bytes_per_row) * size_t(image.height), 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(image.pixels.data());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      size_t pixel = size_t(y) * size_t(image.width) + size_t(x);
      if (bytes[pixel * 4 + size_t(channel)] < kChannelThreshold) continue;
      mask->bits[size_t(y) * size_t(mask->bytes_per_row) + size_t(x / 8)] |= uint8_t(1u << (x % 8));
    }
  }
  mask->reference_count = 1;
  return mask;
}

// The cached mask with one more reference, or a newly built one; null when loading failed now
// or before (a remembered failure does not touch the file system again).
CollisionMask* LoadMask(const std::string& file, MaskChannel channel) {
  std::string name = MaskFileName(file);
  MaskKey key{name, channel};
  auto& masks = Cache().masks;
  if (auto found = masks.find(key); found != masks.end()) {
    if (found->second) ++found->second->reference_count;
    return found->second.get();
  }
  DecodedImage image;
  if (!LoadImage(name, &image) || image.pixels.empty()) {
    masks[key] = nullptr;
    return nullptr;
  }
  auto& entry = masks[key];
  entry = BuildMask(name, channel, image);
  return entry.get();
}

void DropReference(CollisionMask* mask) {
  if (--mask->reference_count > 0) return;
  Cache().masks.erase(MaskKey{mask->name, mask->channel});
}

float CentreOr(float pivot, int size) {
  if (std::isnan(pivot) || pivot < 0) return float(size / 2);
  return pivot;
}

}  // namespace

bool CollisionMask::IsSet(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return (bits[size_t(y) * size_t(bytes_per_row) + size_t(x / 8)] >> (x % 8)) & 1;
}

CollisionMaskInstance* CreateCollisionMaskInstance(const std::string& file, MaskChannel channel,
                                                   float pivot_x, float pivot_y) {
  CollisionMask* mask = LoadMask(file, channel);
  if (!mask) return nullptr;
  auto instance = std::make_unique<CollisionMaskInstance>();
  instance->mask = mask;
  instance->pivot_x = CentreOr(pivot_x, mask->width);
  instance->pivot_y = CentreOr(pivot_y, mask->height);
  CollisionMaskInstance* pointer = instance.get();
  Cache().instances[pointer] = std::move(instance);
  return pointer;
}

bool IsLiveCollisionMaskInstance(const void* pointer) {
  return pointer && Cache().instances.count(pointer) != 0;
}

void ReleaseCollisionMaskInstance(CollisionMaskInstance* instance) {
  auto& instances = Cache().instances;
  auto found = instances.find(instance);
  if (found == instances.end()) return;
  DropReference(instance->mask);
  instances.erase(found);
}

// The point turned into the mask's pixel grid: moved to the placement, turned back by its angle,
// divided by its scale and offset by the pivot; coordinates truncate toward zero.
bool CollisionMaskHit(const CollisionMaskInstance& instance, float x, float y,
                      const MaskPlacement& placement) {
  if (!instance.mask) return false;
  float phi = placement.angle * -kDegreesToRadians;
  float dx = x - placement.x, dy = y - placement.y;
  float cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  float mx = (cos_phi * dx - sin_phi * dy) / placement.scale_x + instance.pivot_x;
  float my = (sin_phi * dx + cos_phi * dy) / placement.scale_y + instance.pivot_y;
  // Outside the int range (or not a number: a zero scale) is outside the mask.
  if (!(mx > -1 && my > -1 && mx < float(instance.mask->width) && my < float(instance.mask->height)))
    return false;
  return instance.mask->IsSet(int(mx), int(my));
}

void ReleaseAllCollisionMasks() {
  MaskCache& cache = Cache();
  for (const auto& [key, mask] : cache.masks) {
    if (mask)
      LogMessage("Collision mask is not released: %s [ref: %d]", mask->name.c_str(), mask->reference_count);
  }
  cache.instances.clear();
  cache.masks.clear();
}

}  // namespace brio
