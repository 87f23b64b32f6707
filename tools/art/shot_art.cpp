// Shots and impacts of the four weapons, and the muzzle flash.
#include <cmath>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// A burst of `rays` sparks around the centre, radius by `t` (0..1).
void Burst(Canvas& c, double t, int hot, int cool, uint32_t seed) {
  double cx = (c.w - 1) / 2.0, cy = (c.h - 1) / 2.0;
  // The 0.5 floor keeps the radii nonzero at t = 0, so the divisions below stay finite.
  double rx = std::max(0.5, cx * t), ry = std::max(0.5, cy * t);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry;
      double d = dx * dx + dy * dy;
      // Only about 100 - 60t percent of the pixels inside the oval are set: all of them at t = 0
      // and 40 percent at t = 1, so the burst thins as it spreads.
      if (d <= 1.0 && (Hash(uint32_t(x), uint32_t(y), seed) % 100) < uint32_t(100 - 60 * t))
        c.Set(x, y, d < 0.35 ? hot : cool);
    }
}

}  // namespace

bool PaintShots(int id, Frames& out) {
  int n = int(out.size());
  // Maps frame k onto 0..1: five frames give 0, 0.25, 0.5, 0.75 and 1, and a single frame gets 0.
  auto t = [n](int k) { return n > 1 ? double(k) / (n - 1) : 0.0; };
  switch (id) {
    case 79: case 80: case 81:  // the flamer's fire bolt
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        for (int x = 0; x < c.w; ++x) {
          // Id 79 has its front at column 0; the other two put it at the last column.
          int head = id == 79 ? x : c.w - 1 - x;  // bright at the front
          int col = head < 3 ? 80 : head < 6 ? 84 : 90;
          c.Set(x, 1, col);
          // The sparks above and below alternate with the frame, so the head flickers.
          if (head < 7 && (x + k) % 2 == 0) c.Set(x, 0, 86);
          if (head < 7 && (x + k) % 2 == 1) c.Set(x, 2, 92);
        }
      }
      return true;
    case 82: case 83:  // flame splash against a barrier
      for (int k = 0; k < n; ++k)
        if (k < n - 1) Burst(out[size_t(k)], 0.4 + 0.6 * t(k), 80, 90, uint32_t(k));
      return true;
    case 158: case 159: case 160:  // the machine gun's tracer
      for (int k = 0; k < n; ++k)
        for (int x = 0; x < out[0].w; x += 5) {
          out[size_t(k)].Set(x, 0, 244);
          out[size_t(k)].Set(x + 1, 0, 249);
          out[size_t(k)].Set(x + 1, 1, 243);
        }
      return true;
    case 150: case 151:  // bullet sparks
      for (int k = 0; k < n; ++k)
        if (k < n - 1) Burst(out[size_t(k)], 0.5 + 0.5 * t(k), 240, 244, uint32_t(k + 40));
      return true;
    case 288: case 289: case 290:  // the stasis beam: a rippling ribbon of light
      for (int k = 0; k < n; ++k)
        for (int x = 0; x < out[0].w; ++x) {
          // A sine wave of amplitude 3 around row 4, shifted by 5 columns each frame so that it
          // seems to ripple.
          int y = 4 + int(std::lround(3 * std::sin((x + 5 * k) * 0.45)));
          out[size_t(k)].Set(x, y, 246);
          out[size_t(k)].Set(x, y + 1, 125);
          if (x % 4 == k % 4) out[size_t(k)].Set(x, 4, 240);
        }
      return true;
    case 263: case 264:  // stasis impact: a shimmering column
      for (int k = 0; k < n; ++k)
        for (int y = 0; y < out[0].h; ++y)
          for (int x = 0; x < out[0].w; ++x)
            if ((x + y + k) % 3 != 0) out[size_t(k)].Set(x, y, (y + k) % 4 ? 125 : 240);
      return true;
    case 21: case 22: case 108:  // the laser cannon's bolt
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        for (int x = 0; x < c.w; ++x) {
          // Canvases at least 5 rows tall get a three-row beam with ticks every 6 columns; thinner
          // ones get a single alternating row.
          if (c.h >= 5) {
            c.Set(x, 1, 241);
            c.Set(x, 2, 240);
            c.Set(x, 3, 241);
            if (x % 6 == 0) {
              c.Set(x, 0, 242);
              c.Set(x, 4, 242);
            }
          } else {
            c.Set(x, 0, x % 2 ? 241 : 240);
          }
        }
      }
      return true;
    case 23: case 24:  // laser blast
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        // Frames 0 and 8 hold a single centre pixel, frames 1 to 7 a growing burst, and any frame
        // from 9 on stays blank.
        if (k == 0 || k == 8) {
          c.Set(c.w / 2, c.h / 2, 240);
        } else if (k < 9) {
          Burst(c, 0.3 + 0.7 * t(k), 240, k < 5 ? 244 : 241, uint32_t(k + 90));
        }
      }
      return true;
    case 146: case 147: case 148: case 149:  // muzzle flash
      for (int k = 0; k < n; ++k) {
        // Odd frames stay blank, so the flash flickers.
        if (k % 2 == 1) continue;
        Canvas& c = out[size_t(k)];
        bool left = id == 146 || id == 148;
        for (int x = 0; x < c.w; ++x) {
          int d = left ? c.w - 1 - x : x;
          c.Set(x, 1, d < 4 ? 80 : 84);
          if (d < 3) {
            c.Set(x, 0, 243);
            c.Set(x, 2, 243);
          }
        }
      }
      return true;
    case 127: case 128: case 129:  // energy sparks
      // (k * 3) % n reorders the sizes: with n = 4, the frames get t values of 0, 1, 2/3 and 1/3.
      for (int k = 0; k < n; ++k) Burst(out[size_t(k)], 0.5 + 0.5 * ((k * 3) % n) / std::max(1, n - 1), 240, 118, uint32_t(k + id));
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
