// Digit shapes for the clock and the status bar, drawn at any size as
// seven segments.
#pragma once
#include "tools/art/canvas.h"

namespace kdzart {

// Draws digit d (0..9) into the box (x, y, w, h) with stroke 1.
void DrawSegmentDigit(Canvas& c, int d, int x, int y, int w, int h, int on, int off);

}  // namespace kdzart
