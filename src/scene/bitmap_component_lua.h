// The image methods that BitmapComponent and the animated grid list at their own levels (the
// grid's SetBitmap also rebuilds the grid).
#pragma once

#include "scene/bitmap_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {

template <class Self>
int BitmapSetBitmap(Self& self, lua_State* L) {
  self.SetBitmap(CheckStringArgument(L, 2));
  return 0;
}

template <class Self>
int BitmapBitmap(Self& self, lua_State* L) {
  return PushString(L, self.BitmapName().c_str());
}

}  // namespace brio
