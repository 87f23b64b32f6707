// The hint file and the scroll-text file store every character shifted by
// this offset (modulo 256). Printable text (32..126) lands on 122..216, so
// no stored byte is ever a control character; the hint file keeps its line
// ends plain, the scroll-text file shifts them too (10 is stored as 100).
#pragma once

inline constexpr int TextShiftOffset = 90;
