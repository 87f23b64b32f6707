// The fixtures that carry walkers about: portals (a metal cup whose open
// side, the mouth, shows a turning vortex), the floor pads of the heroine
// (an idle pad with a running light, and the start pad's lighting play) and
// the chute pipe that screens draw under a chute's mouth.
#include <cmath>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Colour ramps of the art palette.
constexpr int kMetalDeep = 192;   // the metal ramp's darkest
constexpr int kMetalDark = 196;
constexpr int kMetal = 204;
constexpr int kMetalLight = 216;
constexpr int kRivet = 222;
constexpr int kVortexDark = 164;   // violet, dark to light
constexpr int kVortexLight = 186;
constexpr int kLip = 236;          // the mouth's glowing lip
constexpr int kLipBright = 239;
constexpr int kTeal = 113;         // teal glow, dark (113) to bright (127)

bool InsideOval(const Canvas& c, int x, int y) {
  const double cx = (c.w - 1) / 2.0, cy = (c.h - 1) / 2.0;
  const double dx = (x - cx) / (cx + 0.5), dy = (y - cy) / (cy + 0.5);
  return dx * dx + dy * dy <= 1.0;
}

// One frame of a portal whose mouth is on the right: the same oval in every
// frame (the frames share one mask); the back is a metal cup, the mouth a
// vortex turning with the frames and a lip that pulses toward the opening.
void PaintPortal(Canvas& c, int k, int frames) {
  const int back = c.w <= 10 ? 3 : 5;  // thickness of the cup's back
  const double cx = (c.w - 1) / 2.0, cy = (c.h - 1) / 2.0;
  const double turn = 2 * 3.14159265 * k / frames;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      if (!InsideOval(c, x, y)) continue;
      // the cup: the back columns and the oval's rim on the back half
      const bool rim = !InsideOval(c, x - 1, y) || !InsideOval(c, x, y - 1) || !InsideOval(c, x, y + 1);
      if (x < back || (rim && x < c.w / 2)) {
        int shade = kMetal + (y < cy ? 6 : -4);
        if (x == 0 || !InsideOval(c, x - 1, y)) shade = kMetalLight;
        c.Set(x, y, shade);
        continue;
      }
      if (rim) {  // the lip around the opening, brightest at the front edge
        const bool front = x >= c.w - 2;
        c.Set(x, y, (front && (y + k) % 3 == 0) ? kLipBright : kLip - (front ? 0 : 3));
        continue;
      }
      const double dx = (x - cx) / (cx + 0.5), dy = (y - cy) / (cy + 0.5);
      const double r = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx) + turn + r * 4.0;
      const int arm = int(std::floor((a / (2 * 3.14159265) + 4.0) * 3.0)) % 2;
      const int depth = int((1.0 - r) * 10.0);
      c.Set(x, y, arm == 0 ? kVortexLight - depth : kVortexDark + depth);
    }
  // rivets on a big cup's back
  if (c.w > 10)
    for (int y = 4; y < c.h - 4; y += 6) c.Set(1 + back / 2, y, kRivet);
  // chevrons pointing out of the mouth
  const int mid = c.h / 2;
  const int tip = c.w - 2 - (k % 2);
  c.Set(tip, mid, kLipBright);
  if (c.h > 12) {
    c.Set(tip - 1, mid - 1, kLipBright);
    c.Set(tip - 1, mid + 1, kLipBright);
  }
}

// The pads' shape, the same for every frame of both pad animations (they
// share one mask): a metal plinth with a light strip along its top. The
// plinth covers only the columns under her boots while the pad takes her
// down input (her x from the pad's x - 6 to x + 10), so she can use it
// wherever it shows.
constexpr ColumnSpan kPadSpan = UnderHerBoots(-6, 10);
constexpr int kPadFirst = kPadSpan.first, kPadLast = kPadSpan.last;

void PadShape(Canvas& c, int light, int dark) {
  const int w = kPadLast - kPadFirst + 1;
  c.Fill(kPadFirst, 1, w, c.h - 1, kMetal);
  c.Fill(kPadFirst, c.h - 1, w, 1, kMetalDark);
  c.Fill(kPadFirst, 1, w, 1, dark);
  c.Fill(kPadFirst + 2, 0, w - 4, 1, dark);
  for (int x = kPadFirst + 1; x < kPadLast; x += 3) c.Set(x, 3, light);
  // bright stops at both ends of the strip
  c.Set(kPadFirst, 1, light);
  c.Set(kPadLast, 1, light);
  c.Set(kPadFirst, 2, kMetalLight);
  c.Set(kPadLast, 2, kMetalDark);
}

