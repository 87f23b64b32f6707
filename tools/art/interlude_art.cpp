// The interlude between lost attempts: the creatures toss the heroine in a
// blanket. Two pieces of scenery make it: the heroine flying (id 10, whose
// frames carry her up and down) and the blanket with the four creatures that
// hold it (id 11). One loop of the blanket lasts exactly one of her bounces,
// so that, started together, the blanket sags as she lands in it and
// snaps taut as she leaves it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/art_generator.h"
#include "tools/art/creature_look.h"
#include "art/animation_table.h"

namespace kdzart {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The heroine's colours (as in her own animations).
enum : int {
  kHair = 52, kHairDark = 56, kSkin = 37, kSkinDark = 42,
  kSuitDark = 116, kSuit = 121, kSuitLight = 125,
  kBoot = 24, kBelt = 244, kEye = 247,
};

// A line `width` pixels thick.
void Stroke(Canvas& c, double x0, double y0, double x1, double y1, int width, int colour) {
  const int steps = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) * 2)));
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const int x = int(std::floor(x0 + (x1 - x0) * t + 0.5)) - width / 2;
    const int y = int(std::floor(y0 + (y1 - y0) * t + 0.5)) - width / 2;
    c.Fill(x, y, width, width, colour);
  }
}

// The heroine in the air, as a turning figure: `angle` turns her whole body
// (0 upright, clockwise), `arms` lifts both arms from her sides (0) over her
// head (pi), `spread` opens her legs, `legsForward` swings both legs ahead,
// `hairUp` streams her ponytail up (falling) or down (rising).
struct Flight {
  double cx, cy;  // middle of her body
  double angle = 0;
  double arms = 0;
  double spread = 0.1;
  double legsForward = 0;
  bool hairUp = false;
};

void DrawFlying(Canvas& c, const Flight& f) {
  const double ca = std::cos(f.angle), sa = std::sin(f.angle);
  auto at = [&](double x, double y, double& ox, double& oy) {
    ox = f.cx + x * ca - y * sa;
    oy = f.cy + x * sa + y * ca;
  };
  auto line = [&](double x0, double y0, double x1, double y1, int width, int colour) {
    double a, b, p, q;
    at(x0, y0, a, b);
    at(x1, y1, p, q);
    Stroke(c, a, b, p, q, width, colour);
  };
  // ponytail first, behind her head
  {
    double hx, hy;
    at(0, -8, hx, hy);
    const double dy = f.hairUp ? -5 : 5;
    Stroke(c, hx, hy, hx - 3, hy + dy, 2, kHairDark);
  }
  // legs and boots
  for (int side : {-1, 1}) {
    const double a = f.legsForward + side * f.spread;
    const double hx = side * 1.0, hy = 3;
    const double kx = hx + std::sin(a) * 5, ky = hy + std::cos(a) * 5;
    const double fx = hx + std::sin(a) * 8, fy = hy + std::cos(a) * 8;
    line(hx, hy, kx, ky, 2, kSuitDark);
    line(kx, ky, fx, fy, 2, kBoot);
  }
  // body
  line(0, -4, 0, 3, 4, kSuit);
  line(-1.5, -4, -1.5, 3, 1, kSuitLight);
  line(-1, 2, 1, 2, 3, kBelt);
  // arms, hands
  for (int side : {-1, 1}) {
    const double sx = side * 2.0, sy = -4;
    const double hx = sx + side * std::sin(f.arms) * 6, hy = sy + std::cos(f.arms) * 6;
    line(sx, sy, hx, hy, 2, side < 0 ? kSuitLight : kSuit);
    double px, py;
    at(hx, hy, px, py);
    c.Fill(int(std::floor(px + 0.5)) - 1, int(std::floor(py + 0.5)) - 1, 2, 2, kSkin);
  }
  // head: hair behind, face in front
  double hx, hy;
  at(0, -8, hx, hy);
  c.Disc(int(std::floor(hx + 0.5)), int(std::floor(hy + 0.5)), 3, kHair);
  double fx, fy;
  at(0, -7.5, fx, fy);
  const int ix = int(std::floor(fx + 0.5)), iy = int(std::floor(fy + 0.5));
  c.Fill(ix - 1, iy - 1, 3, 3, kSkin);
  double e0x, e0y, e1x, e1y, mx, my;
  at(-1, -8, e0x, e0y);
  at(1, -8, e1x, e1y);
  at(0, -6.5, mx, my);
  c.Set(int(std::floor(e0x + 0.5)), int(std::floor(e0y + 0.5)), kEye);
  c.Set(int(std::floor(e1x + 0.5)), int(std::floor(e1y + 0.5)), kEye);
  c.Set(int(std::floor(mx + 0.5)), int(std::floor(my + 0.5)), kSkinDark);  // an "o" of surprise
}

