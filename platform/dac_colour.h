// The one conversion of a 6-bit DAC component to the 8 bits a picture
// shows: the six bits moved up and their top two repeated below, so that
// 0 stays black and 63 is full. Screenshots, the window and the data tool's
// pictures all use it; inline, since the window module links nothing of
// the machine.
#pragma once
#include <cstdint>

namespace pc {

inline uint8_t DacComponentTo8(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

// A DAC entry (red, green, blue) as an opaque ARGB pixel of the window.
inline uint32_t DacEntryToArgb(const uint8_t* rgb) {
  return 0xFF000000u | uint32_t(DacComponentTo8(rgb[0])) << 16 | uint32_t(DacComponentTo8(rgb[1])) << 8 |
         DacComponentTo8(rgb[2]);
}

}  // namespace pc
