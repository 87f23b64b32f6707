/*
 * Holds the shared drawing operand record, the row-start table of a 320-pixel-wide page, the
 * address of the page being drawn on and the addresses of the two font tables.
 */
#include "engine/graphics_params.h"

#include <array>

GraphicsParamsRecord GraphicsParams;

namespace {
// Computed at compile time; row 3 starts at 320 * 3 = 960.
constexpr std::array<int32_t, 200> MakeRowOffsets() {
  std::array<int32_t, 200> rows{};
  for (int32_t y = 0; y < 200; ++y) rows[y] = 320 * y;
  return rows;
}
constexpr std::array<int32_t, 200> kRowOffsets = MakeRowOffsets();
}  // namespace

// The const table copies the computed offsets ten rows at a time through the R10 macro, 20 groups
// for the 200 rows.
const int32_t RowOffsetTable[200] = {
#define R(n) kRowOffsets[n]
#define R10(n) R(n), R(n + 1), R(n + 2), R(n + 3), R(n + 4), R(n + 5), R(n + 6), R(n + 7), R(n + 8), R(n + 9)
    R10(0),   R10(10),  R10(20),  R10(30),  R10(40),  R10(50),  R10(60),
    R10(70),  R10(80),  R10(90),  R10(100), R10(110), R10(120), R10(130),
    R10(140), R10(150), R10(160), R10(170), R10(180), R10(190),
#undef R10
#undef R
};

uint8_t* DrawTarget = nullptr;
uint32_t FontTableLow = 0;
uint32_t FontTableHigh = 0;
