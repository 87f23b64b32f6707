// The lift (cage, stop frames, side gates, doors), the energy sources and
// their recharger, the steps and the dust of a climb.
//
// The cage and the stop frames are drawn over the heroine, so they are open
// frames: she shows through them. Frames that share a drawing routine share
// one silhouette; the doors and the sources are therefore solid plates
// whose faces change colour only.
#include <algorithm>
#include <cstdlib>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Palette entries (see data/palettes.h).
constexpr int kMetalDark = 194, kMetal = 204, kMetalLight = 214, kMetalShine = 220;
constexpr int kShaftDark = 192;
constexpr int kLampWhite = 240, kLampRed = 241, kLampOrange = 243, kLampGold = 244, kLampLime = 245;
constexpr int kGlowDark = 113, kGlowLight = 127;
constexpr int kRockDark = 134, kRock = 142, kRockLight = 152;
constexpr int kDust = 249, kDustGrey = 250;

// The gate across the shaft under a stop: a hazard-striped bar, its lamps
// lit (amber) while the shaft is in use.
void SideGate(Canvas& c, bool inUse) {
  c.Plate(0, 0, c.w, c.h, kMetalLight, kMetal, kMetalDark);
  for (int y = 1; y < c.h - 1; ++y)
    for (int x = 1; x < c.w - 1; ++x) c.Set(x, y, ((x + y) / 3) % 2 ? kLampGold : kMetalDark);
  const int lamp = inUse ? kLampOrange : kLampRed;
  c.Set(1, 1, lamp);
  c.Set(c.w - 2, 1, lamp);
}

// The thin post of a one-sided stop's gate.
void SidePost(Canvas& c, bool inUse) {
  for (int y = 0; y < c.h; ++y) c.Set(0, y, y == 0 ? kMetalShine : y == c.h - 1 ? kMetalDark : kMetal);
  c.Set(0, 1, inUse ? kLampOrange : kLampRed);
}

// The cage: beams at the top and the floor, two posts, a cable to the top,
// a bar at the waist of the heroine riding it (she stands in it with her
// top 8 rows below its top, her belt 12 rows below hers); open everywhere
// else. While moving, a running light steps along the posts.
void Cage(Canvas& c, int movingFrame) {
  c.Fill(0, 0, c.w, 3, kMetal);
  c.Fill(0, 0, c.w, 1, kMetalShine);
  c.Fill(0, c.h - 3, c.w, 3, kMetal);
  c.Fill(0, c.h - 3, c.w, 1, kMetalLight);
  c.Fill(0, c.h - 1, c.w, 1, kMetalDark);
  for (int y = 3; y < c.h - 3; ++y) {
    c.Set(0, y, kMetalLight);
    c.Set(1, y, kMetalDark);
    c.Set(c.w - 2, y, kMetalLight);
    c.Set(c.w - 1, y, kMetalDark);
  }
  c.Set(c.w / 2 - 1, 1, kMetalDark);
  c.Set(c.w / 2, 1, kMetalDark);
  constexpr int kBarRow = 8 + 12;
  for (int x = 2; x < c.w - 2; ++x) c.Set(x, kBarRow, x % 4 == 0 ? kMetalShine : kMetal);
  if (movingFrame >= 0) {
    for (int y = 4 + movingFrame * 3; y < c.h - 4; y += 6) {
      c.Set(0, y, kLampLime);
      c.Set(c.w - 1, y, kLampLime);
    }
  }
}

// A stop's frame around the shaft opening: a lintel with an arrival lamp,
// a sill, and a pillar on each side that does not open.
void StopFrame(Canvas& c, bool pillarLeft, bool pillarRight) {
  c.Fill(0, 0, c.w, 4, kMetal);
  c.Fill(0, 0, c.w, 1, kMetalShine);
  c.Fill(0, 3, c.w, 1, kMetalDark);
  c.Fill(c.w / 2 - 2, 1, 4, 2, kLampGold);
  c.Fill(0, c.h - 2, c.w, 2, kMetalDark);
  c.Fill(0, c.h - 2, c.w, 1, kMetalLight);
  auto pillar = [&](int x0) {
    for (int y = 4; y < c.h - 2; ++y) {
      c.Set(x0, y, kMetalLight);
      c.Set(x0 + 1, y, kMetal);
      c.Set(x0 + 2, y, kMetal);
      c.Set(x0 + 3, y, kMetalDark);
    }
  };
  if (pillarLeft) pillar(0);
  if (pillarRight) pillar(c.w - 4);
}

// A lift door, solid: a panel that slides towards the wall (left for the
// door left of the shaft) and shows the dark shaft behind it; `open` 0..6.
// Call buttons at both edges; the lamp over it is green while fully open.
void Door(Canvas& c, int open, bool slidesLeft) {
  c.Fill(0, 0, c.w, c.h, kShaftDark);
  c.Fill(0, 0, c.w, 2, kMetalDark);
  c.Fill(0, c.h - 2, c.w, 2, kMetalDark);
  const int inner = c.w - 2;
  const int panel = inner - (inner - 1) * open / 6;
  const int x0 = slidesLeft ? 1 : c.w - 1 - panel;
  c.Plate(x0, 2, panel, c.h - 4, kMetalLight, kMetal, kMetalDark);
  if (panel > 4) {
    for (int y = 8; y < c.h - 8; y += 6) c.Fill(x0 + 2, y, panel - 4, 1, kMetalDark);
  }
  c.Set(0, c.h / 2, kLampRed);
  c.Set(c.w - 1, c.h / 2, kLampRed);
  c.Fill(c.w / 2 - 1, 0, 2, 1, open == 6 ? kLampLime : open > 0 ? kLampOrange : kMetal);
}

