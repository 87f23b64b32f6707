/*
 * Fades the screen in to the game palette by way of FadeInTo.
 */
#include "engine/page_flip.h"
#include "game/palettes.h"

void FadeIn() { FadeInTo(GamePalette); }
