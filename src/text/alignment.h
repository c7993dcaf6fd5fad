// The alignment flags of text drawing and measuring, and the parse of an alignment text such as
// "top left" or "Right, VCenter".
#pragma once

#include <string_view>

namespace brio {

inline constexpr int kAlignLeft = 0x1;
inline constexpr int kAlignRight = 0x2;
inline constexpr int kAlignCenter = 0x4;
inline constexpr int kAlignTop = 0x8;
inline constexpr int kAlignBottom = 0x10;
inline constexpr int kAlignVCenter = 0x20;
inline constexpr int kAlignBlockLeft = 0x40;
inline constexpr int kAlignBlockRight = 0x80;
inline constexpr int kAlignBlockCenter = 0x100;
inline constexpr int kAlignBlockTop = 0x200;
inline constexpr int kAlignBlockBottom = 0x400;
inline constexpr int kAlignBlockVCenter = 0x800;
inline constexpr int kAlignConstWidth = 0x1000;
inline constexpr int kAlignConstHeight = 0x2000;
// Internal: lay out and measure without aligning.
inline constexpr int kAlignMeasureOnly = 0x40000000;

// The first 59 characters, lower-cased and split at spaces, commas and semicolons; each known
// keyword ORs its bit in and unknown words are ignored.
int ParseAlignment(std::string_view text);

}  // namespace brio
