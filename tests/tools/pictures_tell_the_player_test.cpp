// The data set's pictures tell a player what is so, and nothing else: the
// help page's last line stands on the page, not on its frame; the lamps of
// a field's post never say the opposite of the field; the start pad is one
// of her pads, not the creatures'; and no crystal of the rock peeks out
// from behind an exit sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "elements/fixtures/triggered_fields.h"
#include "tests/tools/screen_sources_support.h"
#include "tools/art/art_generator.h"
#include "tools/art/scene_painting.h"
#include "tools/game_tables.h"
#include "tools/screen_source.h"

using namespace kdzdata;
namespace fs = std::filesystem;

namespace {

// The pictures as the archive holds them.
class PicturesTellThePlayer : public ::testing::Test {
 protected:
  static int Pixel(int id, int frame, int x, int y) {
    const AnimShape& s = AnimationShape(id);
    return items_[size_t(id)][7 + size_t((frame * s.height + y) * s.width + x)];
  }
  static std::set<int> Colours(int id) {
    const Bytes& item = items_[size_t(id)];
    return std::set<int>(item.begin() + 7, item.end());
  }
  static inline const std::vector<Bytes> items_ = kdzart::GenerateImageItems();
};

// The help page draws "PLEASE REFER TO MANUAL FOR MORE INFO!" at (10, 191)
// and its shadow two rows lower, down to the bottom row: under it, picture
// 35 holds none of the colours of its frame (as the frame's top row shows
// them).
TEST_F(PicturesTellThePlayer, TheHelpPagesLastLineStandsOnThePageNotOnItsFrame) {
  const int kPage = 35, kLineX = 10, kLineY = 191;
  const int lineEnd = kLineX + 8 * int(std::strlen("PLEASE REFER TO MANUAL FOR MORE INFO!"));
  std::set<int> frame;
  for (int y = 0; y < 3; ++y)
    for (int x = kLineX; x < lineEnd; ++x) frame.insert(Pixel(kPage, 0, x, y));
  for (int y = kLineY - 2; y < AnimationShape(kPage).height; ++y)
    for (int x = kLineX; x < lineEnd; ++x)
      ASSERT_FALSE(frame.count(Pixel(kPage, 0, x, y))) << "frame colour at (" << x << ", " << y << ")";
}

// A field's post (its emitter) takes its on or off picture only once the
// field's switch-on or dissolve has run, so lamps on it would shine while
// the field opens and stay dark while it closes: its on and off pictures
// are alike. The lamps that agree with the field are a triggered field's
// plate's, beside the post: lit at rest, while the field stands, and dark
// while the plate is pressed, which is exactly while the field is open.
TEST_F(PicturesTellThePlayer, AFieldsLampsAreLitWhileItStandsAndDarkWhileItIsOpen) {
  for (auto [off, on] : {std::pair{58, 59}, std::pair{60, 61}}) {
    const Bytes& dark = items_[size_t(off)];
    const Bytes& lit = items_[size_t(on)];
    const size_t frame = dark.size() - 7;
    for (int k = 0; k < AnimationShape(on).frames; ++k)
      EXPECT_TRUE(std::equal(dark.begin() + 7, dark.end(), lit.begin() + 7 + ptrdiff_t(k * frame)))
          << "post " << on << " frame " << k << " differs from the off post " << off;
  }
  // Lit: the bright half of the fields' magenta (224..239).
  auto lit = [](int v) { return v >= 232 && v <= 239; };
  for (int32_t size : {0, 1}) {
    for (int32_t side : {0, 1}) {
      const FieldPlateRow& row = FieldPlateOf(size, side);
      const AnimShape& plate = AnimationShape(row.rest);
      int lamps = 0;
      for (int x : {row.fieldDx - 2, row.fieldDx + 2}) {
        if (x < 0 || x >= plate.width) continue;
        ++lamps;
        for (int k = 0; k < plate.frames; ++k) {
          EXPECT_TRUE(lit(Pixel(row.rest, k, x, 0))) << "plate " << row.rest << " frame " << k << " column " << x;
          EXPECT_FALSE(lit(Pixel(row.pressed, k, x, 0)))
              << "plate " << row.pressed << " frame " << k << " column " << x;
        }
      }
      EXPECT_GT(lamps, 0) << "plate " << row.rest;
    }
  }
}

// The start pad (204) lights up in the colours of her pads (203), none of
// the creatures' vats' slime (218, 219).
TEST_F(PicturesTellThePlayer, TheStartPadIsHersNotTheCreatures) {
  const std::set<int> hers = Colours(203);
  std::set<int> slime = Colours(218);
  for (int c : Colours(219)) slime.insert(c);
  for (int c : hers) slime.erase(c);  // the metal both are made of
  for (int c : Colours(204)) EXPECT_FALSE(slime.count(c)) << "the start pad uses the vats' colour " << c;
}

// Round every exit sign on a screen, its backdrop is bare rock: no crystal
// (moss green or pale sandstone; the rock keeps to its own ramps above the
// floor) runs under the sign's edge or stands against it.
TEST_F(PicturesTellThePlayer, NoCrystalPeeksOutFromBehindAnExitSign) {
  const int kSign = 76, kMargin = 2;
  auto crystal = [](int v) { return (v >= 96 && v <= 111) || (v >= 145 && v <= 159); };
  const AnimShape& sign = AnimationShape(kSign);
  int signs = 0;
  for (const auto& [path, screen] : DataSetScreenSources()) {
    int backdrop = -1;
    for (const ScreenSourceRecord& r : screen.records)
      if (!r.object && r.id >= 268 && r.id <= 273) backdrop = r.id;
    for (const ScreenSourceRecord& r : screen.records) {
      if (r.object || r.id != kSign) continue;
      ASSERT_NE(backdrop, -1) << path;
      ++signs;
      std::string found;
      for (int y = std::max(r.y - kMargin, 0); y < r.y + sign.height + kMargin && y < kdzart::kFloorTop; ++y)
        for (int x = std::max(r.x - kMargin, 0); x < r.x + sign.width + kMargin && x < AnimationShape(backdrop).width; ++x)
          if (crystal(Pixel(backdrop, 0, x, y))) found += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      EXPECT_EQ(found, "") << path.filename() << " line " << r.line << ": crystal pixels by the sign";
    }
  }
  EXPECT_GE(signs, 4) << "four challenges show their exit with a sign";
}

}  // namespace
