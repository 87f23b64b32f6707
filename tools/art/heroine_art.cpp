// The heroine: a red-haired explorer in a teal suit with a blaster. Every
// animation of hers is cut from one figure drawn in a pose, so that her
// parts (body, legs, feet) always fit together.
#include <cmath>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

enum Colour {
  kHairLight = 49, kHair = 52, kHairDark = 56,
  kSkinLight = 33, kSkin = 37, kSkinDark = 42,
  kSuitDark = 116, kSuit = 121, kSuitLight = 125,
  kBoot = 24, kBootLight = 18, kBelt = 244,
  kGun = 205, kGunLight = 214, kGunDark = 196,
  kEye = 247,
};

struct Pose {
  int facing = 0;     // 0 front, 1 right, -1 left
  int phase = -1;     // walk phase 0..7, -1 standing
  bool blink = false;
  int wave = 0;       // front: 0 arms down, 1 hand up, 2 both up
  int crouch = 0;     // rows the body sinks (knees bend)
  int reach = 0;      // side: arms up for climbing 0..2
  int lean = 0;       // side: columns the torso leans forward
  int tint = 0;       // 0 normal, 1..3 teleport shimmer
  int shock = 0;      // force-field jolt: 0 none, 1..2 hair on end
};

// Draws the figure with its object origin at (ox, oy) of the canvas.
void DrawFigure(Canvas& c, int ox, int oy, const Pose& p) {
  auto put = [&](int x, int y, int col) {
    int fx = p.facing < 0 ? 15 - x : x;
    int colour = col;
    if (p.tint > 0) {
      bool spark = (Hash(uint32_t(x), uint32_t(y), uint32_t(p.tint)) % 4) == 0;
      colour = spark ? 240 : 113 + ((col + p.tint * 3) % 14);
    }
    c.Set(ox + fx, oy + y, colour);
  };
  auto fill = [&](int x, int y, int w, int h, int col) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) put(i, j, col);
  };
  int cr = p.crouch;
  if (p.facing == 0) {
    // Front view, centred on column 7.
    int top = cr;
    fill(4, top + 0, 7, 2, kHair);
    put(5, top + 0, kHairLight);
    put(6, top + 0, kHairLight);
    fill(3, top + 2, 1, 6, kHair);
    fill(11, top + 2, 1, 6, kHairDark);
    fill(4, top + 2, 7, 1, kHair);
    fill(5, top + 3, 5, 4, kSkin);
    put(4, top + 3, kHairDark);
    put(10, top + 3, kHairDark);
    if (p.blink) {
      put(6, top + 4, kSkinDark);
      put(8, top + 4, kSkinDark);
    } else {
      put(6, top + 4, kEye);
      put(8, top + 4, kEye);
    }
    put(7, top + 6, kSkinDark);
    fill(6, top + 7, 3, 1, kSkinDark);
    fill(4, top + 8, 7, 6, kSuit);
    fill(4, top + 8, 1, 6, kSuitLight);
    fill(10, top + 8, 1, 6, kSuitDark);
    fill(4, top + 12, 7, 1, kBelt);
    // arms
    if (p.wave >= 1) {
      fill(11, top + 3, 1, 6, kSuit);
      put(11, top + 2, kSkin);
    } else {
      fill(11, top + 8, 1, 5, kSuitDark);
      put(11, top + 13, kSkin);
    }
    if (p.wave >= 2) {
      fill(3, top + 3, 1, 6, kSuit);
      put(3, top + 2, kSkin);
    } else {
      fill(3, top + 8, 1, 5, kSuitLight);
      put(3, top + 13, kSkin);
    }
    // legs and boots (boots stay on the floor when she crouches)
    int legTop = top + 14;
    int legRows = 21 - legTop;
    fill(4, legTop, 2, legRows, kSuitDark);
    fill(8, legTop, 2, legRows, kSuitDark);
    fill(3, 21, 3, 3, kBoot);
    fill(7, 21, 3, 3, kBoot);
    put(3, 21, kBootLight);
    put(7, 21, kBootLight);
    return;
  }
  // Side view, facing right (mirrored for left).
  int top = cr;
  int l = p.lean;
  // ponytail swings with the walk
  int sway = p.phase >= 0 ? (p.phase % 4 < 2 ? 0 : 1) : 0;
  fill(5 + l, top + 0, 6, 2, kHair);
  put(6 + l, top + 0, kHairLight);
  fill(5 + l, top + 2, 2, 4, kHair);
  fill(3 + l - sway, top + 2, 2, 2, kHair);
  fill(2 + l - sway, top + 4, 2, 3, kHairDark);
  if (p.shock) {
    put(5 + l, top - 1, kHair);
    put(8 + l, top - 1, kHair);
    put(10 + l, top - 1 - (p.shock - 1), kHairLight);
  }
  fill(7 + l, top + 2, 4, 5, kSkin);
  put(11 + l, top + 4, kSkin);
  put(p.blink ? 9 + l : 9 + l, top + 3, p.blink ? kSkinDark : kEye);
  put(10 + l, top + 6, kSkinDark);
  fill(7 + l, top + 7, 2, 1, kSkinDark);
  fill(5 + l, top + 8, 5, 6, kSuit);
  fill(5 + l, top + 8, 1, 6, kSuitLight);
  fill(5 + l, top + 12, 5, 1, kBelt);
  // arm and blaster
  if (p.reach > 0) {
    int up = p.reach == 2 ? 0 : 3;
    fill(8 + l, top + up + 1, 2, 8 - up, kSuitDark);
    fill(8 + l, top + up, 2, 1, kSkin);
  } else {
    fill(7 + l, top + 9, 4, 2, kSuitDark);
    put(11 + l, top + 10, kSkin);
    fill(11 + l, top + 9, 4, 2, kGun);
    fill(11 + l, top + 9, 4, 1, kGunLight);
    put(12 + l, top + 11, kGunDark);
    put(15, top + 9, kGunDark);
  }
  // legs: stride by walk phase; knees bend when crouching
  static const int kStride[8] = {0, 2, 3, 2, 0, -2, -3, -2};
  int s = p.phase >= 0 ? kStride[p.phase % 8] : 0;
  int hip = top + 14;
  auto leg = [&](int foot, int col) {
    int x0 = 6, x1 = 6 + foot;
    for (int y = hip; y <= 20; ++y) {
      int t = 20 - hip > 0 ? (y - hip) * (x1 - x0) / (20 - hip) : 0;
      fill(x0 + t, y, 2, 1, col);
    }
    fill(x1, 21, 3, 3, kBoot);
    put(x1 + 3, 23, kBoot);
    put(x1, 21, kBootLight);
  };
  leg(-s, kSuitDark);
  leg(s, kSuit);
}

