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
// Clusters of dim crystals growing out of the rock: from the ceiling and
// from the side walls, never loose in the air where they could pass for
// something to pick up or a shot. `glow` is the first entry of their colour
// ramp, `rock` of the cave's.
void PaintCrystals(Canvas& c, int count, int glow, int rock, uint32_t seed);
// The title's lettering, drawn large from our 5x7 capitals with a bevel.
void PaintBigTitle(Canvas& c, const char* text, int y, int scale, int face, int light, int dark);

}  // namespace kdzart
