// Collision masks: one-bit-per-pixel bitmaps made from a channel of an image file, shared by name
// in a reference-counted cache, the instances (mask plus pivot) that areas and scripts hold, and
// the point test shared by mask areas and the scripts' gfx_collision_mask_test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brio {

// The pixel byte a mask is built from (the byte's offset within an R, G, B, A pixel).
enum class MaskChannel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

struct CollisionMask {
  std::string name;  // the file name, with ".png" when it was given without an extension
  MaskChannel channel = MaskChannel::kRed;
  int width = 0, height = 0;
  int bytes_per_row = 0;      // ceil(width / 8)
  std::vector<uint8_t> bits;  // pixel (x, y): bit x % 8 (least significant first) of byte y × row + x / 8
  int reference_count = 0;

  // False outside the mask.
  bool IsSet(int x, int y) const;
};

// What a mask area or a script holds: a reference on a mask and the mask pixel placed at the
// holder's position.
struct CollisionMaskInstance {
  CollisionMask* mask = nullptr;
  float pivot_x = 0, pivot_y = 0;
};

// Where a mask is placed for a point test: position, angle in degrees, scales.
struct MaskPlacement {
  float x = 0, y = 0, angle = 0, scale_x = 1, scale_y = 1;
};

// A new instance of the mask of `file` (built from `channel`), or null when the file cannot be
// loaded as an image. A pivot below 0 (or not a number) selects the centre: float(width / 2).
CollisionMaskInstance* CreateCollisionMaskInstance(const std::string& file, MaskChannel channel,
                                                   float pivot_x, float pivot_y);
// Whether `pointer` is an instance that is still alive (a script handle is checked with it).
bool IsLiveCollisionMaskInstance(const void* pointer);
// Drops the instance's reference (freeing the mask with its last one) and frees the instance.
// Nothing for null or for an instance that no longer exists.
void ReleaseCollisionMaskInstance(CollisionMaskInstance* instance);

// Whether the point (x, y) hits a set pixel of the instance's mask placed at `placement`.
bool CollisionMaskHit(const CollisionMaskInstance& instance, float x, float y,
                      const MaskPlacement& placement);

// The end of the run: logs every mask still cached as "Collision mask is not released: %s [ref: %d]"
// and frees the masks, the instances and the remembered load failures.
void ReleaseAllCollisionMasks();

}  // namespace brio
