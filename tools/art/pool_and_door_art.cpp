// The creature pads (a hatch over a glowing vat that lifts and lets
// creatures out), the drip mark, the trap doors (a sliding floor hatch with
// a lift plate below it for the heroine, a small hatch and a puff for the
// creatures), their hidden controllers, an upper-floor ledge, and the
// scenery that stands with the creatures' drip, door and vat.
#include <algorithm>

#include "tools/art/art_generator.h"

namespace kdzart {
namespace {

// Fixture metal (192 dark .. 223 light), the vat's teal glow, cave rock.
constexpr int kMetalDark = 198, kMetal = 206, kMetalLight = 214, kRivet = 220;
constexpr int kGlowDark = 116, kGlow = 121, kGlowLight = 126;
constexpr int kRockEdge = 134, kRockTop = 156, kRockLip = 152;
constexpr int kCreatureBlueDark = 67, kCreatureBlueLight = 79;
constexpr int kLampWhite = 240;
// Slime green (the program keeps 106, 108 and 110 for itself).
constexpr int kSlimeDark = 101, kSlime = 105, kSlimeLight = 109, kSlimeFoam = 245;

// The pad's hatch: a riveted plate `lift` rows above the pad's floor line
// (row 10 of the 15-row frames), over a vat whose glow shows `glow` rows:
// the creatures' green slime (teal light is for the places she can use).
void PadFrame(Canvas& c, int lift, int glow, int bubble) {
  const int floorRow = c.h - 5;
  // The vat's rim stands in the floor.
  c.Fill(0, floorRow, c.w, 5, kMetalDark);
  c.Fill(1, floorRow, c.w - 2, 1, kMetal);
  // The glowing mouth between hatch and rim.
  for (int y = floorRow - glow; y < floorRow; ++y) {
    for (int x = 1; x < c.w - 1; ++x) {
      const bool light = (x + y + bubble) % 4 == 0;
      c.Set(x, y, light ? kSlimeLight : (y == floorRow - 1 ? kSlime : kSlimeDark - 2 * (x % 2)));
    }
  }
  // Guide posts either side, the hatch on top of them.
  const int top = floorRow - lift - 2;
  c.Fill(0, top, 1, floorRow - top, kMetal);
  c.Fill(c.w - 1, top, 1, floorRow - top, kMetal);
  c.Plate(0, top, c.w, 2, kMetalLight, kMetal, kMetalDark);
  c.Set(c.w / 2, top, kRivet);
}

void PaintPads(int id, Frames& out) {
  switch (id) {
    case 222: {  // closed: a lid on the vat's rim, its slime glowing under it
      Canvas& c = out[0];
      c.Fill(1, 0, c.w - 2, 1, kMetalLight);
      c.Set(c.w / 2, 0, kRivet);
      c.Fill(0, 1, c.w, 1, kMetal);
      c.Set(0, 1, kMetalLight);
      c.Set(c.w - 1, 1, kMetalDark);
      for (int x = 0; x < c.w; ++x) {
        c.Set(x, 2, x == 0 || x == c.w - 1 ? kMetalDark : x % 2 ? kSlimeLight : kSlime);
        c.Set(x, 3, x % 3 == 1 ? kSlimeDark : kMetalDark);
        c.Set(x, 4, kMetalDark);
      }
      return;
    }
    case 220:  // opening: the hatch rises on its posts
      for (int k = 0; k < 3; ++k) PadFrame(out[size_t(k)], 2 + 3 * k, 1 + 3 * k, k);
      return;
    case 223:  // open: the vat bubbles (frames 1..3 are the opening's last frames)
      PadFrame(out[0], 8, 7, 3);
      PadFrame(out[1], 8, 7, 2);
      PadFrame(out[2], 5, 4, 1);
      PadFrame(out[3], 8, 7, 2);
      return;
    case 221:  // closing: it slams shut and bounces (frames 0, 1 and 4 as the table shares them)
      PadFrame(out[0], 8, 7, 2);
      PadFrame(out[1], 2, 1, 0);
      PadFrame(out[2], 4, 3, 1);
      PadFrame(out[3], 3, 2, 0);
      PadFrame(out[4], 4, 3, 1);
      return;
    default:  // 224, the release timer: never shown
      out[0].Fill(0, 0, out[0].w, out[0].h, kGlowDark);
      return;
  }
}

// A hatch whose two doors, over columns first..last, have slid `opened`
// pixels apart from the middle: `light` on top (the seam `seam`), `under`
// below. Outside the doors, steel rails without lights.
void Hatch(Canvas& c, int first, int last, int opened, int light, int seam, int under) {
  const int mid = (first + last + 1) / 2;
  for (int x = 0; x < c.w; ++x) {
    if (x < first || x > last) {
      c.Set(x, 0, x % 4 == 1 ? kRivet : kMetal);
      c.Set(x, 1, kMetalDark);
      continue;
    }
    const bool left = x < mid;
    if (left ? x >= mid - opened : x < mid + opened) continue;
    const bool atSeam = opened == 0 && (x == mid - 1 || x == mid);
    c.Set(x, 0, atSeam ? seam : x == first || x == last ? kMetalLight : light);
    c.Set(x, 1, under);
  }
}

// The heroine's hatch: its doors lie under her boots exactly while down
// (or up, from below) works there, her x from the hatch's x to x + 12. Lit
// teal, as every place she can use.
void HeroineHatch(Canvas& c, int step) {
  constexpr ColumnSpan kDoors = UnderHerBoots(0, 12);
  Hatch(c, kDoors.first, kDoors.last, step * ((kDoors.last - kDoors.first + 1) / 2) / 3, kGlowLight - 1, kLampWhite,
        kGlowDark);
}

// The creatures' hatch: a small dark door, its seam lit in their blue.
void CreatureHatch(Canvas& c, int step) {
  Hatch(c, 0, c.w - 1, step * (c.w / 2) / 3, kCreatureBlueDark, kCreatureBlueLight, kMetalDark);
}

// The heroine's lift plate on the lower floor: it sinks, charges and throws
// her up (frames 1..9; 0 and 10 draw nothing).
void LiftPlate(Canvas& c, int k) {
  const int phase = std::min(k, 10 - k);  // 1..5..1
  const int plateY = c.h - 3 - std::min(phase, 4) / 2;
  c.Plate(0, plateY, c.w, 3, kMetalLight, kMetal, kMetalDark);
  for (int x = 3; x < c.w - 3; x += 4) c.Set(x, plateY + 1, (x / 4 + k) % 2 ? kGlowLight : kGlow);
  // Sparks rising off it while it throws.
  for (int s = 0; s < phase + 1; ++s) {
    const int x = 2 + int(Hash(uint32_t(s), uint32_t(k), 304) % uint32_t(c.w - 4));
    const int y = plateY - 1 - int(Hash(uint32_t(s), uint32_t(k), 305) % uint32_t(std::max(1, plateY)));
    c.Set(x, y, s % 2 ? kGlowLight : 246);
  }
}

// A creature door's puff below it (frames 1..5; 0 and 6 draw nothing).
void Puff(Canvas& c, int k) {
  const int r = 1 + std::min(k, 6 - k);
  const int cx = c.w / 2, cy = c.h - 2 - k / 2;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy * 2 > r * r + 1) continue;
      if ((x + y + k) % 3 == 0) continue;
      c.Set(x, y, dx * dx + dy * dy < r ? 250 : 254);
    }
}

