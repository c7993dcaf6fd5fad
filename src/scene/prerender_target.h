// The render targets of prerendered layers and scenes: made the size of the logical screen,
// shown as one sprite over it, released into the texture manager.
#pragma once

namespace brio {

class GameClass;
struct Texture;

// A render target the size of the logical screen, or null when none can be made.
Texture* CreateScreenTarget(bool alpha);
// Draws the target as one sprite the size of the logical screen at the object's local place.
void DrawScreenTarget(const Texture* target, const GameClass& placement, float alpha);
// Drops the reference and clears the pointer.
void ReleaseScreenTarget(Texture** target);

}  // namespace brio
