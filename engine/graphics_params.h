// The operand record of the drawing primitives and the page they draw on.
//
// Every pixel routine takes no arguments: the caller fills GraphicsParams
// and calls the routine. Some routines write clipped values back into the
// record, so a caller that draws twice fills it again.
#pragma once
#include <cstdint>

struct GraphicsParamsRecord {
  int32_t x = 0;         // left column; first end of a line
  int32_t y = 0;         // top row; first end of a line
  int32_t x2 = 0;        // column of the second end of a line
  int32_t y2 = 0;        // row of the second end of a line
  int32_t width = 0;     // width in pixels; also the source block's stride
  int32_t height = 0;    // height in rows
  uint8_t* pixels = nullptr;  // source block (blits) or destination (SaveRect)
  uint8_t colour = 0;    // fill and line colour; the key of BlitKeyed
  uint8_t foreground = 0;  // glyph colour for set font bits
  uint8_t background = 0;  // glyph colour for clear font bits (opaque glyphs)
  uint8_t glyph = 0;     // character code 0 to 255
  uint8_t* redOut = nullptr;    // where GetDacEntry stores red
  uint8_t red = 0;
  uint8_t* greenOut = nullptr;  // where GetDacEntry stores green
  uint8_t green = 0;
  uint8_t* blueOut = nullptr;   // where GetDacEntry stores blue
  uint8_t blue = 0;
  uint8_t index = 0;     // DAC entry 0 to 255
};

// The one operand record of the program.
extern GraphicsParamsRecord GraphicsParams;

// Start of each of the 200 rows of a page: entry y is 320 * y.
extern const int32_t RowOffsetTable[200];

// Address of the selected page (320 x 200 bytes) where every primitive draws.
extern uint8_t* DrawTarget;

// Real-mode addresses (segment << 16 | offset) of the 8x8 character tables:
// codes 0 to 127 (vector 43h) and 128 to 255 (vector 1Fh).
extern uint32_t FontTableLow;
extern uint32_t FontTableHigh;

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 200;
constexpr int32_t kPageBytes = kScreenWidth * kScreenHeight;