void PaintDoors(int id, Frames& out) {
  const int n = int(out.size());
  switch (id) {
    case 303:  // the heroine's hatch: frames 0..2 opening, 3..9 open, 10..12 closing
    case 305:  // the creatures' hatch: 0..2 opening, 3..8 open, 9..11 closing
      for (int k = 0; k < n; ++k) {
        const int step = std::min(k, n - 1 - k);
        if (step >= 3) continue;
        if (id == 303)
          HeroineHatch(out[size_t(k)], step);
        else
          CreatureHatch(out[size_t(k)], step);
      }
      return;
    case 304:
      for (int k = 1; k < n - 1; ++k) LiftPlate(out[size_t(k)], k);
      return;
    case 225:
      for (int k = 1; k < n - 1; ++k) Puff(out[size_t(k)], k);
      return;
    default:  // 316, 319, 320: the controllers, never shown
      for (Canvas& c : out) c.Frame(0, 0, c.w, c.h, kGlowDark);
      return;
  }
}

// The drip mark: a drop of bright slime standing on the floor where the
// creatures sink through it, light at its tip.
void PaintDripMark(Canvas& c) {
  c.Set(0, 0, kSlimeFoam);
  c.Set(0, 1, kSlimeLight);
  c.Set(0, 2, kSlime);
  c.Set(0, 3, kSlimeDark);
}

// Paints rows of letters, one pixel each: `legend` gives the colour of a
// letter, and letters it does not name stay transparent.
struct Ink {
  char letter;
  int colour;
};
template <size_t Rows, size_t Inks>
void PaintRows(Canvas& c, const char* const (&rows)[Rows], const Ink (&legend)[Inks]) {
  for (int y = 0; y < c.h && y < int(Rows); ++y)
    for (int x = 0; x < c.w && rows[y][x] != 0; ++x)
      for (const Ink& ink : legend)
        if (ink.letter == rows[y][x]) c.Set(x, y, ink.colour);
}

