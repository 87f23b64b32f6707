#include "tools/art/art_generator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/palettes.h"
#include "tools/art/scene_painting.h"
#include "tools/data_set_rules.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"

namespace kdzart {

namespace {
// Painted pixels as they stand in a picture shown in GamePalette.
void ToGameColours(std::vector<uint8_t>& px) {
  for (uint8_t& v : px) v = ArtToGameEntry[v];
}
}  // namespace

void PaintGeneric(int id, Frames& out) {
  int n = int(out.size());
  for (int k = 0; k < n; ++k) {
    Canvas& c = out[size_t(k)];
    if (c.w <= 3 || c.h <= 3) {
      // thin parts: a rail with running lights
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.Set(x, y, ((x + y + k) % 5 == 0) ? 118 : 204);
      continue;
    }
    // a machine part: bevelled metal (steel, copper-brown or teal by id),
    // rivets, and lights that step with the frames
    static const int kPlates[3][3] = {{216, 204, 196}, {154, 146, 136}, {124, 118, 114}};
    const int* plate = kPlates[id % 3];
    c.Plate(0, 0, c.w, c.h, plate[0], plate[1], plate[2]);
    if (c.w >= 8 && c.h >= 8) {
      c.Set(2, 2, 220);
      c.Set(c.w - 3, 2, 220);
      c.Set(2, c.h - 3, 220);
      c.Set(c.w - 3, c.h - 3, 220);
    }
    int lights = std::max(1, std::min(6, (c.w - 4) / 4));
    for (int i = 0; i < lights; ++i) {
      int x = 3 + i * (c.w - 6) / lights;
      int on = (i + k + id) % 3 == 0;
      c.Fill(x, c.h / 2 - 1, 2, 2, on ? 245 : 110 + (id % 3));
    }
    if (c.h >= 14)
      for (int y = c.h / 2 + 3; y < c.h - 3; y += 3) c.Fill(3, y, c.w - 6, 1, plate[2]);
  }
}

Frames PaintAnimation(int id) {
  const kdzdata::AnimShape& s = kdzdata::AnimationShape(id);
  Frames out(size_t(s.frames), Canvas(s.width, s.height));
  if (!PaintInterlude(id, out) && !PaintHeroine(id, out) && !PaintCreature(id, out) && !PaintShots(id, out) &&
      !PaintForceFields(id, out) && !PaintPanels(id, out) && !PaintPoolAndDoors(id, out) &&
      !PaintTransport(id, out) && !PaintLiftEnergySteps(id, out) && !PaintCreatureFixtures(id, out) &&
      !PaintFixtures(id, out) && !PaintScreens(id, out) && !PaintOldMachinery(id, out))
    PaintGeneric(id, out);
  return out;
}

std::vector<kdzdata::Bytes> GenerateImageItems() {
  static const std::set<std::string> drawsNothing = {"SpriteA23F9",  "SpriteA82F11", "SpriteA146F1",
                                                     "SpriteA150F5", "SpriteA173F6", "SpriteA225F0",
                                                     "SpriteA303F3", "SpriteA304F0", "SpriteA305F3"};
  std::map<int, Canvas> owners;  // first frame of each routine, as finally drawn
  std::vector<kdzdata::Bytes> items;
  for (int id = 0; id < kdzdata::kAnimationIds; ++id) {
    const kdzdata::AnimShape& s = kdzdata::AnimationShape(id);
    Frames frames = PaintAnimation(id);
    kdzdata::Bytes item = kdzdata::ImageItemHead(s.frames, s.width, s.height);
    for (int k = 0; k < s.frames; ++k) {
      Canvas& f = frames[size_t(k)];
      int r = s.routine[size_t(k)];
      if (id >= 268 && id <= 273) {
        for (uint8_t& v : f.px)
          if (v == 0) v = 251;
      } else if (drawsNothing.count(kdzdata::RoutineName(r))) {
        f = Canvas(s.width, s.height);
      }
      auto it = owners.find(r);
      if (it == owners.end()) {
        owners.emplace(r, f);
      } else {
        // Share the owner's silhouette: keep our colours where both are
        // opaque, take the owner's where only it is, clear the rest.
        const Canvas& o = it->second;
        for (size_t i = 0; i < f.px.size(); ++i) {
          if (o.px[i] == 0)
            f.px[i] = 0;
          else if (f.px[i] == 0)
            f.px[i] = o.px[i];
        }
      }
      if (id != 240 && id != 306) ToGameColours(f.px);  // those two bring palettes of their own
      item.insert(item.end(), f.px.begin(), f.px.end());
    }
    items.push_back(std::move(item));
  }
  return items;
}

kdzdata::Bytes GenerateIntroFile() {
  // The opening picture: our studio's mark in a cave glow.
  Canvas c(320, 180, 251);
  PaintCaveRock(c, 160, 404);
  for (uint8_t& v : c.px) v = uint8_t(160 + (v - 160) / 2);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      int dx = x - 160, dy = y - 86;
      if (dx * dx + dy * dy * 4 < 95 * 95) c.Set(x, y, 251);
    }
  PaintBigTitle(c, "KDZ", 52, 8, 121, 126, 114);
  DrawCentredText(c, "W O R K S", 124, 106, 0, 2);
  ToGameColours(c.px);
  kdzdata::IntroFrame f{0, 10, 320, 180, c.px};
  return kdzdata::PackFrameFile({f});
}

kdzdata::Bytes GeneratePresentsFile() {
  // "PRESENTS" revealed letter by letter, a creature bouncing along below.
  std::vector<kdzdata::IntroFrame> frames;
  const std::string word = "PRESENTS";
  const int w = 200, h = 60;
  for (int k = 0; k < 24; ++k) {
    Canvas c(w, h, 0);  // the screen behind is cleared to 0
    int letters = std::min<int>(int(word.size()), k / 2);
    std::string shown = word.substr(0, size_t(letters));
    DrawText(c, shown, (w - TextWidth(word, 3)) / 2, 6, 106, 3);
    int cx = 10 + k * 7, bounce = int(6 * std::abs(std::sin(k * 0.8)));
    c.Ellipse(cx, h - 10 - bounce, 6, 5, 72);
    c.Ellipse(cx - 2, h - 13 - bounce, 2, 1, 76);
    c.Set(cx - 2, h - 11 - bounce, 240);
    c.Set(cx + 2, h - 11 - bounce, 240);
    ToGameColours(c.px);
    frames.push_back({60, 80, w, h, c.px});
  }
  return kdzdata::PackFrameFile(frames);
}

}  // namespace kdzart
