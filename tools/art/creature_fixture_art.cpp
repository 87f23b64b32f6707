// The creatures' teleport pads (a slime vat set in the floor, bubbling),
// the slime splash a creature leaves where it sank, and the hidden markers
// of the edges, props and chute ends.
#include <cmath>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Fixture metal (192 dark .. 223 light), slime green (96 dark .. 111 light;
// 106, 108 and 110 are the program's own entries and are left out).
constexpr int kRimDark = 196, kRim = 206, kRimLight = 216;
constexpr int kSlimeShades[] = {97, 99, 101, 103, 105, 107, 109, 111};
constexpr int kSlimeDark = 99, kSlime = 103, kSlimeLight = 107, kSlimeFoam = 111;

// One frame of a pad: the same outline in every frame of both looks (they
// share one mask): a metal rim round a slime surface one row above the
// floor. `k` turns the bubbles; `glow` (0..1) brightens the surface.
void PaintPad(Canvas& c, int k, double glow, uint32_t seed) {
  // Rim and base.
  c.Fill(0, 2, c.w, 2, kRim);
  c.Fill(0, 3, c.w, 1, kRimDark);
  c.Set(0, 2, kRimLight);
  c.Set(1, 1, kRimLight);
  c.Set(c.w - 2, 1, kRim);
  c.Set(c.w - 1, 2, kRim);
  for (int x = 3; x < c.w - 3; x += 5) c.Set(x, 3, kRimLight);  // rivets
  // The slime: a surface row that bulges over the rim, and the vat below it.
  const int level = 1 + int(glow * 4);  // 1..5 of kSlimeShades
  for (int x = 2; x < c.w - 2; ++x) {
    c.Set(x, 1, kSlimeShades[level + int((x + k) % 3 == 0)]);
    c.Set(x, 2, (x + 2 * k) % 4 == 0 ? kSlime : kSlimeDark);
  }
  for (int x = 3; x < c.w - 3; ++x)
    c.Set(x, 0, kSlimeShades[level - 1 + int(Hash(uint32_t(x), uint32_t(k), seed) % 3)]);
  // Bubbles rising and bursting across the surface.
  for (int b = 0; b < 2; ++b) {
    const int x = 3 + int(Hash(uint32_t(b), uint32_t(k / 3), seed) % uint32_t(c.w - 6));
    const int age = (k + 3 * b) % 3;
    c.Set(x, age == 2 ? 0 : 1, age == 1 ? kSlimeFoam : kSlimeLight);
  }
}

// The long-lasting frame of each look (the pad's rest between bursts) is the
// brightest; the frames before it brighten, those after it fade.
double PadGlow(int k, int frames, int rest) {
  const double d = std::abs(k - rest) / double(frames);
  return std::max(0.0, 1.0 - 2.5 * d);
}

void PaintPads(int id, Frames& out) {
  const int n = int(out.size());
  const int rest = id == 218 ? 17 : 20;
  for (int k = 0; k < n; ++k) PaintPad(out[size_t(k)], k, PadGlow(k, n, rest), uint32_t(id));
}

// The splash: the outline of a creature rising out of a pad played
// backwards (the frames share those masks), painted as slime falling back.
void PaintSplash(Frames& out) {
  const Frames rising = PaintAnimation(234);
  const int n = int(out.size());
  for (int k = 0; k < n; ++k) {
    const Canvas& shape = rising[size_t(n - 1 - k)];
    Canvas& c = out[size_t(k)];
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (shape.Get(x, y) == 0) continue;
        const uint32_t h = Hash(uint32_t(x), uint32_t(y), uint32_t(k + 235));
        const int fall = (y + k) % 4;
        c.Set(x, y, h % 5 == 0 ? kSlimeFoam : fall == 0 ? kSlimeLight : fall == 3 ? kSlimeDark : kSlime);
      }
  }
}

}  // namespace

bool PaintCreatureFixtures(int id, Frames& out) {
  switch (id) {
    case 218: case 219:
      PaintPads(id, out);
      return true;
    case 235:
      PaintSplash(out);
      return true;
    case 325:  // the edge and chute-end markers (hidden): a post
      for (int y = 0; y < out[0].h; ++y) out[0].Set(0, y, y == 0 ? kRimLight : kRimDark);
      return true;
    case 323:  // the prop marker (hidden): a bar across the line
      out[0].Fill(0, 0, out[0].w, 1, kRim);
      out[0].Set(out[0].w / 2, 0, kRimLight);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