constexpr Ink kCreatureFixtureInks[] = {
    {'k', 251},                                                               // a hole's dark
    {'M', kMetalLight}, {'m', kMetal}, {'d', kMetalDark},                     // steel
    {'g', kSlimeDark}, {'s', kSlime}, {'l', kSlimeLight}, {'f', kSlimeFoam},  // their slime
    {'b', kCreatureBlueDark}, {'B', kCreatureBlueLight},                      // their blue
};

// Under a creature drip (scenery kDripHole, 18x17): a hole in the ledge's
// top with slime heaped round its lips, streaks of it down the ledge's face
// and drops hanging under it, so that the place where creatures sink
// through reads as theirs.
void PaintDripHole(Canvas& c) {
  static constexpr const char* kHole[] = {
      "..................",
      ".......l....l.....",
      "....l.sls..lsl....",
      "...slsgkkkkkgsls..",
      "....sgkkkkkkkgs...",
      ".....gkkkkkkkg....",
      ".....sgkkkkkgs....",
      "......gkkkkkg.....",
      ".....l.gkkkg.s....",
      ".....s.skkks.l....",
      ".....l..gkg..s....",
      ".....s..sls..g....",
      "......l.lsl.s.....",
      "......s.lfl.l.....",
      "........sls..s....",
      ".........l........",
      ".........f........",
  };
  PaintRows(c, kHole, kCreatureFixtureInks);
}

// Round a creatures' door (scenery kCreatureDoorFrame, 31x26): a steel
// frame set in the ledge with their blue trim, the dark shaft under its lid
// and a collar below the ledge with their slime dripping from it.
void PaintCreatureDoorFrame(Canvas& c) {
  static constexpr const char* kFrame[] = {
      "...............................",
      "...............................",
      "...............................",
      "........dMd.........dMd........",
      "........MMMb.......bMMM........",
      "........mmmb.......bmmm........",
      "........dmmbkkkkkkkbmmd........",
      "........dMmbkkkkkkkbmMd........",
      "........dmmbkkkkkkkbmmd........",
      "........dmmbkkkkkkkbmmd........",
      "........dMmbkkkkkkkbmMd........",
      "........dmmbkkkkkkkbmmd........",
      "........dmmbkkkkkkkbmmd........",
      "........dmmbkkkkkkkbmmd........",
      "........dMMMMMMMMMMMMMd........",
      "..........dbkkkkkkkbd..........",
      "...........s.......g...........",
      "...........l.......s...........",
      "...........s...................",
  };
  PaintRows(c, kFrame, kCreatureFixtureInks);
}

// Round a creatures' vat in the floor (scenery kCreatureVatPit, 27x11): the
// basin the small lid closes, wider than the lid, in a steel collar with
// their blue stripes, slime heaped either side and glowing through the
// grate below; two posts with blue caps stand at its ends. The lid and the
// opening vat cover columns 9..17.
void PaintCreatureVatPit(Canvas& c) {
  static constexpr const char* kPit[] = {
      "...........................",
      ".B.......................B.",
      ".b.......................b.",
      ".m..l.................l..m.",
      ".m.lsl...............lsl.m.",
      ".dlsgsl.............lsgsld.",
      "MMMMMMMMM.........MMMMMMMMM",
      "dbkbkbkbd.........dbkbkbkbd",
      ".dsgsgsgd.........dgsgsgsd.",
      "..dlsgsgsgsgsgsgsgsgsgsld..",
      "...ddddddddddddddddddddd...",
  };
  PaintRows(c, kPit, kCreatureFixtureInks);
}

// An upper floor: a slab of the floor's bricks with its bright top edge,
// 40 wide so that slabs in a row make one floor.
void PaintLedge(Canvas& c) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const int bx = (x + (y >= 5 ? 10 : 0)) % 20;
      const bool joint = bx == 0 || y == 5;
      const int shade = 146 + int(Hash(uint32_t(x), uint32_t(y), 20) % 4) - y / 2;
      c.Set(x, y, joint ? kRockEdge : shade);
    }
  for (int x = 0; x < c.w; ++x) {
    c.Set(x, 0, kRockTop);
    c.Set(x, 1, kRockLip);
    c.Set(x, c.h - 1, kRockEdge);
  }
}

}  // namespace

bool PaintPoolAndDoors(int id, Frames& out) {
  switch (id) {
    case 220: case 221: case 222: case 223: case 224:
      PaintPads(id, out);
      return true;
    case 225: case 303: case 304: case 305: case 316: case 319: case 320:
      PaintDoors(id, out);
      return true;
    case 321:
      PaintDripMark(out[0]);
      return true;
    case 20:
      PaintLedge(out[0]);
      return true;
    case kDripHole.id:
      PaintDripHole(out[0]);
      return true;
    case kCreatureDoorFrame.id:
      PaintCreatureDoorFrame(out[0]);
      return true;
    case kCreatureVatPit.id:
      PaintCreatureVatPit(out[0]);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzart
