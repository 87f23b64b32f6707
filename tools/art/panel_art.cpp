// Force-field panels and plates: the wall switch, the heroine's floor plates
// (one-shot, momentary, crossing), the creatures' plates and the triggered
// fields' plates. Every panel is a solid slab, so frames that share a frame
// routine share their silhouette; the state shows in the lamps: red at rest,
// blue once operated (pressed, worked, open).
#include <algorithm>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

struct Lamps {
  int bright, dim;
};
constexpr Lamps kRestLamps{241, 54};      // red
constexpr Lamps kOperatedLamps{246, 70};  // blue

// Slab colours: light rim, face, dark rim.
struct Body {
  int light, face, dark;
};
constexpr Body kSteel{216, 204, 194};  // the heroine's plates and switch
constexpr int kCreatureBlue = 74;     // the creatures' plates' corners

constexpr int kHazardYellow = 82;
constexpr int kHazardDark = 252;
constexpr int kSlot = 196;
constexpr int kSocketDark = 226;
constexpr int kSocketLit = 236;

// A floor slab: rim on top and at the ends, face, dark bottom row.
void Slab(Canvas& c, const Body& b) { c.Plate(0, 0, c.w, c.h, b.light, b.face, b.dark); }

// A creatures' plate: a steel slab like hers, its corners in their blue and
// a hazard stripe along its foot, so that it stands out from the floor.
void CreaturePlate(Canvas& c) {
  Slab(c, kSteel);
  for (int x = 0; x < c.w; ++x) c.Set(x, c.h - 1, (x / 2) % 2 == 0 ? kHazardYellow : kHazardDark);
  for (int y = 0; y < c.h - 1; ++y) {
    c.Set(0, y, kCreatureBlue);
    c.Set(c.w - 1, y, kCreatureBlue);
  }
}

// A lamp that pulses over the frames: bright on every other frame.
void PulseLamp(Canvas& c, int x0, int x1, int k, const Lamps& l) {
  for (int x = x0; x <= x1; ++x) {
    c.Set(x, 1, k % 2 == 0 ? l.bright : l.dim);
    c.Set(x, 2, l.dim);
  }
}

// A row of small lamps from x0 every `step`, one of four lit in turn.
void ChaseLamps(Canvas& c, int x0, int x1, int step, int k, const Lamps& l) {
  for (int x = x0, i = 0; x <= x1; x += step, ++i) {
    c.Set(x, 1, (i + k) % 4 == 0 ? l.bright : l.dim);
    c.Set(x + 1, 1, (i + k) % 4 == 0 ? l.bright : l.dim);
  }
}

// The crossing plate: arrows pointing out at both ends, a lamp bar between.
// `split` columns from the left show `left` lamps, the rest `right` ones.
void CrossingPlate(Canvas& c, int k, int split, const Lamps& left, const Lamps& right) {
  Slab(c, kSteel);
  for (int x = 2; x < c.w - 2; ++x) {
    const Lamps& l = x < split ? left : right;
    const bool arrow = x == 2 || x == 3 || x == c.w - 3 || x == c.w - 4;
    if (arrow) {
      const bool tip = x == 2 || x == c.w - 3;
      c.Set(x, 1, tip ? l.dim : l.bright);
      c.Set(x, 2, tip ? l.bright : l.dim);
    } else if (x >= 6 && x <= c.w - 7) {
      c.Set(x, 1, (x + k) % 3 == 0 ? l.bright : l.dim);
    }
  }
}

// The wall switch: a bevelled box with a slot and a lever, up and red at
// rest, down and blue once worked, and a lamp in its corner.
void WallSwitch(Canvas& c, bool worked) {
  c.Plate(0, 0, c.w, c.h, kSteel.light, kSteel.face, kSteel.dark);
  c.Fill(5, 2, 3, 9, kSlot);
  const Lamps& l = worked ? kOperatedLamps : kRestLamps;
  const int knob = worked ? 8 : 2;
  const int from = worked ? 6 : 4, to = worked ? 8 : 6;
  for (int y = from; y <= to; ++y) c.Set(6, y, 208);
  c.Fill(4, knob, 5, 3, l.dim);
  c.Fill(5, knob, 3, 2, l.bright);
  c.Set(10, 2, l.bright);
  c.Set(10, 3, l.dim);
}

