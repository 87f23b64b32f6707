#include <cstdint>

#include "engine/page_flip.h"

// The game's palette, built into the program by the start-up code.
extern const uint8_t GamePalette[768];

void FadeIn() { FadeInTo(GamePalette); }
