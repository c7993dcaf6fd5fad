// The bindings of BitmapComponent that the animated grid lists again at its own level (its
// SetBitmap also rebuilds the grid).
#pragma once

#include "scene/bitmap_component.h"
#include "script/lua_headers.h"

namespace brio {

int BitmapSetBitmap(BitmapComponent& self, lua_State* L);
int BitmapBitmap(BitmapComponent& self, lua_State* L);

}  // namespace brio
