// Large paintings shared by the full-screen pictures and the backdrops:
// cave walls, floors, skies, and the heroine as a big figure.
#pragma once
#include "tools/art/canvas.h"

namespace kdzart {

// Rows at which the play backdrops put their floor: the free data set's
// screens stand their heroine at y = kFloorTop - 24 and their creatures at
// y = kFloorTop - 7.
inline constexpr int kFloorTop = 150;

// A cave: rock texture over the whole canvas in the rock (128..159) or
// violet (160..191) range, darker towards the edges; `seed` varies it.
void PaintCaveRock(Canvas& c, int first, uint32_t seed);
// Stalactites hanging from the top edge.
void PaintStalactites(Canvas& c, int first, uint32_t seed);
// A floor slab from row `top` to the bottom: bevelled stone blocks.
void PaintFloor(Canvas& c, int top, uint32_t seed);
// Glowing crystals scattered at random heights (decoration).
void PaintCrystals(Canvas& c, int count, int first, uint32_t seed, int minY, int maxY);
// The title's lettering, drawn large from our 5x7 capitals with a bevel.
void PaintBigTitle(Canvas& c, const char* text, int y, int scale, int face, int light, int dark);

}  // namespace kdzart
