// Digit shapes for the clock and the status bar, drawn at any size as
// seven segments.
#pragma once
#include "tools/art/canvas.h"

namespace kdzart {

// The colours of the counters' digits (status bar and clock): lit orange,
// unlit segments a faint ghost on their black well.
inline constexpr int kDigitLit = 88;
inline constexpr int kDigitUnlit = 29;
inline constexpr int kDigitWell = 251;

// Draws digit d (0..9) into the box (x, y, w, h) with stroke 1.
void DrawSegmentDigit(Canvas& c, int d, int x, int y, int w, int h, int on, int off);

}  // namespace kdzart
