/*
 * Paints procedural cave scenery onto a Canvas as palette indexes: rock, stalactites, a block
 * floor, crystal clusters and a bevelled title. Random choices come from Hash of coordinates and a
 * seed, and each painter draws over whatever is already on the canvas.
 */
#include "tools/art/scene_painting.h"

#include <algorithm>
#include <cmath>

namespace kdzart {

void PaintCaveRock(Canvas& c, int first, uint32_t seed) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // large soft blotches plus fine grain
      uint32_t cell = Hash(uint32_t(x / 12), uint32_t(y / 10), seed);
      int base = 6 + int(cell % 6);
      int grain = int(Hash(uint32_t(x), uint32_t(y), seed + 1) % 3);
      // Distance to the nearest side or the bottom, with the top padded by 40; capped at 1, it
      // moves the shade from -3 at the border to +3 from 60 pixels in.
      double edge = std::min({x, c.w - 1 - x, y + 40, c.h - 1 - y + 40}) / 60.0;
      int shade = base + grain + int(std::min(1.0, edge) * 6) - 3;
      c.Set(x, y, first + std::max(0, std::min(31, shade)));
    }
}

void PaintStalactites(Canvas& c, int first, uint32_t seed) {
  for (int x = 0; x < c.w; x += 6) {
    int len = 4 + int(Hash(uint32_t(x), seed) % 18);
    int wdt = 2 + int(Hash(uint32_t(x), seed, 3) % 4);
    for (int y = 0; y < len; ++y) {
      // The half-width tapers linearly towards the tip: wdt 4 and len 8 give 4 on the top row, 1
      // on row 6 and 0 on row 7.
      int half = wdt * (len - y) / len;
      for (int i = -half; i <= half; ++i) c.Set(x + i, y, first + 3 + (i < 0 ? 2 : 0) + (y % 5 == 0));
    }
  }
}

void PaintFloor(Canvas& c, int top, uint32_t seed) {
  for (int y = top; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      int row = (y - top) / 8;
      // Every other 8-row course is shifted by 10, so the 20-wide blocks stagger like brickwork.
      int bx = (x + (row % 2) * 10) % 20;
      bool edge = bx == 0 || (y - top) % 8 == 0;
      int shade = 144 + int(Hash(uint32_t(x), uint32_t(y), seed) % 4) - (y - top) / 4;
      c.Set(x, y, edge ? 134 : shade);
    }
  for (int x = 0; x < c.w; ++x) {
    c.Set(x, top, 156);
    c.Set(x, top + 1, 152);
  }
}

void PaintCrystals(Canvas& c, int count, int glow, int rock, uint32_t seed) {
  for (int k = 0; k < count; ++k) {
    // Half hang from the ceiling, half grow out of the side walls.
    const bool ceiling = k % 2 == 0;
    const uint32_t h0 = Hash(uint32_t(k), seed), h1 = Hash(uint32_t(k), seed, 5);
    int x, y, dx, dy;  // root, and the way the crystals point
    if (ceiling) {
      x = 12 + int(h0 % uint32_t(std::max(1, c.w - 24)));
      y = 4 + int(h1 % 16);
      dx = 0;
      dy = 1;
    } else {
      // Wall crystals alternate sides: k 1, 5 and 9 go on the left, k 3 and 7 on the right.
      const bool left = (k / 2) % 2 == 0;
      x = left ? int(h0 % 10) : c.w - 1 - int(h0 % 10);
      y = 36 + int(h1 % uint32_t(std::max(1, c.h - 90)));
      dx = left ? 1 : -1;
      dy = 0;
    }
    // the rock they grow from: a dark lump
    c.Ellipse(x, y, 4, 3, rock + 3);
    c.Ellipse(x, y, 2, 1, rock + 1);
    // three dim spikes of different lengths, fanning out from the root
    for (int s = -1; s <= 1; ++s) {
      const int len = 3 + int(Hash(uint32_t(k), seed, uint32_t(9 + s)) % 5);
      for (int j = 0; j < len; ++j) {
        // The outer spikes drift one more pixel sideways every three steps, so the three of them
        // fan apart.
        const int px = x + dx * j + (dy != 0 ? s * (1 + j / 3) : 0);
        const int py = y + dy * j + (dx != 0 ? s * (1 + j / 3) : 0);
        const int shade = glow + 1 + (len - j) / 2;  // darker towards the tip
        c.Set(px, py, shade);
        if (j < len - 2) c.Set(px + (dy != 0), py + (dx != 0), glow + 1);
      }
    }
  }
}

void PaintBigTitle(Canvas& c, const char* text, int y, int scale, int face, int light, int dark) {
  // The shadow goes first and the face last, so the light and face layers cover the shadow except
  // at the lower right.
  int x = (c.w - TextWidth(text, scale)) / 2;
  DrawText(c, text, x + scale / 2 + 1, y + scale / 2 + 1, dark, scale);
  DrawText(c, text, x - 1, y - 1, light, scale);
  DrawText(c, text, x, y, face, scale);
}

}  // namespace kdzart
