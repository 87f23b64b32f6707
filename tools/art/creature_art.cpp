// The creatures: round blue blobs with big eyes and stubby feet. Their
// looks come from one blob painter that squashes, stretches, melts into a
// puddle and gathers up again.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

constexpr int kBlueDark = 66, kBlue = 71, kBlueLight = 76, kBlueShine = 79;
constexpr int kEyeWhite = 240, kPupil = 247, kFoot = 64;

struct Blob {
  double cx, bottom;   // centre column, bottom row (exclusive)
  double rx, ry;       // radii
  int facing = 0;      // -1 left, 1 right, 0 front
  int feet = -1;       // walk phase for the feet, -1 none
  bool eyes = true;
  int palette = 0;     // 0 blue, 1 teal, 2 violet (the three re-forming looks)
};

int Shade(int base, int palette) {
  if (palette == 1) return base + 50;   // teal glow range 113..127
  if (palette == 2) return base + 102;  // violet 166..181
  return base;
}

void DrawBlob(Canvas& c, const Blob& b) {
  double cy = b.bottom - b.ry - (b.feet >= 0 ? 1 : 0);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      double dx = (x + 0.5 - b.cx) / std::max(b.rx, 0.5), dy = (y + 0.5 - cy) / std::max(b.ry, 0.5);
      double d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      int col = kBlue;
      if (dy < -0.35 && dx < 0.1) col = kBlueLight;
      if (dy > 0.45 || dx > 0.6) col = kBlueDark;
      c.Set(x, y, Shade(col, b.palette));
    }
  if (b.rx >= 1.5 && b.ry >= 1.5) c.Set(int(b.cx - b.rx * 0.4), int(cy - b.ry * 0.5), Shade(kBlueShine, b.palette));
  if (b.eyes && b.rx >= 1.5 && b.ry >= 1.2) {
    int ey = int(cy - b.ry * 0.25);
    int off = b.facing * int(std::max(1.0, b.rx * 0.35));
    int ex0 = int(b.cx - b.rx * 0.45) + off, ex1 = int(b.cx + b.rx * 0.35) + off;
    if (b.rx >= 6) {  // big creatures get big eyes
      int e = int(b.rx / 4);
      for (int ex : {ex0 - e / 2, ex1 - e / 2}) {
        Canvas& cc = c;
        cc.Fill(ex, ey - e, e + 1, e + 2, kEyeWhite);
        cc.Fill(ex + (b.facing > 0 ? e / 2 + 1 : 0), ey, (e + 1) / 2 + 1, (e + 1) / 2 + 1, kPupil);
      }
      c.Fill(int(b.cx) - 2, ey + e + 2, 5, 1, kBlueDark);  // a grin
      return;
    }
    c.Set(ex0, ey, kEyeWhite);
    c.Set(ex1, ey, kEyeWhite);
    if (b.rx >= 3) {
      c.Set(ex0 + (b.facing > 0), ey + 1, kPupil);
      c.Set(ex1 + (b.facing > 0), ey + 1, kPupil);
    } else {
      c.Set(ex0, ey, b.facing == 0 ? kPupil : kEyeWhite);
    }
  }
  if (b.feet >= 0) {
    int fy = int(b.bottom) - 1;
    int step = b.feet % 4;
    int l = int(b.cx - b.rx * 0.6) + (step == 1 ? -1 : 0), r = int(b.cx + b.rx * 0.3) + (step == 3 ? 1 : 0);
    c.Set(l, fy, kFoot);
    c.Set(l + 1, fy, kFoot);
    c.Set(r, fy, kFoot);
    c.Set(r + 1, fy, kFoot);
  }
}

// The 7x7 creature, drawn by hand: body rows, then feet by walk phase.
void SmallCreature(Canvas& c, int phase, int facing, bool squash) {
  static const char* kBody[6] = {"..BBB..", ".BLLBB.", "BLWPBWP", "BBBBBBB", "BBBBBBD", ".DBBBD."};
  static const char* kFront[6] = {"..BBB..", ".BLLBB.", "BWPBPWB", "BBBBBBB", "BBBBBBD", ".DBBBD."};
  static const char* kFeet[4] = {".F...F.", "F....F.", ".F...F.", ".F....F"};
  const char** rows = facing == 0 ? kFront : kBody;
  int top = squash ? 1 : 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      int sx = facing < 0 ? 6 - x : x;
      char ch = rows[y][sx];
      if (squash && y == 1) continue;  // one row lower, a little flatter
      int col = ch == 'B' ? kBlue : ch == 'L' ? kBlueLight : ch == 'D' ? kBlueDark : ch == 'W' ? kEyeWhite
                : ch == 'P' ? kPupil : 0;
      if (col) c.Set(x, y + (y < 1 ? top : 0), col);
    }
  const char* feet = kFeet[(phase < 0 ? 0 : phase) % 4];
  for (int x = 0; x < 7; ++x)
    if (feet[facing < 0 ? 6 - x : x] == 'F') c.Set(x, 6, kFoot);
}

