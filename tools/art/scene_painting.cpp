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
      int half = wdt * (len - y) / len;
      for (int i = -half; i <= half; ++i) c.Set(x + i, y, first + 3 + (i < 0 ? 2 : 0) + (y % 5 == 0));
    }
  }
}

void PaintFloor(Canvas& c, int top, uint32_t seed) {
  for (int y = top; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      int row = (y - top) / 8;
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

void PaintCrystals(Canvas& c, int count, int first, uint32_t seed, int minY, int maxY) {
  for (int k = 0; k < count; ++k) {
    int x = int(Hash(uint32_t(k), seed) % uint32_t(c.w));
    int y = minY + int(Hash(uint32_t(k), seed, 5) % uint32_t(std::max(1, maxY - minY)));
    int h = 3 + int(Hash(uint32_t(k), seed, 9) % 6);
    for (int j = 0; j < h; ++j) {
      int half = (h - j) / 3;
      for (int i = -half; i <= half; ++i) c.Set(x + i, y - j, first + 6 + j * 2 + (i == 0 ? 4 : 0));
    }
  }
}

void PaintBigTitle(Canvas& c, const char* text, int y, int scale, int face, int light, int dark) {
  int x = (c.w - TextWidth(text, scale)) / 2;
  DrawText(c, text, x + scale / 2 + 1, y + scale / 2 + 1, dark, scale);
  DrawText(c, text, x - 1, y - 1, light, scale);
  DrawText(c, text, x, y, face, scale);
}

}  // namespace kdzart
