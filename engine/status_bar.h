// The status bar in rows 0..19 of video memory: challenge number, attempts,
// the four ammunition counts with the selected weapon's marker, the hint box.
#pragma once
#include <cstdint>

// The empty bar and the hint box (picture 104 for flag 1, else 105); the
// page selection in force is kept.
void DrawStatusBar(uint8_t flag);
// value with at least two digits, its units digit's left edge at x; then
// DrawingPage is selected. Values below 0 show as 0.
void DrawCounter(int32_t value, int32_t x);
// The marker of a weapon slot: selected look for flag 0, else not selected;
// then DrawingPage is selected.
void DrawWeaponMarker(int32_t slot, uint8_t flag);
