// The game's three palettes, 256 entries of red, green, blue (0..63 each):
// the game palette (menus, play, the fades), the title picture's own and
// the exit picture's own. Their values live in data/palettes.h, the one
// source that the art generator paints the pictures with.
#pragma once
#include <cstdint>

extern const uint8_t GamePalette[768];
extern const uint8_t TitlePalette[768];
extern const uint8_t ExitPalette[768];
