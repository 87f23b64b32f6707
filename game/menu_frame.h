// The frame the four menu screens share, and the menus' sound effects.
#pragma once
#include <cstdint>

// Menu effects.
constexpr int32_t kEffectMenuUp = 50;
constexpr int32_t kEffectMenuDown = 9;
constexpr int32_t kEffectChosen = 14;
constexpr int32_t kEffectLeft = 16;

// Label colours.
constexpr uint8_t kLabelColour = 112;
constexpr uint8_t kSelectedColour = 106;

// Sets GamePalette and draws the frame (picture 141) with the kind's two
// headings (0 player selection, 1 challenge list, 2 main menu, 3 options;
// any other kind: the frame alone) on the selected page; the pictures are
// released again.
void DrawMenuFrame(int32_t kind);

// Loads effect n into SoundTable[n]; plays it when its handle is not -1.
void LoadMenuEffect(int32_t n);
void PlayMenuEffect(int32_t n);
