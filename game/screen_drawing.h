// Drawing helpers of the game flow's full-screen pages: pictures of the
// picture archive and the two-colour texts with their shadow.
#pragma once
#include <cstdint>

constexpr uint8_t kShadowColour = 251;
constexpr uint8_t kPageTextColour = 108;

// Loads picture n into the picture cache and draws it opaque at (x, y) with
// the given size on the selected page. False when the picture is missing or
// shorter than the size asks for (nothing is drawn).
bool DrawPicture(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height);

// x at which a text of this length is centred on the 320-pixel screen.
int32_t CentredX(const char* text);

// The text twice: its shadow in colour 251 at (x + shadowDx, y + 2), then
// the text in `colour` at (x, y).
void DrawShadowedText(const char* text, int32_t x, int32_t y, int32_t shadowDx,
                      uint8_t colour = kPageTextColour);
