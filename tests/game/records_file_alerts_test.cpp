// Where the records file's error boxes appear in a running game: on the
// screen while a page is composed off screen, and with the palette faded
// in for them when it was faded out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "game/palettes.h"
#include "game/player_records.h"
#include "tests/game/flow_screens_support.h"
#include "tests/game/loader_test_support.h"

namespace {

namespace fs = std::filesystem;

// DAC entry `index` as one number, 0 when it is black.
int32_t DacValue(uint8_t index) {
  uint8_t rgb[3];
  GetDacEntryInto(index, rgb);
  return rgb[0] << 12 | rgb[1] << 6 | rgb[2];
}

// Records the page selected, and whether the boxes' text colour could be
// seen, when each alert box opens.
class PageRecorder : public loader_test::ExitingServices {
 public:
  int32_t GraphicsMode() override { return 1; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                 int32_t) override {
    pages.push_back(GetPage());
    textShown.push_back(DacValue(90) != 0);
  }
  std::vector<int32_t> pages;
  std::vector<bool> textShown;
};

class RecordsFileAlertTest : public flow_screens::FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    LoadPalette(GamePalette);
    SetGameServices(&alerts_);
    ASSERT_EQ(CreatePlayerFile(), 0);
    ASSERT_EQ(ReadPlayerRecord(0, &record_), 0);
    ASSERT_EQ(WritePlayerRecord(0, &record_), 0);
  }
  void TearDown() override {
    SetGameServices(nullptr);
    FlowScreenTest::TearDown();
  }
  // The file made afresh, and a good write and read to start from.
  void Renew() {
    ASSERT_EQ(CreatePlayerFile(), 0);
    ASSERT_EQ(WritePlayerRecord(0, &record_), 0);
    ASSERT_EQ(ReadPlayerRecord(0, &record_), 0);
  }
  static void Lose() { fs::remove("hahork!.zup"); }

  PageRecorder alerts_;
  PlayerRecord record_ = FreshPlayerRecord();
};

TEST_F(RecordsFileAlertTest, AFailureWhileAPageIsComposedOffScreenIsShownOnTheScreen) {
  SelectPage(1);  // as while the player list is drawn
  Lose();
  EXPECT_EQ(ReadPlayerRecord(0, &record_), 1);
  EXPECT_EQ(alerts_.pages, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(GetPage(), 1) << "the page being composed is selected again";
}

TEST_F(RecordsFileAlertTest, AFailureWhileThePaletteIsFadedOutIsShownAndThePaletteFadedOutAgain) {
  Lose();
  EXPECT_EQ(WritePlayerRecord(0, &record_), 1) << "the palette up: nothing fades";
  EXPECT_NE(DacValue(90), 0);
  Renew();
  FadeOut();
  Lose();
  EXPECT_EQ(WritePlayerRecord(0, &record_), 1);
  EXPECT_EQ(alerts_.textShown, (std::vector<bool>{true, true, true, true}));
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(DacValue(uint8_t(i)), 0) << "dark again after the boxes: " << i;
}

}  // namespace
