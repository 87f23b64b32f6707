// The pixel routines of the 320x200x256 screen. Each takes its operands
// from GraphicsParams and draws on DrawTarget.
#pragma once
#include "engine/graphics_params.h"

// Fills (x, y, width, height), clipped; stores the clipped rectangle back.
void FillRect();
// Copies the block at pixels to (x, y), clipped, skipping bytes equal to
// colour; advances pixels past the clipped-off part.
void BlitKeyed();
// The same copy without a key.
void BlitOpaque();
// Copies the page rectangle (x, y, width, height) into pixels. No clipping.
void SaveRect();
// Draws glyph in the 8x8 cell at (x, y): set bits foreground, clear bits background.
void DrawGlyphOpaque();
// DrawGlyphOpaque limited to the pixels from (left, top) to (right, bottom).
void DrawGlyphOpaqueWithin(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The same, leaving the page unchanged under clear bits.
void DrawGlyph();
// Line from (x, y) to (x2, y2) in colour. A horizontal line leaves out its
// right end pixel.
void DrawLine();
// DAC entry index = (red, green, blue), 6-bit components.
void SetDacEntry();
// Reads DAC entry index through redOut, greenOut and blueOut.
void GetDacEntry();

// The same primitives with their operands as arguments: each fills
// GraphicsParams and calls the primitive, which writes back into the record
// what it always writes back (the clipped rectangle, the advanced source).
void FillRectAt(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour);
void BlitKeyedAt(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint8_t key);
void BlitOpaqueAt(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);
void SaveRectAt(uint8_t* buffer, int32_t x, int32_t y, int32_t width, int32_t height);
void DrawLineFrom(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t colour);
// DAC entry `index` = (red, green, blue), 6-bit components.
void SetDacEntryTo(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Reads DAC entry `index` into rgb[0..2].
void GetDacEntryInto(uint8_t index, uint8_t rgb[3]);
