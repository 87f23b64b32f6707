// The scroll text: the lines of "magoo.pud" rolled up the whole screen one
// row per frame through the two off-screen pages, each line passing from
// dim grey through its kind's colour ramp and back to grey.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int32_t kScrollSlotCount = 20;
constexpr int32_t kScrollSlotBytes = 50;
constexpr int32_t kScrollReadBytes = 100;
// The most characters a line shows: the screen's width in 8-pixel glyphs.
// Longer lines are cut to this when they enter a slot.
constexpr int32_t kScrollVisibleChars = 40;

extern const char* const ScrollTextFileName;  // "magoo.pud"

// The 20 line slots (top of the screen first) while the scroller runs, each
// kScrollSlotBytes long; null otherwise.
extern char* ScrollLines[kScrollSlotCount];
// The line being read: its unshifted bytes, newline included, then a NUL.
extern char ScrollReadBuffer[kScrollReadBytes];
// Pixel offset of every slot, 0 down to -9 while drawing.
extern int32_t ScrollOffset;

// Palette index for kind 0 (text), 1 (title) or 2 (underline) at row y.
int32_t ScrollTextColour(int32_t kind, int32_t y);
// Grey, blue, green and yellow ramps of 64 entries each, set at once.
void SetScrollPalette();
// Reads the next line into ScrollReadBuffer: 0 when its newline has been
// read, -1 at the end of the file. Bytes that do not fit the buffer are
// dropped up to the newline, which always ends the buffered line.
int32_t ReadScrollLine(FILE* stream);
// Scrolls the slots up by one and puts the next line in the bottom slot:
// 0, or 1 at the end of the file (slots unchanged).
int32_t AdvanceScrollLines(FILE* stream);
// Draws one slot's line with its top row at y on the selected page.
void DrawScrollLine(const char* line, int32_t y);
// Clears the selected page, draws the 20 slots and waits 3 ticks.
void DrawScrollFrame();
// Runs the scroller until the text ends or any input arrives.
void PlayScrollText();
