// The screens' pictures: status bar, counters, weapon markers, hint box,
// menu frame and headings, question boxes, volume track, the success panel,
// the play backdrops and the full-screen pictures (title, story, exit).
#include <cmath>
#include <string>

#include "tools/art/art_generator.h"
#include "tools/art/digit_glyphs.h"
#include "tools/art/scene_painting.h"

namespace kdzart {
namespace {

constexpr int kWell = kDigitWell;  // the dark wells the counters sit in

void DrawWeaponIcon(Canvas& c, int slot, int x, int y) {
  switch (slot) {
    case 0:  // flamer: a tank and a nozzle with a flame
      c.Fill(x, y + 4, 10, 5, 200);
      c.Fill(x + 1, y + 5, 8, 3, 241);
      c.Fill(x + 10, y + 5, 6, 2, 210);
      c.Set(x + 17, y + 5, 80);
      c.Set(x + 18, y + 6, 84);
      c.Set(x + 17, y + 6, 88);
      c.Set(x + 19, y + 5, 86);
      break;
    case 1:  // machine gun: long barrel, drum magazine
      c.Fill(x, y + 4, 18, 2, 210);
      c.Fill(x + 3, y + 6, 5, 4, 200);
      c.Fill(x + 12, y + 6, 2, 3, 204);
      c.Set(x + 19, y + 4, 244);
      break;
    case 2:  // stasis beam: a coil
      c.Fill(x, y + 3, 14, 6, 204);
      for (int i = 1; i < 14; i += 3) c.Fill(x + i, y + 3, 1, 6, 125);
      c.Fill(x + 14, y + 5, 5, 2, 246);
      break;
    default:  // laser cannon: a wide barrel with a red lens
      c.Fill(x, y + 3, 16, 5, 208);
      c.Fill(x, y + 3, 16, 1, 216);
      c.Fill(x + 16, y + 4, 3, 3, 241);
      c.Fill(x + 3, y + 8, 4, 3, 200);
      break;
  }
}

void StatusBar(Canvas& c) {
  c.Gradient(0, 0, 320, 20, 196, 10);
  for (int x = 0; x < 320; ++x) {
    c.Set(x, 0, 216);
    c.Set(x, 19, 194);
  }
  // challenge number: label and well (digits at x 12..27)
  DrawText(c, "#", 3, 6, 112);
  c.Fill(11, 2, 18, 15, kWell);
  // attempts (digits at 66..81)
  DrawText(c, "TRY", 42, 6, 112);
  c.Fill(65, 2, 18, 15, kWell);
  // hint box place (89..115) is drawn over by the hint pictures
  c.Fill(88, 1, 29, 17, 194);
  // four weapon slots; their markers go at 121 + 48 i
  for (int i = 0; i < 4; ++i) {
    int x0 = 121 + 48 * i;
    c.Fill(x0 + 2, 2, 25, 15, 198);
    DrawWeaponIcon(c, i, x0 + 4, 3);
    c.Fill(x0 + 27, 2, 18, 15, kWell);
  }
}

void Marker(Canvas& c, bool selected) {
  int edge = selected ? 80 : 200;
  int inner = selected ? 86 : 196;
  c.Frame(0, 0, 47, 17, edge);
  c.Frame(1, 1, 45, 15, inner);
}

void HintBox(Canvas& c, bool lit) {
  c.Plate(0, 0, 27, 15, 214, lit ? 100 : 198, 194);
  DrawText(c, "?", 11, 4, lit ? 106 : 204);
  if (lit) {
    c.Set(3, 3, 240);
    c.Set(23, 11, 240);
  }
}

// Frame of the menus: a wide border with rivets around a dark field.
void MenuFrame(Canvas& c) {
  c.Fill(0, 0, c.w, c.h, 251);
  for (int b = 0; b < 4; ++b) c.Frame(b, b, c.w - 2 * b, c.h - 2 * b, b == 0 ? 12 : b == 3 ? 24 : 18 - b * 2);
  for (int x = 8; x < c.w - 8; x += 20) {
    c.Set(x, 1, 2);
    c.Set(x, c.h - 2, 2);
  }
  for (int y = 8; y < c.h - 8; y += 20) {
    c.Set(1, y, 2);
    c.Set(c.w - 2, y, 2);
  }
  c.Frame(6, 6, c.w - 12, c.h - 12, 22);
}

// Headings share one silhouette (a solid banner): only the words differ.
void Banner(Canvas& c, const std::string& text, int scale) {
  c.Plate(0, 0, c.w, c.h, 12, 27, 30);
  c.Frame(2, 2, c.w - 4, c.h - 4, 18);
  DrawCentredText(c, text, (c.h - 7 * scale) / 2 + 1, 106, 251, scale);
}

void Strip(Canvas& c, const std::string& text) {
  c.Fill(0, 0, c.w, c.h, 24);
  c.Frame(0, 0, c.w, c.h, 15);
  DrawCentredText(c, text, 4, 112, 251, 1);
}

void QuestionBox(Canvas& c, const std::vector<std::string>& lines) {
  c.Plate(0, 0, c.w, c.h, 12, 26, 29);
  c.Frame(3, 3, c.w - 6, c.h - 6, 18);
  int y = (c.h - int(lines.size()) * 12) / 2 + 2;
  for (const std::string& l : lines) {
    DrawCentredText(c, l, y, l.rfind("Y TO", 0) == 0 ? 106 : 112, 251, 1);
    y += 12;
  }
}

void VolumeTrack(Canvas& c) {
  c.Fill(0, 0, c.w, c.h, 251);
  c.Fill(8, 7, c.w - 16, 3, 22);
  c.Fill(8, 8, c.w - 16, 1, 28);
  for (int i = 0; i <= 16; ++i) {
    int x = 11 + i * 8;
    c.Fill(x, i % 4 == 0 ? 2 : 4, 1, i % 4 == 0 ? 4 : 2, 16);
    c.Fill(x, 11, 1, i % 4 == 0 ? 4 : 2, 16);
  }
}

void Speaker(Canvas& c) {
  c.Plate(0, 0, c.w, c.h, 214, 200, 194);
  for (int r = 18; r >= 4; r -= 4) c.Disc(c.w / 2, 40, r, r % 8 == 2 ? 196 : 206);
  c.Disc(c.w / 2, 40, 3, 210);
  c.Disc(c.w / 2, 12, 5, 198);
  c.Disc(c.w / 2, 12, 2, 208);
  DrawCentredText(c, "KDZ", 68, 112, 251, 1);
}

// Play backdrops: one cave per screen, floors at kFloorTop.
void Backdrop(Canvas& c, int variant) {
  static const int kRock[6] = {128, 160, 128, 160, 128, 160};
  PaintCaveRock(c, kRock[variant], uint32_t(variant * 31 + 7));
  // keep the back wall dark, so that the heroine and the creatures stand out
  for (uint8_t& v : c.px) v = uint8_t(kRock[variant] + (v - kRock[variant]) * 9 / 20);
  PaintStalactites(c, kRock[variant], uint32_t(variant + 3));
  // The crystals: moss green or pale sandstone; never the teal of the places
  // she can use, the magenta of the force fields or the portals' violet.
  static const int kGlow[6] = {148, 96, 148, 148, 96, 148};
  PaintCrystals(c, 6 + variant, kGlow[variant], kRock[variant], uint32_t(variant));
  // a pale glow far back in the middle of the cave
  for (int y = 40; y < kFloorTop; ++y)
    for (int x = 0; x < c.w; ++x) {
      double dx = (x - 160) / 140.0, dy = (y - 100) / 60.0;
      if (dx * dx + dy * dy < 1 && (x + y) % 2 == 0) c.Set(x, y, c.Get(x, y) + 2 > 255 ? 255 : c.Get(x, y) + 2);
    }
  PaintFloor(c, kFloorTop, uint32_t(variant + 100));
  for (uint8_t& v : c.px)
    if (v == 0) v = 251;
}

void Title(Canvas& c) {
  c.Gradient(0, 0, 320, 150, 128, 32);              // night sky
  for (int k = 0; k < 90; ++k) {                    // stars
    int x = int(Hash(uint32_t(k), 1) % 320), y = int(Hash(uint32_t(k), 2) % 110);
    c.Set(x, y, k % 5 == 0 ? 240 : 254);
  }
  // hills with the lair's glowing mouth
  for (int x = 0; x < 320; ++x) {
    int top = 120 + int(18 * std::sin(x * 0.021) + 8 * std::sin(x * 0.07));
    for (int y = top; y < 200; ++y) c.Set(x, y, 251);
  }
  for (int y = 130; y < 200; ++y)
    for (int x = 100; x < 220; ++x) {
      double dx = (x - 160) / 60.0, dy = (y - 200) / 62.0;
      double r = dx * dx + dy * dy;
      if (r < 1) c.Set(x, y, 160 + int((1 - r) * 31));
    }
  PaintBigTitle(c, "DEEP GUNK", 22, 5, 212, 222, 194);
  PaintBigTitle(c, "BURROW", 62, 5, 212, 222, 194);
  DrawCentredText(c, "A KDZ WORKS GAME", 188, 254, 0, 1);
  // three creatures peeking out of the glow
  for (int k = 0; k < 3; ++k) {
    int cx = 135 + k * 25, cy = 178 - (k == 1 ? 6 : 0);
    c.Ellipse(cx, cy, 7, 6, 72);
    c.Ellipse(cx - 2, cy - 3, 2, 1, 76);
    c.Set(cx - 3, cy - 1, 240);
    c.Set(cx + 2, cy - 1, 240);
    c.Set(cx - 3, cy, 247);
    c.Set(cx + 2, cy, 247);
  }
}

void Story(Canvas& c) {
  PaintCaveRock(c, 160, 77);
  for (uint8_t& v : c.px) v = uint8_t(160 + (v - 160) / 3);  // dim, so the text reads
  PaintStalactites(c, 160, 5);
  for (uint8_t& v : c.px)
    if (v == 0) v = 251;
  // A carved stone border along the top and down the sides, clear of the
  // text that the pages draw inside it. The bottom is left open: the help
  // page's last line (y 191) and its shadow run down to the bottom row.
  for (int b = 0; b < 3; ++b) {
    const int colour = b == 1 ? 150 : 136;
    c.Fill(b, b, c.w - 2 * b, 1, colour);
    c.Fill(b, b, 1, c.h - b, colour);
    c.Fill(c.w - 1 - b, b, 1, c.h - b, colour);
  }
  for (int x = 12; x < c.w - 8; x += 24) c.Set(x, 1, 156);
  for (int y = 12; y < c.h - 8; y += 24) {
    c.Set(1, y, 156);
    c.Set(c.w - 2, y, 156);
  }
}

// The picture the game ends on, after the last challenge or a quit from
// the menu alike: the burrow's mouth in a hillside at first light, its
// creatures waving goodbye from it. A farewell, with no word of who won.
void Exit(Canvas& c) {
  c.Gradient(0, 0, 320, 150, 128, 32);  // the sky
  c.Disc(250, 112, 18, 222);            // the sun low over the hills
  c.Disc(250, 112, 13, 223);
  for (int x = 0; x < 320; ++x) {
    int top = 125 + int(10 * std::sin(x * 0.03));
    for (int y = top; y < 200; ++y) c.Set(x, y, 160 + std::min(31, 8 + (y - top) / 3 + int(Hash(uint32_t(x), uint32_t(y)) % 3)));
  }
  // the burrow's mouth: a dark arch in the hill, framed in grey stones
  const int mx = 110, my = 176, rx = 46, ry = 40;
  for (int y = my - ry - 5; y < 200; ++y)
    for (int x = mx - rx - 5; x <= mx + rx + 5; ++x) {
      const double dx = double(x - mx) / rx, dy = double(y - my) / ry;
      const double r = dx * dx + (y < my ? dy * dy : 0.0);
      if (r < 1.0)
        c.Set(x, y, 251);
      else if (r < 1.25)
        c.Set(x, y, 20 + int(Hash(uint32_t(x / 4), uint32_t(y / 3), 9) % 6));
    }
  // a faint glow far inside
  for (int y = 150; y < 200; ++y)
    for (int x = mx - 30; x <= mx + 30; ++x)
      if ((x + y) % 2 == 0 && (x - mx) * (x - mx) + (y - 200) * (y - 200) * 3 < 30 * 30) c.Set(x, y, 113);
  // three creatures in the mouth, the middle one waving
  for (int k = 0; k < 3; ++k) {
    const int cx = mx - 28 + k * 28, cy = 186 - (k == 1 ? 5 : 0);
    c.Ellipse(cx, cy, 11, 10, 251);  // outline
    c.Ellipse(cx, cy, 10, 9, 72);
    c.Ellipse(cx - 3, cy - 5, 4, 2, 76);
    for (int e : {-4, 3}) {
      c.Fill(cx + e - 1, cy - 3, 3, 3, 240);
      c.Set(cx + e, cy - 2, 247);
    }
    for (int i = -3; i <= 3; ++i) c.Set(cx + i, cy + 4 - (i * i) / 4, 66);  // a smile
  }
  const int wx = mx + 9, wy = 166;  // the middle one's arm, waving
  for (int i = 0; i < 9; ++i) c.Fill(wx + i, wy + 10 - i, 3, 3, 72);
  c.Disc(wx + 11, wy - 1, 3, 76);
  for (int i = 0; i < 3; ++i) {  // motion marks beside the hand
    c.Set(wx + 16 + i, wy - 4 + i, 240);
    c.Set(wx + 6 - i, wy - 5 + i, 240);
  }
  PaintBigTitle(c, "FAREWELL!", 20, 3, 240, 249, 242);
  DrawCentredText(c, "THANKS FOR PLAYING", 64, 240, 251, 1);
  DrawCentredText(c, "THE GUNKS WILL MISS YOU", 76, 240, 251, 1);
  // The game waits for a key here; nothing else on the screen says so.
  const std::string prompt = "PRESS ANY KEY";
  DrawShadowText(c, prompt, c.w - TextWidth(prompt) - 8, c.h - 12, 240, 251);
}

// A sparse veil of drifting bubbles (scenery that moves across the screen).
void Bubbles(Canvas& c) {
  for (int k = 0; k < 120; ++k) {
    int x = int(Hash(uint32_t(k), 11) % 320), y = int(Hash(uint32_t(k), 12) % 200);
    int r = 1 + int(Hash(uint32_t(k), 13) % 3);
    c.Disc(x, y, r, 117);
    c.Set(x - r / 2, y - r / 2, 126);
  }
}

void SuccessPanel(Canvas& c) {
  c.Plate(0, 0, c.w, c.h, 125, 115, 113);
  c.Frame(3, 3, c.w - 6, c.h - 6, 119);
  for (int x = 6; x < c.w - 6; x += 8) {
    c.Set(x, 1, 244);
    c.Set(x + 4, c.h - 2, 244);
  }
}

}  // namespace

bool PaintScreens(int id, Frames& out) {
  Canvas& c = out[0];
  switch (id) {
    case 36: StatusBar(c); return true;
    case 98: Marker(c, false); return true;
    case 99: Marker(c, true); return true;
    case 104: HintBox(c, false); return true;
    case 105: HintBox(c, true); return true;
    case 109: case 110: case 111: case 112: case 113: case 114: case 115: case 116: case 117: case 118:
      c.Fill(0, 0, c.w, c.h, kWell);
      DrawSegmentDigit(c, id - 109, 1, 1, 5, 11, kDigitLit, kDigitUnlit);
      return true;
    case 141: MenuFrame(c); return true;
    case 119: Banner(c, "WHO IS PLAYING?", 2); return true;
    case 125: Banner(c, "MAIN MENU", 3); return true;
    case 238: Banner(c, "OPTIONS", 3); return true;
    case 266: Banner(c, "CHALLENGES", 3); return true;
    case 120: Strip(c, "CHOOSE A PLAYER OR MAKE A NEW ONE"); return true;
    case 267: Strip(c, "PICK A CHALLENGE YOU HAVE REACHED"); return true;
    case 328: Strip(c, "UP AND DOWN TO MOVE - ENTER TO CHOOSE"); return true;
    case 126: Strip(c, "DEEP GUNK BURROW"); return true;
    case 258: QuestionBox(c, {"LEAVE THE BURROW?", "Y TO QUIT", "ANY OTHER KEY STAYS"}); return true;
    case 333:
      QuestionBox(c, {"START A NEW GAME?", "YOUR PROGRESS SO FAR", "WILL BE FORGOTTEN.", "", "Y TO START AFRESH",
                      "ANY OTHER KEY KEEPS IT"});
      return true;
    case 265: VolumeTrack(c); return true;
    case 278: Speaker(c); return true;
    case 78: SuccessPanel(c); return true;
    case 268: case 269: case 270: case 271: case 272: case 273: Backdrop(c, id - 268); return true;
    case 306: Title(c); return true;
    case 35: Story(c); return true;
    case 240: Exit(c); return true;
    case 239: Bubbles(c); return true;
    default: return false;
  }
}

}  // namespace kdzart