// An energy source: a bevelled box with a glass window; `fill` 0..10 of
// glow rises in the window, `phase` moves the ripples of a ready one. The
// window and the lit sill under it span the columns under her boots while
// down refills (her x from the box's x - 4 to x + 8).
void Source(Canvas& c, int fill, int phase, bool spent) {
  constexpr ColumnSpan kUsable = UnderHerBoots(-4, 8);
  c.Plate(0, 0, c.w, c.h, kMetalLight, kMetal, kMetalDark);
  const int wx = kUsable.first, wy = 3, ww = kUsable.last - kUsable.first + 1, wh = c.h - 6;
  c.Fill(wx - 1, wy - 1, ww + 2, wh + 2, kMetalDark);
  c.Fill(wx, wy, ww, wh, kShaftDark);
  const int level = wh - wh * fill / 10;
  for (int y = wy + level; y < wy + wh; ++y)
    for (int x = wx; x < wx + ww; ++x) {
      const int wave = (x + y * 2 + phase) % 5;
      c.Set(x, y, std::min(kGlowLight, kGlowDark + 6 + wave * 2 + (y - wy) / 2));
    }
  if (fill >= 10) {
    c.Set(wx + (phase % ww), wy, kLampWhite);
    c.Set(wx + ((phase * 3 + 4) % ww), wy + wh / 2, kLampWhite);
  }
  // the sill: lit while the source is ready
  for (int x = wx; x < wx + ww; ++x) c.Set(x, c.h - 2, fill >= 10 ? kGlowDark + 8 + (x + phase) % 2 * 4 : kMetalDark);
  c.Set(1, c.h - 2, spent ? kLampRed : fill >= 10 ? kLampLime : kLampOrange);
}

// The recharger's spark: a small diamond that flickers; frame 4 flares.
void Spark(Canvas& c, int k) {
  if (k == 4) {
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) c.Set(x, y, (x + y) % 2 ? kGlowLight : kLampWhite);
    return;
  }
  static const int kShades[] = {kGlowDark + 6, kGlowDark + 9, kGlowLight - 2, kGlowLight, 0, kGlowLight - 2, kGlowDark + 9};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (std::abs(x - 2) + std::abs(y - 2) <= 2) c.Set(x, y, kShades[k]);
  c.Set(2, 2, kLampWhite);
}

// Steps as scenery: stone blocks with a worn, lighter top.
void Stones(Canvas& c) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const bool mortar = (y % 6 == 5) || (x == ((y / 6) % 2 ? 4 : 8));
      c.Set(x, y, y == 0 ? kRockLight : mortar ? kRockDark : kRock + int((x * 7 + y * 3) % 3));
    }
}

// The dust of a climb: a puff that rises, grows and thins out (frames 0
// and 6 are empty).
void Dust(Canvas& c, int k) {
  if (k == 0 || k == 6) return;
  const int rise = k / 2;
  const int cx = c.w / 2, cy = c.h - 3 - rise;
  const int r = std::min(3, k);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy * 2 > r * r + 1) continue;
      if (k >= 4 && Hash(uint32_t(x), uint32_t(y), uint32_t(k)) % 3 == 0) continue;  // thinning out
      c.Set(x, y, dy < 0 ? kDust : kDustGrey);
    }
}

}  // namespace

bool PaintLiftEnergySteps(int id, Frames& out) {
  const int n = int(out.size());
  switch (id) {
    case 39: case 41:
      SideGate(out[0], id == 41);
      return true;
    case 40: case 42:
      SidePost(out[0], id == 42);
      return true;
    case 43: case 44: case 45:
      for (int k = 0; k < n; ++k) Cage(out[size_t(k)], id == 43 ? -1 : k);
      return true;
    case 55: StopFrame(out[0], false, true); return true;   // opens to the left
    case 56: StopFrame(out[0], true, false); return true;   // opens to the right
    case 57: StopFrame(out[0], false, false); return true;  // opens to both sides
    case 121:
      Door(out[0], 0, true);
      return true;
    case 122: case 123:
      for (int k = 0; k < n; ++k) Door(out[size_t(k)], std::min(k, n - 1 - k), id == 122);
      return true;
    case 62:
      for (int k = 0; k < n; ++k) Source(out[size_t(k)], 10, k, false);
      return true;
    case 63:
      Source(out[0], 0, 0, true);
      return true;
    case 64:
      for (int k = 0; k < n; ++k) Source(out[size_t(k)], (k + 2) * 10 / (n + 2), k, false);
      return true;
    case 124:
      for (int k = 0; k < n; ++k) Spark(out[size_t(k)], k);
      return true;
    case 314: case 315: case 318:
      Stones(out[0]);
      return true;
    case 225:
      for (int k = 0; k < n; ++k) Dust(out[size_t(k)], k);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
