// The old machinery that stands in the caves as scenery: cabinets left to
// rust long ago, dark and dead, so that nobody takes them for something she
// can use (the places she can use are lit teal, the fixtures' steel is
// bright and blue).
#include <algorithm>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Dark steel grey (1 light .. 31 dark; 15 and 30 are the program's own),
// rust, and the black of dead lamps and holes.
constexpr int kSteelLight = 19, kSteel = 22, kSteelDark = 26, kSteelDeep = 28;
constexpr int kRust = 248, kRustDeep = 242, kHole = 251, kSocketRim = 252;

void PaintCabinet(Canvas& c, uint32_t seed) {
  c.Plate(0, 0, c.w, c.h, kSteelLight, kSteel, kSteelDark);
  // Rivets, one of them long gone.
  c.Set(2, 2, kSteelLight);
  c.Set(c.w - 3, 2, kHole);
  c.Set(2, c.h - 3, kSteelLight);
  c.Set(c.w - 3, c.h - 3, kSteelLight);
  // The lamps' sockets, empty and dark: no light has burnt in them for years.
  const int lampRow = c.h / 2 - 2;
  const int lamps = std::max(1, std::min(6, (c.w - 4) / 4));
  for (int i = 0; i < lamps; ++i) {
    const int x = 3 + i * (c.w - 6) / lamps;
    c.Fill(x, lampRow, 2, 2, kHole);
    c.Set(x, lampRow - 1, kSocketRim);
  }
  // Vent slats below them, one bent out of line.
  for (int y = c.h / 2 + 3, k = 0; y < c.h - 4; y += 3, ++k)
    c.Fill(3 + (k == 2), y, c.w - 6, 1, kSteelDeep);
  // Rust running down from the top edge and the rivets, heavier at the foot.
  for (int x = 1; x < c.w - 1; ++x) {
    const uint32_t h = Hash(uint32_t(x), seed);
    if (h % 5 != 0) continue;
    const int len = 4 + int(h / 5 % 12);
    for (int y = 1; y < 1 + len; y += 1 + int(Hash(uint32_t(x), uint32_t(y), seed) % 2)) c.Set(x, y, kRust);
  }
  for (int x = 1; x < c.w - 1; ++x) {
    const int rise = 1 + int(Hash(uint32_t(x), seed, 7) % 4);
    for (int y = c.h - 1 - rise; y < c.h - 1; ++y) c.Set(x, y, (x + y) % 3 ? kRust : kRustDeep);
  }
  // A dent across the upper panel.
  const int dentY = c.h / 4;
  for (int x = c.w / 4; x < c.w * 3 / 4; ++x) {
    c.Set(x, dentY + (x - c.w / 4) / 5, kSteelDark);
    c.Set(x, dentY + 1 + (x - c.w / 4) / 5, kSteelLight);
  }
  // The wide cabinets have lost a panel: a dark hole with torn cables.
  if (c.w >= 40) {
    const int hx = c.w * 2 / 3 - 2, hy = 6, hw = c.w / 4, hh = lampRow - 10;
    c.Fill(hx, hy, hw, hh, kHole);
    c.Frame(hx - 1, hy - 1, hw + 2, hh + 2, kSteelDeep);
    for (int k = 0; k < 3; ++k) {
      const int x = hx + 2 + k * (hw - 4) / 2;
      const int len = hh - 3 - k * 3;
      for (int y = hy; y < hy + len; ++y) c.Set(x + (y - hy) / 6 % 2, y, k == 1 ? kRustDeep : kSocketRim);
    }
  }
}

}  // namespace

bool PaintOldMachinery(int id, Frames& out) {
  if (id != 4 && id != 6) return false;
  for (Canvas& c : out) PaintCabinet(c, uint32_t(id));
  return true;
}

}  // namespace kdzart
