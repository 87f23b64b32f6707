// Force fields: the one-pixel beam in its switch-on, steady shimmer,
// flashes and dissolve, and the emitter posts that hold it.
// Frames drawn by one routine share their silhouette, so the beam's states
// differ by colour only.
#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Force-field magenta, dark to light (224..239).
constexpr int kMagenta = 224;
constexpr int kWhite = 240;
constexpr int kRed = 241;
constexpr int kOrange = 243;
constexpr int kGold = 244;
constexpr int kCream = 249;
constexpr int kShadow = 251;

// The beam's colour at row y of frame k: a shimmer that runs down the beam.
int Shimmer(int y, int k, int low, int span) {
  const int wave = (y + 2 * k) % 6;  // 0..5
  const int phase = wave < 3 ? wave : 5 - wave;  // 0, 1, 2, 2, 1, 0
  return low + (phase * span) / 2 + int(Hash(uint32_t(y), uint32_t(k), 73) % 2);
}

// A whole beam in the shimmer of frame k.
void SteadyBeam(Canvas& c, int k, int low, int span) {
  for (int y = 0; y < c.h; ++y) c.Set(0, y, Shimmer(y, k, low, span));
}

// A flash: hot colours racing along the beam.
void FlashBeam(Canvas& c, int k, const int (&colours)[3]) {
  for (int y = 0; y < c.h; ++y) {
    const int band = (y + 3 * k) % 5;
    c.Set(0, y, band == 0 ? colours[0] : band < 3 ? colours[1] : colours[2]);
  }
}

// The switch-on: the beam grows from both emitter ends toward the middle
// (`reach` rows from each end), bright at its tips.
void GrowingBeam(Canvas& c, int reach) {
  for (int y = 0; y < c.h; ++y) {
    const int fromEnd = y < c.h - 1 - y ? y : c.h - 1 - y;
    if (fromEnd >= reach) continue;
    c.Set(0, y, fromEnd >= reach - 1 ? kWhite : kMagenta + 12);
  }
}

// The dissolve (the field lets walkers through from its first frame): the
// beam is gone at once, a dark slot between the rails, and a few dim
// sparks fade along it; the last frame keeps one.
void DissolvingBeam(Canvas& c, int k, int n) {
  if (k == 0) {
    for (int y = 0; y < c.h; ++y) c.Set(0, y, kShadow);
    return;
  }
  if (k == n - 1) {
    c.Set(0, c.h / 2, kMagenta + 3);
    return;
  }
  const uint32_t keep = uint32_t(40 - (40 * k) / n);  // percent of pixels
  bool any = false;
  for (int y = 0; y < c.h; ++y) {
    if (Hash(uint32_t(y), uint32_t(k), 31) % 100 < keep) {
      c.Set(0, y, kMagenta + 7 - k);
      any = true;
    }
  }
  if (!any) c.Set(0, c.h / 2, kMagenta + 3);
}

// An emitter post: metal caps above and below the beam and two rails
// beside it (the beam's own column stays clear, so the beam shows whatever
// the ranks), with empty lamp sockets. The post shows the same on and off:
// its own pictures are switched only once the field's switch-on or
// dissolve has run, so lamps on it would say "on" while the field opens
// and "off" while it closes. The beam itself, and a triggered field's
// plate, which changes with the field, tell whether she can pass.
void Emitter(Canvas& c, int cap) {
  for (int y = 0; y < c.h; ++y) {
    const bool isCap = y < cap || y >= c.h - cap;
    if (isCap) {
      const bool edge = y == 0 || y == c.h - 1;
      c.Set(0, y, edge ? 206 : 212);
      c.Set(1, y, edge ? 200 : 198);
      c.Set(2, y, edge ? 196 : 202);
      continue;
    }
    const bool socket = y % 4 == 2;
    c.Set(0, y, socket ? 196 : 208);
    c.Set(2, y, socket ? 194 : 198);
  }
}

}  // namespace

bool PaintForceFields(int id, Frames& out) {
  const int n = int(out.size());
  static constexpr int kShockColours[3] = {kWhite, kCream, kGold};
  static constexpr int kShotColours[3] = {kGold, kOrange, kRed};
  switch (id) {
    case 58: case 59: case 60: case 61:  // emitters: short and long, off and on
      for (Canvas& c : out) Emitter(c, id <= 59 ? 2 : 3);
      return true;
    case 68: case 71:  // steady beam
      for (int k = 0; k < n; ++k) SteadyBeam(out[size_t(k)], k, kMagenta + 7, 7);
      return true;
    case 67: case 69:  // the heroine's jolt (the short beam flashes so for shots too)
      for (int k = 0; k < n; ++k) FlashBeam(out[size_t(k)], k, kShockColours);
      return true;
    case 70:  // a shot's hit
      for (int k = 0; k < n; ++k) FlashBeam(out[size_t(k)], k, kShotColours);
      return true;
    case 73: case 75: {  // switch-on: grows, then brightens to the steady beam
      const int growing = id == 73 ? 1 : 3;
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        if (k < growing) {
          GrowingBeam(c, (c.h / 2) * (k + 1) / (growing + 1));
        } else {
          const int low = kMagenta + 10 - (10 * (n - 1 - k)) / (n - growing);
          SteadyBeam(c, k, low, 4);
        }
      }
      return true;
    }
    case 72: case 74:  // dissolve
      for (int k = 0; k < n; ++k) DissolvingBeam(out[size_t(k)], k, n);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
