/*
 * Tests for the mode-13 status bar, its four-digit counters and its weapon markers. Each check
 * reads pixels back from video memory, which is laid out 320 bytes per row. The fixture caches
 * picture 36 at 320x20 and pictures 104 and 105 at 27x15, so the expected pixel values below are
 * those picture numbers. Counter digits are decoded from single pixels whose colours run from 109
 * to 118.
 */
#include "engine/status_bar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/graphics_params.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "platform/machine.h"
#include "tests/engine/cached_picture_support.h"

namespace {

using picture_test::PutPicture;

class StatusBarTest : public picture_test::StatusPicturesTest {
 protected:
  void SetUp() override {
    StartWithPictures(true);
    PutPicture(36, 320, 20);
    PutPicture(104, 27, 15);
    PutPicture(105, 27, 15);
  }

  static uint8_t Screen(int32_t x, int32_t y) { return pc::Linear(pc::kVideoMemory)[y * 320 + x]; }

  // The digits shown at the counter with units at x, leftmost first.
  static std::string Digits(int32_t x, int maxDigits) {
    std::string shown;
    for (int k = maxDigits - 1; k >= 0; --k) {
      // Digit k sits 9 pixels left of the units digit and is sampled 3 pixels in, on row 9. For
      // x=158 and four digits the samples are at 134, 143, 152 and 161. A sample that is not a
      // digit colour adds nothing, so leading blanks fall away.
      const uint8_t c = Screen(x - 9 * k + 3, 9);
      if (c >= 109 && c <= 118) shown += char('0' + c - 109);
    }
    return shown;
  }

};

struct CounterCase {
  int32_t value;
  const char* shown;
};

class StatusBarCounters : public StatusBarTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(StatusBarCounters, ShowAtLeastTwoDigitsWithTheUnitsAtX) {
  DrawCounter(GetParam().value, 158);
  EXPECT_EQ(Digits(158, 4), GetParam().shown);
  // Units digit: 7 x 13 from (158, 3).
  EXPECT_NE(Screen(158, 3), 0);
  // The far corner of the units digit, (164, 15), is drawn, while the cells just past it on the
  // right (165) and below it (16) stay blank.
  EXPECT_NE(Screen(164, 15), 0);
  EXPECT_EQ(Screen(165, 9), 0);
  EXPECT_EQ(Screen(158, 16), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusBarCounters,
                         ::testing::Values(CounterCase{0, "00"}, CounterCase{7, "07"}, CounterCase{10, "10"},
                                           CounterCase{99, "99"}, CounterCase{100, "100"}, CounterCase{4321, "4321"},
                                           CounterCase{-3, "00"}));

TEST_F(StatusBarTest, CountersAndMarkersLeaveDrawingPageSelected) {
  SelectPage(2);
  DrawCounter(5, 21);
  // The counter switches to page 1 even though page 2 was selected before the call.
  EXPECT_EQ(CurrentPage, 1);
  SelectPage(0);
  DrawWeaponMarker(2, 0);
  EXPECT_EQ(CurrentPage, 1);
  EXPECT_EQ(DrawTarget, PageTable[1]);
}

TEST_F(StatusBarTest, TheBarKeepsThePageSelection) {
  SelectPage(2);
  DrawStatusBar(1);
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(DrawTarget, PageTable[2]);
  EXPECT_EQ(Screen(0, 0), 36);
  EXPECT_EQ(Screen(319, 19), 36);
  EXPECT_EQ(Screen(89, 2), 104);
  // The inset spans 89..115 across and 2..16 down, which is 27x15. Argument 1 draws picture 104
  // there and argument 0 draws picture 105.
  EXPECT_EQ(Screen(115, 16), 104);
  EXPECT_EQ(Screen(116, 2), 36);
  DrawStatusBar(0);
  EXPECT_EQ(Screen(89, 2), 105);
  // Nothing of it reaches the play area or the off-screen pages.
  EXPECT_EQ(Screen(0, 20), 0);
  EXPECT_EQ(PageTable[2][0], 0);
}

TEST_F(StatusBarTest, WeaponMarkersSitThirtySevenPixelsLeftOfTheirCounts) {
  DrawStatusBar(1);
  const int32_t left[4] = {121, 169, 217, 265};
  for (int32_t slot = 0; slot < 4; ++slot) {
    DrawWeaponMarker(slot, slot == 1 ? 0 : 1);
    // Marker lefts are 48 apart, and each is 37 left of its counter's units x: 158 - 37 = 121.
    const int32_t x = left[slot];
    EXPECT_EQ(Screen(x, 5), 36) << "colour 0 leaves the bar visible, slot " << slot;
    // Colour argument 0 draws 99 and argument 1 draws 98, on the outline from (x+1, 1) to (x+46,
    // 17). Row 18 is left as bar.
    EXPECT_EQ(Screen(x + 1, 1), slot == 1 ? 99 : 98) << slot;
    EXPECT_EQ(Screen(x + 46, 17), slot == 1 ? 99 : 98) << slot;
    EXPECT_EQ(Screen(x + 46, 18), 36) << slot;
  }
  // A slot outside 0..3 draws nothing.
  DrawWeaponMarker(7, 0);
  EXPECT_EQ(Screen(316, 10), 36);
  EXPECT_EQ(Screen(60, 10), 36);
}

TEST_F(StatusBarTest, APictureShorterThanItsSizeIsNotDrawn) {
  ReleaseImage(112);
  auto* item = new uint8_t[20]();
  ImageCache[112] = item;
  ImageCacheLength[112] = 20;
  DrawCounter(33, 75);
  // The units digit 3 of 33 would come from picture 112, which now holds only 20 zero bytes, so
  // that pixel stays blank.
  EXPECT_EQ(Screen(75, 3), 0);
}

}  // namespace
