// The options screen: the master, music and effects levels, each a knob on
// a track, changed two steps at a time; the effects row loops a sample.
// Leaving stores the three levels in the current player's record.
#pragma once
#include <cstdint>

constexpr int32_t kVolumeRows = 3;
// Directions of StepVolume.
constexpr int32_t kVolumeUp = 3;
constexpr int32_t kVolumeDown = 4;

// Knob column of a level: 93 at 0 up to 220 at 255.
int32_t VolumeKnobX(int32_t level);
// Knob row of an options row (0 master, 1 music, 2 effects).
int32_t VolumeKnobY(int32_t row);
// The device's current level of a row.
int32_t VolumeLevel(int32_t row);

void RunVolumeMenu();
// One step of one row's level (3 raises, 4 lowers by 2, kept in 0..255),
// applied to the sound device, with the knob moved on the selected page.
void StepVolume(int32_t row, int32_t direction);
// A row's label, centred, in the colour; another item draws nothing.
void DrawVolumeMenuItem(int32_t item, uint8_t colour);
