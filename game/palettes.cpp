/*
 * Builds the three 768-byte palette arrays from the value tables in data/palettes.h, element by
 * element.
 */
#include "game/palettes.h"

#include "data/palettes.h"

// Spells out the 768 bytes of a palette table as an initializer list.
#define KDZ_PAL4(p, i) p[(i)], p[(i) + 1], p[(i) + 2], p[(i) + 3]
// Each level repeats the one below four times. KDZ_PAL768 joins three 256-element runs at offsets
// 0, 256 and 512, giving indices 0 to 767.
#define KDZ_PAL16(p, i) KDZ_PAL4(p, i), KDZ_PAL4(p, (i) + 4), KDZ_PAL4(p, (i) + 8), KDZ_PAL4(p, (i) + 12)
#define KDZ_PAL64(p, i) KDZ_PAL16(p, i), KDZ_PAL16(p, (i) + 16), KDZ_PAL16(p, (i) + 32), KDZ_PAL16(p, (i) + 48)
#define KDZ_PAL256(p, i) KDZ_PAL64(p, i), KDZ_PAL64(p, (i) + 64), KDZ_PAL64(p, (i) + 128), KDZ_PAL64(p, (i) + 192)
#define KDZ_PAL768(p) KDZ_PAL256(p, 0), KDZ_PAL256(p, 256), KDZ_PAL256(p, 512)

const uint8_t GamePalette[768] = {KDZ_PAL768(GamePaletteValues)};
const uint8_t TitlePalette[768] = {KDZ_PAL768(TitlePaletteValues)};
const uint8_t ExitPalette[768] = {KDZ_PAL768(ExitPaletteValues)};

#undef KDZ_PAL768
#undef KDZ_PAL256
#undef KDZ_PAL64
#undef KDZ_PAL16
#undef KDZ_PAL4