// A triggered field's plate: a slab with a socket under the field's
// column and a lamp each side of the post, lit while the field stands and
// dark while it is open (the plate is pressed exactly then, while the
// post's own pictures lag the field), lamps along the part that works it
// (columns first..last), and on the narrow plate, which creatures work
// too, a hazard stripe along its foot.
void FieldPlate(Canvas& c, int k, int fieldColumn, int first, int last, bool pressed, bool narrow) {
  Slab(c, kSteel);
  const Lamps& l = pressed ? kOperatedLamps : kRestLamps;
  for (int x = first; x <= last; ++x) {
    if (x >= fieldColumn - 1 && x <= fieldColumn + 1) continue;
    if (x % 3 == 1) c.Set(x, 1, (x / 3 + k) % 4 == 0 ? l.bright : l.dim);
    c.Set(x, 0, l.dim);
  }
  c.Fill(fieldColumn - 1, 0, 3, 2, kSocketDark);
  for (int x : {fieldColumn - 2, fieldColumn, fieldColumn + 2}) {
    c.Set(x, 0, pressed ? kSocketDark : kSocketLit);
    c.Set(x, 1, pressed ? kSocketDark : kSocketLit);
  }
  if (narrow) {
    for (int x = 0; x < c.w; ++x) c.Set(x, c.h - 1, ((x + k) / 2) % 2 == 0 ? kHazardYellow : kHazardDark);
  }
}

}  // namespace

bool PaintPanels(int id, Frames& out) {
  const int n = int(out.size());
  switch (id) {
    case 15: case 16:  // wall switch: worked, at rest
      for (Canvas& c : out) WallSwitch(c, id == 15);
      return true;
    case 189: case 190:  // the heroine's one-shot plate: one big lamp
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        Slab(c, kSteel);
        PulseLamp(c, 7, 13, k, id == 189 ? kRestLamps : kOperatedLamps);
      }
      return true;
    case 191: case 192:  // her momentary plate: a chain of lamps
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        Slab(c, kSteel);
        ChaseLamps(c, 2, 17, 3, k, id == 191 ? kRestLamps : kOperatedLamps);
      }
      return true;
    case 309: case 308:  // crossing plate at rest, operated
      for (int k = 0; k < n; ++k) {
        const Lamps& l = id == 309 ? kRestLamps : kOperatedLamps;
        CrossingPlate(out[size_t(k)], k, 0, l, l);
      }
      return true;
    case 310: case 307:  // crossing plate turning: a sweep from one colour to the other
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        const int split = (c.w * (k + 1)) / n;
        const Lamps& from = id == 310 ? kRestLamps : kOperatedLamps;
        const Lamps& to = id == 310 ? kOperatedLamps : kRestLamps;
        CrossingPlate(c, k, split, to, from);
      }
      return true;
    case 142: case 143:  // creature one-shot plate
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        CreaturePlate(c);
        PulseLamp(c, 4, 6, k, id == 142 ? kRestLamps : kOperatedLamps);
      }
      return true;
    case 144: case 145:  // creature momentary and crossing plate
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        CreaturePlate(c);
        ChaseLamps(c, 2, 8, 3, k, id == 144 ? kRestLamps : kOperatedLamps);
      }
      return true;
    case 89: case 90: case 91: case 92: {
      // wide field plates, the field left (89, 90) or right: she opens it
      // with her x from the plate's x - 9 to x + 10, or from x + 3 to x + 21
      const bool left = id <= 90;
      const ColumnSpan zone = left ? UnderHerBoots(-9, 10) : UnderHerBoots(3, 21);
      const int w = out[0].w;
      for (int k = 0; k < n; ++k)
        FieldPlate(out[size_t(k)], k, left ? 6 : 21, std::max(zone.first, 0), std::min(zone.last, w - 1),
                   id == 90 || id == 92, false);
      return true;
    }
    case 93: case 94: case 95: case 96:  // narrow field plates: field right (93, 94) or left
      for (int k = 0; k < n; ++k)
        FieldPlate(out[size_t(k)], k, id <= 94 ? 10 : 1, 1, out[0].w - 2, id == 94 || id == 95, true);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
