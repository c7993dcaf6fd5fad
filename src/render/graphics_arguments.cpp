// The colour-argument rule, rounded integers and bitmap values of the graphics script functions.
#include "render/graphics_arguments.h"

#include <cmath>
#include <limits>

#include "render/texture_manager.h"
#include "render/vertex.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// Turns Lua script arguments into the values drawing code uses. Colour text passes through the
// digit table into a number, whose low 24 bits are then joined with a separately read alpha.
// Integers and bitmaps are checked for type and range or ownership, and unsuitable arguments give
// a fallback or null instead of a script error.
uint32_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return uint32_t(c - '0');
  if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return uint32_t((c | 0x20) - 'a' + 10);
  if ((c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z')) return 15;
  return 0;
}

}  // namespace

uint32_t ParseColourText(std::string_view text) {
  uint32_t value = 0, weight = 1;
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    value += HexDigitValue(*c) * weight;
    // The weight wraps to 0 after eight digits, so only the last eight characters count; "#FF8000"
    // gives 0xFF8000 because '#' adds 0.
    weight *= 16;
  }
  return value;
}

uint32_t AlphaByte(float alpha) { return ColourComponentByte(alpha); }

uint32_t ReadColourArguments(lua_State* L, int colour_index, int alpha_index, uint32_t default_colour,
                             float default_alpha) {
  uint32_t colour = default_colour;
  if (lua_isstring(L, colour_index)) {
    // A number is read in its string form; a copy keeps the argument itself a number.
    lua_pushvalue(L, colour_index);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // The number 255 arrives as the text "255" and so means 0x255, not 0xFF.
    colour = ParseColourText(std::string_view(text, length));
    lua_pop(L, 1);
  }
  float alpha = OptNumberArgument(L, alpha_index, default_alpha);
  // Any alpha digits in the text are masked off: "80FF0000" with alpha 1 gives 0xFFFF0000.
  return AlphaByte(alpha) << 24 | (colour & 0xFFFFFF);
}

int RoundedIntArgument(lua_State* L, int index, int fallback) {
  if (!lua_isnumber(L, index)) return fallback;
  double value = lua_tonumber(L, index);
  // NaN must leave before the clamp, where fmax would turn it into the lowest int.
  if (std::isnan(value)) return fallback;
  constexpr double kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  // Clamping before rounding keeps lround and the cast in range; halves go away from zero, so 2.5
  // gives 3 and -2.5 gives -3.
  return int(std::lround(std::fmin(std::fmax(value, kLowest), kHighest)));
}

Texture* BitmapArgument(lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type != LUA_TLIGHTUSERDATA && type != LUA_TUSERDATA) return nullptr;
  void* pointer = lua_touserdata(L, index);
  if (!pointer || !HasTextureManager()) return nullptr;
  // The address is only looked up among held textures before the cast, not dereferenced here.
  return GetTextureManager().HoldsTexture(pointer) ? static_cast<Texture*>(pointer) : nullptr;
}

}  // namespace brio
