// Fixtures: walls, the clock, force fields and their emitters, pads, exits,
// trap doors and portals.
#include <cmath>
#include <iterator>

#include "tools/art/art_generator.h"
#include "tools/art/digit_glyphs.h"

namespace kdzart {
namespace {

// A stone pillar: rock blocks with mortar lines.
void Pillar(Canvas& c, uint32_t seed) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      bool mortar = (y % 8 == 7) || (x == ((y / 8) % 2 ? c.w - 1 : 0) && c.w > 2);
      int shade = 140 + int(Hash(uint32_t(x), uint32_t(y), seed) % 5);
      if (x == 0) shade += 6;
      if (x == c.w - 1) shade -= 6;
      c.Set(x, y, mortar ? 131 : shade);
    }
}

// The wall: a steel post striped yellow (82) and black (252) under a
// capped top with a red lamp (241), so that it reads as a barrier and not
// as the cave's rock.
void BarrierPost(Canvas& c) {
  for (int y = 0; y < c.h; ++y) {
    c.Set(0, y, 214);
    c.Set(c.w - 1, y, 196);
    for (int x = 1; x < c.w - 1; ++x) c.Set(x, y, ((y + x) / 3) % 2 ? 82 : 252);
  }
  c.Fill(0, 0, c.w, 2, 216);
  c.Fill(0, 1, c.w, 1, 204);
  c.Set(1, 0, 241);
  c.Set(2, 0, 241);
  c.Fill(0, c.h - 1, c.w, 1, 196);
}

// A crack in the cave's back wall: a dark jagged split, fainter at its
// ends and offshoots, and a drop of seeping water that glints its way
// down it. Scenery only, in the wall's own dark tones, so that nothing
// about it looks like a thing to use.
void RockCrack(Canvas& c, int k, int n) {
  static constexpr const char* kCrack[] = {
      "......+............",
      ".......#...........",
      ".......#...........",
      "........#..........",
      "........##.........",
      ".........#..+......",
      ".........##+.......",
      "..........#........",
      ".........#.........",
      ".........#.........",
      "........+#.........",
      "..........#........",
      "..........#........",
      "...........+.......",
  };
  const int row = k * c.h / n;  // the drop: one row further down every frame
  for (int y = 0; y < c.h && y < int(std::size(kCrack)); ++y) {
    bool drop = y == row;
    for (int x = 0; x < c.w && kCrack[y][x] != 0; ++x) {
      if (kCrack[y][x] == '+') c.Set(x, y, 252);
      if (kCrack[y][x] != '#') continue;
      c.Set(x, y, drop ? 254 : 251);
      drop = false;
    }
  }
}

void Beam(Canvas& c, int k, bool vertical, int first) {
  int len = vertical ? c.h : c.w;
  for (int i = 0; i < len; ++i) {
    int col = first + ((i + 2 * k) % 6 < 3 ? 12 : 6) + ((i * 7 + k) % 3);
    for (int j = 0; j < (vertical ? c.w : c.h); ++j) {
      if (vertical)
        c.Set(j, i, j == c.w / 2 ? col + 3 : col);
      else
        c.Set(i, j, j == c.h / 2 ? col + 3 : col);
    }
  }
}

void Pad(Canvas& c, int k, int glow) {
  c.Fill(0, c.h - 2, c.w, 2, 198);
  c.Fill(1, c.h - 2, c.w - 2, 1, 206);
  for (int x = 2; x < c.w - 2; ++x) {
    int phase = (x + k) % 6;
    if (c.h >= 3) c.Set(x, c.h - 3, phase < 3 ? glow + 10 : glow + 4);
    for (int y = 0; y < c.h - 3; ++y)
      if ((Hash(uint32_t(x), uint32_t(y), uint32_t(k)) % 7) == 0) c.Set(x, y, glow + 12);
  }
}

}  // namespace

bool PaintFixtures(int id, Frames& out) {
  int n = int(out.size());
  switch (id) {
    case 46:
      BarrierPost(out[0]);
      return true;
    case 48: case 51: case 53: case 47: case 52: case 49: case 50: case 54:
      for (int k = 0; k < n; ++k) Pillar(out[size_t(k)], uint32_t(id));
      if (id == 49 || id == 50)  // the creature wall: a low spiked fence
        for (Canvas& c : out) {
          c.Fill(0, 0, c.w, c.h, 200);
          for (int y = 0; y < c.h; y += 3) c.Fill(0, y, c.w, 1, 212);
          c.Set(1, 0, 240);
          c.Set(2, 0, 240);
        }
      return true;
    case 27: {  // the clock face: a dark display in a metal case
      Canvas& c = out[0];
      c.Plate(0, 0, c.w, c.h, 214, 200, 194);
      c.Fill(1, 1, c.w - 2, c.h - 2, 251);
      c.Set(9, 5, 88);   // the colon between minutes and seconds
      c.Set(9, 9, 88);
      c.Set(10, 5, 88);
      c.Set(10, 9, 88);
      return true;
    }
    case 26: {  // clock post
      Canvas& c = out[0];
      c.Plate(0, 0, c.w, c.h, 214, 200, 194);
      c.Fill(2, 2, c.w - 4, c.h - 4, 251);
      for (int d = 0; d < 3; ++d) DrawSegmentDigit(c, 0, 4 + d * 6, 3, 4, 7, 90, 0);
      return true;
    }
    case 29: case 30: case 31: case 32: case 33: case 34: {  // clock digits
      bool small = id <= 31;
      int first = (id == 30 || id == 33) ? 5 : 9;  // frame f shows first - f
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        c.Fill(0, 0, c.w, c.h, kDigitWell);
        DrawSegmentDigit(c, first - k, small ? 0 : 1, small ? 0 : 1, 5, small ? 7 : 11, kDigitLit, kDigitUnlit);
      }
      return true;
    }
    case 329: case 330: case 331:
    case 332: case 84: case 85: case 86: case 87: case 88: case 324: case 322:
      // force-field beams and thin bars
      for (int k = 0; k < n; ++k) Beam(out[size_t(k)], k, out[0].h > out[0].w, id < 100 || id > 320 ? 224 : 113);
      return true;
    case 217:  // pads
      for (int k = 0; k < n; ++k) Pad(out[size_t(k)], k, 64);
      return true;
    case 76: {  // the exit sign
      Canvas& c = out[0];
      c.Plate(0, 0, c.w, c.h, 105, 100, 97);
      DrawText(c, "EXIT", 1, 1, 240);
      return true;
    }
    case 77: {  // the exit's touch zone (never drawn): a glowing arch
      Canvas& c = out[0];
      c.Fill(0, 0, c.w, c.h, 104);
      return true;
    }
    case 242: case 243: case 244:  // a crack in the rock, water seeping down it
      for (int k = 0; k < n; ++k) RockCrack(out[size_t(k)], k, n);
      return true;
    case 317: {  // a small step
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            if (x >= (c.w * (c.h - 1 - y)) / (2 * c.h)) c.Set(x, y, y % 4 == 0 ? 150 : 142);
      }
      return true;
    }
    case 313: out[0].Set(0, 0, 240); return true;
    case 65: {  // an energy vat
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        c.Plate(0, 0, c.w, c.h, 214, 202, 194);
        c.Ellipse(c.w / 2, c.h / 2, c.w / 3, c.h / 3, id == 63 ? 100 : 116 + (k % 5) * 2);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kdzart
