/*
 * Tests the help and pause screens on the FlowScreenTest fixture: the key-name table, HelpKeyName
 * formatting into a caller's buffer, and MakeHelpRows building each help line from the bindings in
 * ControlsRecord. ShowHelpScreen and ShowPauseScreen are run with keys queued by PressIn. Each is
 * judged by the TimerTicks that pass, the page left selected, whether the backdrop picture leaves
 * the image cache, and which rows carry the text colours.
 */
#include "game/help_pause.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/controls_file.h"
#include "engine/page_flip.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;
using flow_screens::PictureColour;

// Each named entry is exactly 12 characters, padded with spaces; codes 84 to 86 hold an empty
// string.
TEST(KeyNameTable, EveryNameIsPaddedToTwelveAndThreeCodesHaveNone) {
  for (int32_t code = 0; code < kKeyNameCount; ++code) {
    const size_t length = std::strlen(KeyNameTable[code]);
    if (code >= 84 && code <= 86) {
      EXPECT_EQ(length, 0u) << code;
    } else {
      EXPECT_EQ(length, 12u) << code;
    }
  }
  // The escapes hold a double quote and a backslash, each padded with 11 spaces.
  EXPECT_STREQ(KeyNameTable[40], "\"           ");
  EXPECT_STREQ(KeyNameTable[43], "\\           ");
  EXPECT_STREQ(KeyNameTable[83], "DELETE      ");
}

// Named codes return the table text. An empty entry (85), a code past the named ones (89) and a
// negative code get "KEY n". Here 2000000000 gives "KEY 2000000000", which is cut to its first 12
// characters, "KEY 20000000".
TEST(HelpKeyName, NamedAndUnnamedCodes) {
  const std::pair<int32_t, const char*> cases[] = {
      {87, "F11         "}, {88, "F12         "}, {57, "SPACEBAR    "}, {0, "DUMMY       "},
      {85, "KEY 85      "}, {89, "KEY 89      "}, {-5, "KEY -5      "},
      {2000000000, "KEY 20000000"},
  };
  for (const auto& [code, name] : cases) {
    // Twelve characters plus the terminator; the returned pointer is read as a terminated string.
    char buffer[kKeyNameWidth + 1];
    EXPECT_EQ(std::string(HelpKeyName(code, buffer)), std::string(name).substr(0, 12)) << code;
  }
}

class HelpPauseTest : public FlowScreenTest {
 protected:
  // Set after the base SetUp so that each screen's closing page can be checked against page 2.
  void SetUp() override {
    FlowScreenTest::SetUp();
    DrawingPage = 2;
  }
};

TEST_F(HelpPauseTest, TheDefaultBindingsAreNamedOnTheRows) {
  // Rows are looked up by their y position rather than by index, so a missing y fails the ASSERT.
  HelpRow rows[kHelpRowCount];
  MakeHelpRows(rows);
  const std::pair<int32_t, const char*> expected[] = {
      {20, "ESC          -> Return To Last Menu"},
      {60, "B            -> Auto Blanket Toss"},
      {70, "P            -> Pause Game Play"},
      {80, "F5           -> Flamer Weapon"},
      {110, "F8           -> Laser Cannon Weapon"},
      {120, "SPACEBAR     -> Fire!"},
      {130, "ANY INPUT    -> Stops Blanket Toss"},
      {140, "UP ARROW     -> Move Up"},
      {150, "DOWN ARROW   -> Move Down"},
      {160, "LEFT ARROW   -> Move Left"},
      {170, "RIGHT ARROW  -> Move Right"},
  };
  for (const auto& [y, text] : expected) {
    const HelpRow* row = nullptr;
    for (const HelpRow& r : rows)
      if (r.y == y) row = &r;
    ASSERT_NE(row, nullptr) << y;
    EXPECT_STREQ(row->text, text) << y;
  }
}

TEST_F(HelpPauseTest, ARebindingShowsItsOwnName) {
  // 87 is named F11 in the table; 86 has an empty entry and so shows as "KEY 86". The test takes
  // rows 5 and 10 to be the pause and fire rows.
  ControlsRecord.KeyPause = 87;
  ControlsRecord.KeyFire = 86;
  HelpRow rows[kHelpRowCount];
  MakeHelpRows(rows);
  EXPECT_STREQ(rows[5].text, "F11          -> Pause Game Play");
  EXPECT_STREQ(rows[10].text, "KEY 86       -> Fire!");
}

TEST_F(HelpPauseTest, TheHelpPageIgnoresAnEarlyKeyAndReleasesItsBackdrop) {
  // A key at tick 10 and another at 150. Since between 150 and 159 ticks pass, the early key does
  // not end the page and the later one does.
  PressIn(10, 0x1E);
  PressIn(150, 0x39);
  const uint32_t before = TimerTicks;
  ShowHelpScreen();
  EXPECT_GE(TimerTicks - before, 150u);
  EXPECT_LT(TimerTicks - before, 160u);
  EXPECT_EQ(GetPage(), 2);
  // Picture 35 was drawn as the backdrop, since its colour is at (0, 0), and is out of the cache
  // afterwards.
  EXPECT_EQ(ImageCache[35], nullptr);
  EXPECT_EQ(Screen(0, 0), PictureColour(35));
  // The title in colour 108 from row 5, its shadow two rows lower.
  const std::vector<int32_t> rows = RowsWithColour(108, 0, 320);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 5);
  EXPECT_EQ(RowsWithColour(251, 0, 320).front(), 7);
  // The last line, from row 191, is drawn.
  EXPECT_GE(rows.back(), 196);
}

TEST_F(HelpPauseTest, PauseWritesOverTheFrozenPictureAndWaits) {
  // Page 0 is filled with colour 3 to stand as the frozen picture the pause text is written over.
  SelectPage(0);
  ClearPage(3);
  PressIn(50, 0x1E);
  PressIn(200, 0x39);
  const uint32_t before = TimerTicks;
  ShowPauseScreen();
  // At least 200 ticks pass, so the key queued at tick 50 does not end the pause.
  EXPECT_GE(TimerTicks - before, 200u);
  EXPECT_EQ(GetPage(), 2);
  EXPECT_EQ(RowsWithColour(80, 0, 320).front(), 82);
  // Text in colour 80 appears only between columns 136 and 183. No colour 251 appears, so the
  // pause text has no shadow.
  EXPECT_EQ(RowsWithColour(80, 0, 136), std::vector<int32_t>{});
  EXPECT_EQ(RowsWithColour(80, 184, 320), std::vector<int32_t>{});
  EXPECT_EQ(Screen(0, 0), 3);
  EXPECT_EQ(RowsWithColour(251, 0, 320), std::vector<int32_t>{});
}

}  // namespace