// The heroine's 108 frames: three bounces (frames 0-35, 36-71, 72-107), each
// ending on a landing frame in the blanket. The moves of the animation
// table carry her; `dy` is the move of each frame.
void PaintTossedHeroine(Frames& out, const std::vector<int>& dy) {
  const int n = int(out.size());
  for (int k = 0; k < n; ++k) {
    Canvas& c = out[size_t(k)];
    const int bounce = k / 36, step = k % 36;
    const int v = dy[size_t(k)];
    Flight f;
    f.cx = 14;
    f.cy = 13;
    if (step == 35) {
      // in the blanket's sag: sitting back, legs up, arms out
      f.cx = 15;
      f.cy = 19;
      f.angle = -1.0;
      f.arms = 2.0;
      f.spread = 0.25;
      f.legsForward = 2.1;
      f.hairUp = true;
    } else if (bounce == 0) {
      // a small bounce: shot up straight, arms over her head, then
      // falling spread out, arms and legs flailing
      if (v < -4) {
        f.arms = kPi - 0.2;
      } else if (v <= 4) {
        f.arms = kPi / 2 + 0.4 * ((k % 2) ? 1 : -1);
        f.spread = 0.4;
        f.angle = 0.15 * ((k % 4) - 1.5);
      } else {
        f.arms = 2.2 + 0.3 * (k % 2);
        f.spread = 0.5 + 0.1 * (k % 2);
        f.hairUp = true;
      }
    } else {
      // a high toss: a somersault over the top, forward on the second,
      // backward on the third, stretched out again to land
      const double turn = std::clamp((step - 6) / 24.0, 0.0, 1.0);
      f.angle = (bounce == 1 ? 1 : -1) * 2 * kPi * turn;
      const bool tucked = turn > 0.1 && turn < 0.9;
      f.arms = tucked ? 1.0 : (v < 0 ? kPi - 0.2 : 2.2);
      f.spread = tucked ? 0.15 : 0.45;
      f.legsForward = tucked ? 1.3 : 0;
      f.hairUp = v > 0;
    }
    DrawFlying(c, f);
  }
}

// Each creature that holds the blanket: a bright body in a dark rim,
// white eyes looking up at her (or down into the sag), an arm up to the
// blanket's edge at (hx, hy).
void Holder(Canvas& c, double cx, double bottom, double rx, double ry, double hx, double hy, bool lookDown) {
  Canvas body(c.w, c.h);
  const double cy = bottom - ry;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy > 1) continue;
      int col = kCreatureBody;
      if (dy < -0.35 && dx < 0.1) col = kCreatureLight;
      if (dy > 0.5) col = kCreatureShade;
      body.Set(x, y, col);
    }
  Stroke(body, cx + (hx > cx ? rx * 0.5 : -rx * 0.5), cy - ry * 0.4, hx, hy, 2, kCreatureLight);
  body.Outline(kCreatureRim);
  const int ey = int(cy - ry * 0.35);
  for (double ex : {cx - rx * 0.4, cx + rx * 0.2}) {
    body.Fill(int(ex), ey - 1, 2, 2, kCreatureEye);
    body.Set(int(ex) + (hx > cx ? 1 : 0), lookDown ? ey : ey - 1, kCreaturePupil);
  }
  body.Fill(int(cx) - 1, int(cy + ry * 0.3), 3, 1, kCreatureRim);  // a wide grin
  c.Stamp(body, 0, 0);
}

// The blanket: a red and cream check between the hands at (x0, y) and
// (x1, y), sagging by `sag` rows in the middle (bulging up when negative).
void Blanket(Canvas& c, int x0, int x1, double y, double sag) {
  const double mid = (x0 + x1) / 2.0, half = (x1 - x0) / 2.0;
  for (int x = x0; x <= x1; ++x) {
    const double u = (x - mid) / half;
    const int top = int(std::floor(y + sag * (1 - u * u) + 0.5));
    const bool check = (x / 3) % 2 == 0;
    c.Set(x, top - 1, kCreatureRim);
    c.Set(x, top, check ? 249 : 241);
    c.Set(x, top + 1, check ? 249 : 241);
    c.Set(x, top + 2, check ? 250 : 242);
    c.Set(x, top + 3, kCreatureRim);
  }
}

// The blanket's 17 frames: tossing (0, 1), taut while she flies (2-14),
// braced as she comes down (15), sagging under her (16).
void PaintBlanket(Frames& out) {
  const int n = int(out.size());
  for (int k = 0; k < n; ++k) {
    Canvas& c = out[size_t(k)];
    double sag = 1, lift = 0, squat = 0;
    if (k == 0) sag = -4, lift = 3;
    if (k == 1) sag = -2, lift = 1;
    if (k >= 2 && k <= 14) sag = (k % 6 == 3) ? 2 : 1;
    if (k == 15) sag = 2, squat = 1;
    if (k == 16) sag = 7, squat = 2;
    const bool down = k >= 15;
    const double hand = 9 - lift + squat;
    // the two behind, then the blanket, then the two in front
    Holder(c, 21, 20, 5, 4.5 - squat * 0.5, 21, hand, down);
    Holder(c, 58, 20, 5, 4.5 - squat * 0.5, 58, hand, down);
    Blanket(c, 12, 67, hand, sag);
    Holder(c, 7, 22, 6.5, 6 - squat * 0.7, 12, hand + 1, down);
    Holder(c, 72, 22, 6.5, 6 - squat * 0.7, 67, hand + 1, down);
  }
}

}  // namespace

bool PaintInterlude(int id, Frames& out) {
  switch (id) {
    case 10: {
      std::vector<int> dy;
      const AnimationDefinition& row = AnimationTable[10];
      for (int k = 0; k < row.frameCount; ++k) dy.push_back(int(row.frames[k].dy));
      PaintTossedHeroine(out, dy);
      return true;
    }
    case 11:
      PaintBlanket(out);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