// The idle pad: teal, a light running along its strip.
void PaintIdlePad(Canvas& c, int k) {
  PadShape(c, kTeal + 8, kTeal + 2);
  const int span = kPadLast - kPadFirst - 1;
  for (int x = kPadFirst + 1; x < kPadLast; ++x) {
    const int d = std::abs((x - kPadFirst - 1) - (k * span / 12));
    const int glow = d == 0 ? 14 : d == 1 ? 10 : d == 2 ? 6 : 3;
    c.Set(x, 1, kTeal + glow);
    if (x >= kPadFirst + 2 && x <= kPadLast - 2) c.Set(x, 0, kTeal + glow / 2 + 1);
  }
}

// The start pad's lighting, in the teal of her pads (the creatures' vats
// are slime green): light spreading from the middle to both ends, fully
// lit on the last frame.
void PaintLitPad(Canvas& c, int k, int frames) {
  PadShape(c, kTeal + 12, kTeal + 3);
  const int half = (kPadLast - kPadFirst + 1) / 2;
  const int middle = kPadFirst + half;
  const int reach = (k + 1) * half / frames;  // columns lit each side of the middle
  for (int x = kPadFirst + 1; x < kPadLast; ++x) {
    const int fromMiddle = x < middle ? middle - 1 - x : x - middle;
    const bool lit = fromMiddle < reach;
    c.Set(x, 1, lit ? kTeal + 14 : kTeal + 4);
    if (x >= kPadFirst + 2 && x <= kPadLast - 2) c.Set(x, 0, lit ? kTeal + 11 : kTeal + 2);
  }
  if (k == frames - 1)
    for (int x = kPadFirst + 1; x < kPadLast; x += 3) c.Set(x, 3, kTeal + 14);
}

// The chute pipe (scenery, 10 wide): a grated mouth level with the floor it
// is set in, a short pipe down through the floor and a flared spout 16 rows
// below the mouth, where a creature drops out of the chute; the rest of the
// picture is empty.
void PaintChutePipe(Canvas& c) {
  constexpr int kSpoutRow = 16;
  for (int x = 0; x < c.w; ++x) c.Set(x, 0, (x == 0 || x == c.w - 1) ? kMetalLight : kMetalDeep);
  for (int x = 2; x < c.w - 2; x += 2) c.Set(x, 0, kMetal);  // the grate's bars
  for (int y = 1; y < kSpoutRow; ++y) {
    c.Set(0, y, kMetalLight);
    c.Set(1, y, kMetal);
    c.Set(c.w - 2, y, kMetal - 4);
    c.Set(c.w - 1, y, kMetalDark);
    for (int x = 2; x < c.w - 2; ++x) c.Set(x, y, kMetalDeep);
    if (y % 4 == 2) c.Set(1, y, kRivet);
  }
  // the spout flares out and leaves the inside open below
  c.Fill(0, kSpoutRow, c.w, 2, kMetal);
  c.Fill(0, kSpoutRow, 1, 2, kMetalLight);
  c.Fill(c.w - 1, kSpoutRow, 1, 2, kMetalDark);
  c.Fill(2, kSpoutRow + 1, c.w - 4, 1, kMetalDeep);
  c.Set(0, kSpoutRow + 2, kMetalDark);
  c.Set(c.w - 1, kSpoutRow + 2, kMetalDark);
}

}  // namespace

bool PaintTransport(int id, Frames& out) {
  const int n = int(out.size());
  switch (id) {
    case 245: case 247:  // portals, mouth on the right
    case 246: case 248:  // the same, mouth on the left
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        Canvas right(c.w, c.h);
        PaintPortal(right, k, n);
        c = (id == 246 || id == 248) ? right.Mirrored() : right;
      }
      return true;
    case 203:
      for (int k = 0; k < n; ++k) PaintIdlePad(out[size_t(k)], k);
      return true;
    case 204:
      for (int k = 0; k < n; ++k) PaintLitPad(out[size_t(k)], k, n);
      return true;
    case 100:
      PaintChutePipe(out[0]);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