// A standing or walking blob filling a w x h box.
void Walker(Canvas& c, int phase, int facing, double squash = 0) {
  if (c.w == 7 && c.h == 7) return SmallCreature(c, phase, facing, squash > 0);
  Blob b;
  b.cx = c.w / 2.0;
  b.bottom = c.h;
  b.rx = c.w / 2.0;
  b.ry = (c.h - 1) / 2.0 * (1 - squash);
  b.facing = facing;
  b.feet = phase;
  DrawBlob(c, b);
}

// A blob of the box's width whose height follows `stretch` (1 = as tall as
// the box) and whose bottom sits at row `bottom`.
void Stretched(Canvas& c, double stretch, double bottom, int facing, int palette = 0) {
  Blob b;
  b.cx = c.w / 2.0;
  b.rx = std::min(c.w / 2.0, 4.5) * (stretch > 1 ? 1 / std::sqrt(stretch) : 1);
  b.ry = std::max(1.0, std::min(c.h / 2.0, 4.5 * stretch));
  b.bottom = bottom;
  b.facing = facing;
  b.palette = palette;
  DrawBlob(c, b);
}

// A puddle at the bottom of the box: `spread` 0 (a blob) to 1 (flat), with
// droplets flying while `splash` > 0.
void Puddle(Canvas& c, double spread, double splash, int palette, uint32_t seed) {
  double rx = std::min(c.w / 2.0, 3.5 + spread * (c.w / 2.0 - 3.5));
  double ry = std::max(1.0, std::min(c.h / 2.0, 3.5 * (1 - spread) + 1.0));
  Blob b{c.w / 2.0, double(c.h), rx, ry, 0, -1, spread < 0.6, palette};
  DrawBlob(c, b);
  if (splash > 0)
    for (int k = 0; k < 6; ++k) {
      double a = 3.14159 * (0.1 + 0.8 * (Hash(seed, uint32_t(k)) % 100) / 100.0);
      double r = splash * (c.w / 2.0);
      int x = int(c.w / 2.0 + std::cos(a) * r), y = int(c.h - 1 - std::sin(a) * r * 0.8);
      c.Set(x, y, Shade(kBlueLight, palette));
    }
}

int Facing(bool left) { return left ? -1 : 1; }

using AnimMoves = std::vector<int>;
// The vertical move of every frame of the bouncing creature, as its
// animation gives them (so that the squash shows where it lands).
AnimMoves BounceMoves() {
  AnimMoves m;
  for (int k = 0; k < 9; ++k) m.push_back(-9);
  for (int d = -8; d <= 9; ++d) m.push_back(d);
  for (int k = 0; k < 8; ++k) m.push_back(9);
  m.push_back(0);
  for (int r = 0; r < 2; ++r) {
    for (int d = -17; d <= 17; ++d) m.push_back(d);
    m.push_back(0);
  }
  return m;
}

}  // namespace

