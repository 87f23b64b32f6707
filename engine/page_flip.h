// The hand-over of finished off-screen pages to the screen by a timer
// callback, and the two palette fades.
#pragma once
#include <cstdint>

struct PageFlagRow {
  int32_t shown;  // 0 while the page holds a finished frame not yet on the screen
  int32_t ready;  // 1 from the end of drawing until the page has been copied
};

extern int32_t FlipCount;
extern int32_t DrawingPage;
extern int32_t DisplayPage;
extern PageFlagRow PageFlags[3];
extern int32_t PaletteShown;
// The timer slot that holds FlipPageCallback; -1 until it is registered.
extern int32_t FlipTimerSlot;

// Timer callbacks, every 6 ticks: play area (rows 0..179 to screen row 20)
// and whole pages.
void FlipPageCallback();
void FlipFullPageCallback();

// Pages a second from FlipCount over the ticks of stopwatch 1, drawn on
// the status bar (units digit at x 100); then the count starts again.
void DrawFrameRate();
// The shown value for flips pages in ticks: above 99 shows as 23.
int32_t FrameRateValue(int32_t flips, uint32_t ticks);

// Back to the starting state of the hand-over: both page numbers 1, every
// page shown, page 0 ready.
void ResetPageFlags();

// 64 steps each, one per retrace start, one tick apart.
void FadeOut();
// Raises the DAC toward the game's palette.
void FadeIn();
// FadeIn toward any 768-byte palette.
void FadeInTo(const uint8_t* palette);