Canvas FigureCrop(const Pose& p, int x, int y, int w, int h) {
  Canvas big(48, 48);
  DrawFigure(big, 16, 12, p);
  return big.Crop(16 + x, 12 + y, w, h);
}

// Fills every frame with a crop of the figure in the pose `pose(k)`.
template <typename PoseOf>
void Cut(Frames& out, int x, int y, PoseOf pose) {
  for (size_t k = 0; k < out.size(); ++k) out[k] = FigureCrop(pose(int(k)), x, y, out[k].w, out[k].h);
}

Pose Front(bool blink = false) {
  Pose p;
  p.blink = blink;
  return p;
}
Pose Side(int facing, int phase = -1, bool blink = false) {
  Pose p;
  p.facing = facing;
  p.phase = phase;
  p.blink = blink;
  return p;
}
// Keeps only the rows above `rows` (the legs are a part of their own).
void KeepUpper(Frames& out, int rows) {
  for (Canvas& c : out)
    for (int y = rows; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) c.Set(x, y, 0);
}

// A turn between the front and a side: frames of the front view, then the side.
Pose TurnPose(int k, int n, int from, int to) {
  int facing = k < n / 2 ? from : to;
  Pose p;
  p.facing = facing;
  return p;
}

}  // namespace

bool PaintHeroine(int id, Frames& out) {
  int n = int(out.size());
  switch (id) {
    case 1: case 277:
      Cut(out, 0, 0, [](int k) { return Front(k == 1); });
      return true;
    case 14:  // idle play: she blinks and glances about
      Cut(out, 0, 0, [](int k) { return Front(k % 7 == 3 || k % 7 == 4); });
      return true;
    case 334: case 336:  // idle play: a wave
      Cut(out, 0, 0, [id](int k) {
        Pose p = Front(k == 2);
        if (k >= 4 && k < 23) p.wave = id == 334 ? 1 : 2;
        return p;
      });
      return true;
    case 335: case 337:
      Cut(out, 3, 20, [](int) { return Front(); });
      return true;
    case 197:
      Cut(out, 0, 0, [](int k) { return Front(k == 2); });
      KeepUpper(out, 15);
      return true;
    case 188: Cut(out, 2, 15, [](int) { return Front(); }); return true;
    case 198: Cut(out, 2, 20, [](int) { return Front(); }); return true;
    case 2: Cut(out, 0, 0, [](int k) { return Side(-1, -1, k == 2); }); return true;
    case 3: Cut(out, 0, 0, [](int k) { return Side(1, -1, k == 2); }); return true;
    case 206: Cut(out, 0, 0, [](int k) { return Side(-1, k); }); KeepUpper(out, 14); return true;
    case 205: Cut(out, 0, 14, [](int k) { return Side(-1, k); }); return true;
    case 207: Cut(out, 3, 19, [](int k) { return Side(-1, k); }); return true;
    case 209: Cut(out, 0, 0, [](int k) { return Side(1, k); }); KeepUpper(out, 14); return true;
    case 208: Cut(out, 2, 14, [](int k) { return Side(1, k); }); return true;
    case 210: Cut(out, 1, 19, [](int k) { return Side(1, k); }); return true;
    // turns: body 16x20 with the feet a part of their own at (2, 20)
    case 201: case 195: Cut(out, 0, 0, [n](int k) { return TurnPose(k, n, 0, 1); }); return true;
    case 213: case 193: Cut(out, 0, 0, [n](int k) { return TurnPose(k, n, 0, -1); }); return true;
    case 211: Cut(out, 0, 0, [n](int k) { return TurnPose(k, n, 1, 0); }); return true;
    case 199: Cut(out, 0, 0, [n](int k) { return TurnPose(k, n, -1, 0); }); return true;
    case 202: case 196: Cut(out, 2, 20, [n](int k) { return TurnPose(k, n, 0, 1); }); return true;
    case 214: case 194: Cut(out, 2, 20, [n](int k) { return TurnPose(k, n, 0, -1); }); return true;
    case 212: Cut(out, 2, 20, [n](int k) { return TurnPose(k, n, 1, 0); }); return true;
    case 200: Cut(out, 2, 20, [n](int k) { return TurnPose(k, n, -1, 0); }); return true;
    case 164: case 165:  // riding the lift
      Cut(out, 0, 0, [](int) { return Front(); });
      return true;
    case 161: case 162:  // a short sway in place
      Cut(out, 0, 0, [id](int k) {
        Pose p = Side(id == 161 ? -1 : 1);
        p.lean = (k == 2 || k == 3) ? 1 : 0;
        return p;
      });
      return true;
    case 227: case 229:  // reaching for a panel
      Cut(out, 0, 0, [id](int k) {
        Pose p = Side(id == 227 ? -1 : 1);
        p.reach = (k >= 3 && k <= 7) ? 1 : 0;
        return p;
      });
      return true;
    case 274: case 275:  // jolted by a force field
      Cut(out, 0, -2, [id](int k) {
        Pose p = Side(id == 274 ? -1 : 1);
        p.shock = 1 + (k % 2);
        p.tint = (k % 3 == 0) ? 1 + k % 3 : 0;
        return p;
      });
      return true;
    case 326: case 327: {  // teleport: she shimmers in as she arrives (326) or away as she leaves (327)
      for (int k = 0; k < n; ++k) {
        int t = id == 327 ? k : n - 1 - k;  // 0 solid .. n-1 gone
        Pose p = Front();
        p.tint = t < 4 ? 0 : 1 + t % 3;
        Canvas fig = FigureCrop(p, -1, 0, out[size_t(k)].w, out[size_t(k)].h);
        // narrow the figure to a beam as t grows
        int keep = 9 - t * 9 / (n - 1);
        for (int y = 0; y < fig.h; ++y)
          for (int x = 0; x < fig.w; ++x)
            if (std::abs(2 * x - (fig.w - 1)) > 2 * keep || (t > n / 2 && (Hash(uint32_t(x), uint32_t(y), uint32_t(t)) % uint32_t(n)) < uint32_t(t)))
              fig.Set(x, y, 0);
        out[size_t(k)] = fig;
      }
      return true;
    }
    case 215: case 216:  // rising through a ceiling door / dropping through the floor
      Cut(out, 0, 0, [id](int k) {
        Pose p = Front();
        p.wave = id == 215 ? 2 : 0;
        p.crouch = (k < 2 || k > 13) ? 2 : 0;
        return p;
      });
      return true;
    case 297: case 300: case 299: case 302: case 298: case 301: {  // steps up and climbing
      int facing = (id == 297 || id == 299 || id == 298) ? -1 : 1;
      bool climb = id == 298 || id == 301;
      Cut(out, facing < 0 ? 0 : -2, 0, [facing, climb, n](int k) {
        Pose p = Side(facing, k % 8);
        p.reach = climb ? (k < n / 2 ? 2 : 1) : (k > 3 && k < 8 ? 1 : 0);
        p.crouch = (k == 2 || k == 3) ? 2 : 0;
        return p;
      });
      return true;
    }
    case 291: case 294: case 293: case 296: {  // stepping down
      int facing = (id == 291 || id == 293) ? -1 : 1;
      Cut(out, 0, -1, [facing](int k) {
        Pose p = Side(facing, k % 8);
        p.crouch = k == 0 ? 1 : 0;
        return p;
      });
      return true;
    }
    case 292: case 295: {  // dropping down a level
      int facing = id == 292 ? -1 : 1;
      Cut(out, facing < 0 ? -2 : -2, 0, [facing](int k) {
        Pose p = Side(facing);
        p.reach = (k >= 4 && k < 12) ? 2 : 0;
        p.crouch = k >= 14 ? 3 : 0;
        return p;
      });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kdzart