bool PaintCreature(int id, Frames& out) {
  int n = int(out.size());
  auto t = [n](int k) { return n > 1 ? double(k) / (n - 1) : 0.0; };
  switch (id) {
    // walking, turning, setting off, sinking, hopping: the 7x7 creature
    case 236: case 237: case 232: case 233: case 167: case 168: case 175: case 176: case 181:
    case 182: case 183: case 184: case 187: case 152: case 153: case 154: case 155:
      for (int k = 0; k < n; ++k) {
        bool left = id == 236 || id == 233 || id == 167 || id == 182 || id == 183 || id == 152 || id == 154;
        int facing = (id == 187) ? 0 : Facing(left);
        double squash = (id == 175 || id == 176 || id == 181 || id == 182) ? 0.2 * (k % 2) : 0;
        Walker(out[size_t(k)], k, facing, squash);
      }
      return true;
    case 173: case 177:  // vanishing and reappearing
      for (int k = 0; k < n; ++k) {
        double s = id == 173 ? 1 - t(k) : t(k);
        Canvas& c = out[size_t(k)];
        Walker(c, -1, 0);
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            if ((Hash(uint32_t(x), uint32_t(y), 7) % 100) > uint32_t(s * 100)) c.Set(x, y, 0);
      }
      return true;
    case 180:  // crouching still
      Stretched(out[0], 0.6, 7, 0);
      return true;
    case 179: case 178:  // dropping and settling
      for (int k = 0; k < n; ++k) Stretched(out[size_t(k)], 1.2 - 0.5 * t(k), out[0].h, 0);
      return true;
    case 66: case 250: case 253: case 230:  // falling, looping
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        Stretched(c, 1.3, c.h, k % 2 ? -1 : 1);
        c.Set(0, 3 + k % 3, kBlueLight);
        c.Set(c.w - 1, 3 + (k + 1) % 3, kBlueLight);
      }
      return true;
    case 251: case 254: case 249: case 252:  // starting to fall, landing
      for (int k = 0; k < n; ++k) {
        double s = (id == 249 || id == 252) ? 0.6 + 0.4 * t(k) : 1.0 + 0.3 * t(k);
        Stretched(out[size_t(k)], s, out[0].h, (id == 249 || id == 251) ? -1 : 1);
      }
      return true;
    case 139: case 140: {
      // dropping into a chute: from where it walked (the right end of the
      // box walking left, the left end walking right), a small hop, then down
      // into the chute's column (x 4 or 22 of the box), where it travels on
      bool left = id == 139;
      const double from = left ? out[0].w - 3.5 : 3.5, to = left ? 4.5 : 22.5;
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        const double s = std::min(1.0, double(k) / std::max(1, n - 3));  // the last frames hold
        const double bottom = s < 0.4 ? 9 - 2 * std::sin(3.14159 * s / 0.4) : 9 + (s - 0.4) / 0.6 * 18;
        const double narrow = s > 0.7 ? (s - 0.7) / 0.3 * 1.5 : 0;
        Blob b{from + (to - from) * std::min(1.0, s / 0.7), bottom, 3.5 - narrow, 3.5, Facing(left), -1, true, 0};
        DrawBlob(c, b);
      }
      return true;
    }
    case 226: case 228: case 231: case 132: case 133: case 134: case 135: case 136: case 137: case 138:
    case 130: case 131: case 156: case 157: {
      // hops, jumps and drops inside their box: the blob travels with the frames
      bool left = id == 132 || id == 135 || id == 137 || id == 156;
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        double span = std::max(0, c.h - 8);
        double bottom = (id == 134 || id == 130 || id == 131) ? 8 + span * t(k) : c.h - span * std::sin(t(k) * 3.14159);
        Blob b{c.w / 2.0, bottom, std::min(3.5, c.w / 2.0), 3.5, Facing(left), -1, true, 0};
        DrawBlob(c, b);
        if (id == 134 || id == 130 || id == 131)
          for (int y = 0; y < bottom - 8; y += 3) c.Set(int(b.cx), y, kBlueDark);
      }
      return true;
    }
    case 10: {  // a big creature bouncing (the frames carry the jumps)
      const AnimMoves m = BounceMoves();
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        bool landing = k < int(m.size()) && m[size_t(k)] >= 8;
        Blob b{c.w / 2.0, double(c.h), landing ? 12.5 : 10.5, landing ? 8.0 : 11.5, (k / 12) % 2 ? 1 : -1, -1, true, 0};
        DrawBlob(c, b);
        if (!landing) {  // little arms up while in the air
          c.Set(int(b.cx - b.rx) + 1, c.h - 20, kBlueLight);
          c.Set(int(b.cx + b.rx) - 1, c.h - 20, kBlueLight);
        }
      }
      return true;
    }
    case 174:  // inside a chute: a streak
      for (int k = 0; k < n; ++k)
        for (int y = 0; y < out[0].h; ++y)
          if ((y + 3 * k) % 6 < 4) out[size_t(k)].Set(0, y, (y + k) % 2 ? kBlue : kBlueLight);
      return true;
    case 234: case 235:  // coming out of a pad (235 goes back in)
      for (int k = 0; k < n; ++k) {
        double s = id == 234 ? t(k) : 1 - t(k);
        Canvas& c = out[size_t(k)];
        Blob b{c.w / 2.0, c.h + 7 * (1 - s), 3.5, 3.5, 0, -1, true, 0};
        DrawBlob(c, b);
      }
      return true;
    case 185: case 186:  // squashed flat
      for (int k = 0; k < n; ++k) {
        int len = 5 + (k * 10) / std::max(1, n - 1);
        for (int x = 0; x < len && x < out[0].w; ++x)
          out[size_t(k)].Set(id == 185 ? out[0].w - 1 - x : x, 0, x % 3 ? kBlue : kBlueDark);
      }
      return true;
    case 37: case 169: case 170: case 171: case 172: case 279: case 163: case 255: case 256: case 257: {
      // dying: a splash that melts into a puddle
      for (int k = 0; k < n; ++k) {
        double s = t(k);
        if (id == 256) s = 0;
        Puddle(out[size_t(k)], std::min(1.0, s * 1.4), s < 0.7 ? s : 0, 0, uint32_t(id * 100 + k));
      }
      return true;
    }
    case 38: case 259: case 260: {  // a puddle that gathers itself up again
      int palette = id == 38 ? 0 : id == 259 ? 1 : 2;
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        double s = 1 - t(k);  // 1 flat .. 0 whole
        if (k == 0) s = 1;
        Puddle(c, s, 0, palette, uint32_t(k));
        if (s < 0.5) {
          Canvas top(c.w, c.h);
          Blob b{c.w / 2.0, c.h - 0.0, 3.5, 3.5 + 8 * (0.5 - s) * (s > 0.1 ? 1 : 0), 0, -1, true, palette};
          DrawBlob(top, b);
          c.Stamp(top, 0, 0);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kdzart
