// The engine's key codes that the spine itself looks at (the Windows virtual-key numbering).
#pragma once

namespace brio {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyF2 = 113;
inline constexpr int kKeyF5 = 116;
inline constexpr int kKeyF6 = 117;
inline constexpr int kKeyF8 = 119;
inline constexpr int kKeyF10 = 121;
inline constexpr int kKeyF12 = 123;

}  // namespace brio
