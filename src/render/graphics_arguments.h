// The argument conventions of the graphics script functions: colour plus alpha pairs, rounded
// integer settings, and bitmap values (script references to texture records).
#pragma once

#include <cstdint>
#include <string_view>

#include "script/lua_headers.h"

namespace brio {

struct Texture;

// A colour argument's text read as hexadecimal digits from the right: '0'..'9' and 'A'..'F'
// (any case) are their values, other letters count as 15, any other character as 0.
uint32_t ParseColourText(std::string_view text);

// The alpha byte of an alpha value: 0 when negative, else int(min(alpha, 1) × 255.001).
uint32_t AlphaByte(float alpha);

// The colour given by the script arguments at `colour_index` (a string or number, else
// `default_colour`) and `alpha_index` (a number, else `default_alpha`), as 0xAARRGGBB.
uint32_t ReadColourArguments(lua_State* L, int colour_index, int alpha_index, uint32_t default_colour,
                             float default_alpha);

// A number argument rounded to the nearest integer (held to the int range); `fallback` for
// anything that is not a number.
int RoundedIntArgument(lua_State* L, int index, int fallback);

// The bitmap value at `index`: a light userdata (the pointer) or a full userdata (its payload
// address) naming a texture the texture manager holds; null for anything else, so a stale or
// made-up pointer is never followed.
Texture* BitmapArgument(lua_State* L, int index);

}  // namespace brio
