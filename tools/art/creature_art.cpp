// The creatures: round blue blobs with big eyes and stubby feet. Their
// looks come from one blob painter that squashes, stretches, melts into a
// puddle and gathers up again. Every look has a dark rim and bright eyes,
// so that a creature stands out on any backdrop, and every puddle is the
// same blue with a light top, so that even a flat one is seen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/art_generator.h"
#include "tools/art/creature_look.h"
#include "tools/game_tables.h"

namespace kdzart {
namespace {

constexpr int kLine = 250, kLineLight = 249;  // a prop's line: mid grey and cream

struct Blob {
  double cx, bottom;   // centre column, bottom row (exclusive), rim included
  double rx, ry;       // radii, rim included
  int facing = 0;      // -1 left, 1 right, 0 front
  int feet = -1;       // walk phase for the feet, -1 none
  bool eyes = true;
};

// The blob inside its rim: the body is drawn one pixel in from the given
// size, the rim around it.
void DrawBlob(Canvas& c, const Blob& outer) {
  Canvas body(c.w, c.h);
  Blob b = outer;
  b.rx = std::max(0.5, b.rx - 1);
  b.ry = std::max(0.5, b.ry - 1);
  b.bottom -= 1;
  double cy = b.bottom - b.ry - (b.feet >= 0 ? 1 : 0);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      double dx = (x + 0.5 - b.cx) / b.rx, dy = (y + 0.5 - cy) / b.ry;
      double d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      int col = kCreatureBody;
      if (dy < -0.35 && dx < 0.1) col = kCreatureLight;
      if (dy > 0.5 || dx > 0.65) col = kCreatureShade;
      body.Set(x, y, col);
    }
  if (b.rx >= 1.5 && b.ry >= 1.5) body.Set(int(b.cx - b.rx * 0.4), int(cy - b.ry * 0.5), kCreatureShine);
  if (b.feet >= 0) {
    int fy = int(b.bottom);
    int step = b.feet % 4;
    int l = int(b.cx - b.rx * 0.6) + (step == 1 ? -1 : 0), r = int(b.cx + b.rx * 0.3) + (step == 3 ? 1 : 0);
    body.Fill(l, fy - 1, 2, 1, kCreatureShade);
    body.Fill(r, fy - 1, 2, 1, kCreatureShade);
  }
  body.Outline(kCreatureRim);
  if (b.feet >= 0) {
    int fy = int(b.bottom);
    int step = b.feet % 4;
    int l = int(b.cx - b.rx * 0.6) + (step == 1 ? -1 : 0), r = int(b.cx + b.rx * 0.3) + (step == 3 ? 1 : 0);
    body.Fill(l, fy, 2, 1, kCreatureRim);
    body.Fill(r, fy, 2, 1, kCreatureRim);
  }
  if (b.eyes && b.rx >= 1.5 && b.ry >= 1.2) {
    int ey = int(cy - b.ry * 0.3);
    int off = b.facing * int(std::max(1.0, b.rx * 0.3));
    int ex0 = int(b.cx - b.rx * 0.45) + off, ex1 = int(b.cx + b.rx * 0.3) + off;
    if (b.rx >= 5) {  // big creatures get big eyes
      int e = std::max(1, int(b.rx / 4));
      for (int ex : {ex0 - e / 2, ex1 - e / 2}) {
        body.Fill(ex, ey - e, e + 1, e + 2, kCreatureEye);
        body.Fill(ex + (b.facing > 0 ? e / 2 + 1 : b.facing < 0 ? 0 : e / 4), ey, (e + 1) / 2 + 1, (e + 1) / 2 + 1,
                  kCreaturePupil);
      }
      body.Fill(int(b.cx) - 2, ey + e + 2, 5, 1, kCreatureRim);  // a grin
    } else {
      body.Set(ex0, ey, kCreatureEye);
      body.Set(ex1, ey, kCreatureEye);
      if (b.rx >= 2.5 && b.ry >= 2) {
        body.Set(ex0 + (b.facing > 0), ey + 1, kCreaturePupil);
        body.Set(ex1 + (b.facing > 0), ey + 1, kCreaturePupil);
      }
    }
  }
  c.Stamp(body, 0, 0);
}

// The 7x7 creature, drawn by hand: a dark rim, a bright body and a white
// eye (two looking out of the front), feet by walk phase.
void SmallCreature(Canvas& c, int phase, int facing, bool squash) {
  static const char* kSide[6] = {"..RRRR.", ".RLLBBR", "RLBBWWR", "RBBBWPR", "RBBBBDR", ".RRDDR."};
  static const char* kFront[6] = {"..RRR..", ".RLLBR.", "RBWBWBR", "RBPBPBR", "RBBBBDR", ".RDDDR."};
  static const char* kFeet[4] = {".R...R.", "R....R.", ".R...R.", ".R....R"};
  const char** rows = facing == 0 ? kFront : kSide;
  for (int y = 0; y < 6; ++y) {
    if (squash && y == 1) continue;  // one row lower, a little flatter
    for (int x = 0; x < 7; ++x) {
      int sx = facing < 0 ? 6 - x : x;
      char ch = rows[y][sx];
      int col = ch == 'B' ? kCreatureBody : ch == 'L' ? kCreatureLight : ch == 'D' ? kCreatureShade
                : ch == 'W' ? kCreatureEye : ch == 'P' ? kCreaturePupil : ch == 'R' ? kCreatureRim : 0;
      if (col) c.Set(x, y + (squash && y < 1 ? 1 : 0), col);
    }
  }
  const char* feet = kFeet[(phase < 0 ? 0 : phase) % 4];
  for (int x = 0; x < 7; ++x)
    if (feet[facing < 0 ? 6 - x : x] == 'R') c.Set(x, 6, kCreatureRim);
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
void Stretched(Canvas& c, double stretch, double bottom, int facing) {
  Blob b;
  b.cx = c.w / 2.0;
  b.rx = std::min(c.w / 2.0, 4.5) * (stretch > 1 ? 1 / std::sqrt(stretch) : 1);
  b.ry = std::max(1.0, std::min(c.h / 2.0, 4.5 * stretch));
  b.bottom = bottom;
  b.facing = facing;
  DrawBlob(c, b);
}

// The puddle's top: its highest row of every column lit, so that a puddle
// one or two rows high still shows.
void LightTop(Canvas& c) {
  for (int x = 0; x < c.w; ++x)
    for (int y = 0; y < c.h; ++y) {
      const int v = c.Get(x, y);
      if (v == 0 || v == kCreatureRim) continue;
      if (v != kCreatureEye && v != kCreaturePupil) c.Set(x, y, x % 4 == 1 ? kCreatureShine : kCreatureLight);
      break;
    }
}

// A puddle at the bottom of the box: `spread` 0 (a blob) to 1 (flat), with
// droplets flying while `splash` > 0.
void Puddle(Canvas& c, double spread, double splash, uint32_t seed) {
  double rx = std::min(c.w / 2.0, 3.5 + spread * (c.w / 2.0 - 3.5));
  double ry = std::max(1.5, std::min(c.h / 2.0, 3.5 * (1 - spread) + 1.5));
  Blob b{c.w / 2.0, double(c.h), rx, ry, 0, -1, spread < 0.6};
  DrawBlob(c, b);
  LightTop(c);
  if (splash > 0)
    for (int k = 0; k < 6; ++k) {
      double a = 3.14159 * (0.1 + 0.8 * (Hash(seed, uint32_t(k)) % 100) / 100.0);
      double r = splash * (c.w / 2.0);
      int x = int(c.w / 2.0 + std::cos(a) * r), y = int(c.h - 1 - std::sin(a) * r * 0.8);
      c.Set(x, y, kCreatureShine);
    }
}

int Facing(bool left) { return left ? -1 : 1; }

// A re-forming creature's picture, chosen by the frame routine that draws
// it, so that frames drawn by one routine show one picture: the puddle
// gathering itself up (the first routines of each id), the creature whole
// (38's frame 17, and 259's frame 14 with its eyes shut), and a jiggle
// before it sets off (38's frames 18-24, 259's 24-28).
void ReformingFrame(int id, int k, Canvas& c) {
  int owner = 0, frame = 0;
  kdzdata::RoutineOwner(kdzdata::AnimationShape(id).routine[size_t(k)], owner, frame);
  auto whole = [&c](double stretch, bool blink) {
    Blob b{c.w / 2.0, double(c.h), 5.5 / std::sqrt(stretch), 5.5 * stretch, 0, -1, !blink};
    DrawBlob(c, b);
    if (blink) {  // eyes shut: a dark dash where each eye is
      const double rx = 5.5 / std::sqrt(stretch) - 1, ry = 5.5 * stretch - 1;
      const int ey = int(c.h - 1 - ry - ry * 0.3), cx = int(c.w / 2.0);
      c.Fill(int(c.w / 2.0 - rx * 0.45), ey, 2, 1, kCreatureRim);
      c.Fill(int(cx + rx * 0.3), ey, 2, 1, kCreatureRim);
    }
  };
  const int gathering = owner == 38 ? 17 : 13;
  const int first = owner == 260 ? 1 : 0;
  if (frame < gathering && !(owner == 259 && frame == 14)) {
    const double s = 1 - double(frame - first) / (gathering - first);  // 1 flat .. 0 whole
    Puddle(c, std::min(1.0, s), 0, uint32_t(owner * 64 + frame));
    if (s < 0.55) {
      Canvas top(c.w, c.h);
      Blob b{c.w / 2.0, double(c.h), 5.0, 3.0 + 10 * (0.55 - s), 0, -1, s < 0.3};
      DrawBlob(top, b);
      c.Stamp(top, 0, 0);
    }
    return;
  }
  if (owner == 259 && frame == 14) return whole(1.0, true);
  if (frame == 17 || frame < 18) return whole(1.0, false);
  static const double kJiggle[7] = {1.25, 0.8, 1.15, 0.85, 1.08, 0.92, 1.0};
  const int step = owner == 38 ? frame - 18 : frame - 24;
  whole(kJiggle[std::clamp(step, 0, 6)], false);
}

// Frames that the animation table draws with one routine show one picture
// (a later one repeats an earlier one's), so that no frame is cut to
// another's outline.
void RepeatSharedPictures(int id, Frames& out) {
  const kdzdata::AnimShape& shape = kdzdata::AnimationShape(id);
  for (size_t k = 0; k < out.size() && k < shape.routine.size(); ++k) {
    int owner = 0, frame = 0;
    kdzdata::RoutineOwner(shape.routine[k], owner, frame);
    if (owner == id && size_t(frame) < k) {
      out[k] = out[size_t(frame)];
    } else if (owner != id) {
      const Frames theirs = PaintAnimation(owner);
      if (size_t(frame) < theirs.size() && theirs[size_t(frame)].w == out[k].w && theirs[size_t(frame)].h == out[k].h)
        out[k] = theirs[size_t(frame)];
    }
  }
}

bool PaintCreatureFrames(int id, Frames& out) {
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
        if (id == 176 || id == 182) {
          // sinking into the floor: the lower rows go under, deeper each frame
          Canvas& c = out[size_t(k)];
          const int under = 1 + 2 * k;
          for (int y = std::max(0, c.h - under); y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
              if (c.Get(x, y) != 0) c.Set(x, y, y == c.h - under ? kCreatureShade : kCreatureRim);
        }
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
    case 66:  // hanging on a prop's line, which runs up out of the frame
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        Stretched(c, 0.8, c.h, k % 2 ? -1 : 1);
        for (int y = 0; y < 4; ++y) c.Set(c.w / 2, y, (y + k) % 2 ? kLine : kLineLight);
      }
      return true;
    case 250: case 253: case 230:  // falling, looping
      for (int k = 0; k < n; ++k) {
        Canvas& c = out[size_t(k)];
        if (id == 230 && k >= 7 && k <= 27) {
          // the hanging creature's outline (its frames are the line's): the
          // cut line left as a tuft on its head
          Stretched(c, 0.8, c.h, k % 2 ? -1 : 1);
          for (int y = 0; y < 4; ++y) c.Set(c.w / 2, y, y % 2 ? kCreatureBody : kCreatureLight);
          continue;
        }
        Stretched(c, 1.3, c.h, k % 2 ? -1 : 1);
        c.Set(0, 3 + k % 3, kCreatureShine);
        c.Set(c.w - 1, 3 + (k + 1) % 3, kCreatureShine);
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
        Blob b{from + (to - from) * std::min(1.0, s / 0.7), bottom, 3.5 - narrow, 3.5, Facing(left), -1, true};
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
        Blob b{c.w / 2.0, bottom, std::min(3.5, c.w / 2.0), 3.5, Facing(left), -1, true};
        DrawBlob(c, b);
        if (id == 134 || id == 130 || id == 131)
          for (int y = 0; y < bottom - 8; y += 3) c.Set(int(b.cx), y, kCreatureShade);
      }
      return true;
    }
    case 174:  // inside a chute: a streak
      for (int k = 0; k < n; ++k)
        for (int y = 0; y < out[0].h; ++y)
          if ((y + 3 * k) % 6 < 4) out[size_t(k)].Set(0, y, (y + k) % 2 ? kCreatureBody : kCreatureShine);
      return true;
    case 234:  // coming out of a pad
      for (int k = 0; k < n; ++k) {
        double s = t(k);
        Canvas& c = out[size_t(k)];
        Blob b{c.w / 2.0, c.h + 7 * (1 - s), 3.5, 3.5, 0, -1, true};
        DrawBlob(c, b);
      }
      return true;
    case 185: case 186:  // squashed flat: one row, lit
      for (int k = 0; k < n; ++k) {
        int len = 5 + (k * 10) / std::max(1, n - 1);
        for (int x = 0; x < len && x < out[0].w; ++x)
          out[size_t(k)].Set(id == 185 ? out[0].w - 1 - x : x, 0, x % 4 == 1 ? kCreatureShine : kCreatureLight);
      }
      return true;
    case 37: case 169: case 170: case 171: case 172: case 279: case 163: case 255: case 256: case 257: {
      // dying: a splash that melts into a puddle
      for (int k = 0; k < n; ++k) {
        double s = t(k);
        if (id == 256) s = 0;
        Puddle(out[size_t(k)], std::min(1.0, s * 1.4), s < 0.7 ? s : 0, uint32_t(id * 100 + k));
      }
      return true;
    }
    case 38: case 259: case 260:  // a puddle that gathers itself up again
      for (int k = 0; k < n; ++k) ReformingFrame(id, k, out[size_t(k)]);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PaintCreature(int id, Frames& out) {
  if (!PaintCreatureFrames(id, out)) return false;
  RepeatSharedPictures(id, out);
  return true;
}

}  // namespace kdzart
