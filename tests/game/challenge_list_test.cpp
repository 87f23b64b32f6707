/*
 * Checks the challenge list screen: which rows may be taken, the colour for each position state,
 * the text of a row with its tries count, and the selection loop driven by queued key presses.
 * ChallengeRowTest and ChallengeListTest both save the global CurrentPlayer in SetUp and restore
 * it in TearDown, because the formatter and SelectChallenge read it and each test edits it.
 * ChallengeListTest builds on FlowScreenTest, whose PressIn queues a key code for a given tick and
 * whose Screen and RowsWithColour read the drawn page back.
 */
#include "game/challenge_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "game/challenge_tables.h"
#include "game/player_records.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;

// states lists the position states from position 0, and expected answers are given for rows 0 to
// 4.
struct AcceptCase {
  std::vector<uint8_t> states;  // positions 0 onwards, the rest 0
  std::vector<bool> accepted;   // rows 0 to 4
};

// A row is taken when its own position state or the next one is non-zero. For {2, 0, 0, 1, 0}, row
// 1 sees 0 and 0 and is refused, while row 2 sees 0 and 1 and is taken.
TEST(ChallengeListRule, ARowIsTakenWhenItOrTheNextPositionHasBeenStarted) {
  const AcceptCase cases[] = {
      {{2}, {true, false, false, false, false}},              // a fresh record
      {{}, {false, false, false, false, false}},              // nothing started
      {{1, 1, 2}, {true, true, true, false, false}},          // two completed, one played
      {{1, 0, 2}, {true, true, true, false, false}},          // its own state 0, the next's 2
      {{0, 0, 0, 0, 0, 2}, {false, false, false, false, true}},  // row 4 reads position 5
      {{2, 0, 0, 1, 0}, {true, false, true, true, false}},
  };
  for (const AcceptCase& c : cases) {
    uint8_t states[kPositionEntries] = {};
    for (size_t i = 0; i < c.states.size(); ++i) states[i] = c.states[i];
    for (int32_t row = 0; row < kChallengeListRows; ++row)
      EXPECT_EQ(ChallengeRowAccepted(row, states), c.accepted[size_t(row)]) << "row " << row;
  }
  uint8_t states[kPositionEntries] = {};
  EXPECT_FALSE(ChallengeRowAccepted(kPositionEntries - 1, states));
  EXPECT_FALSE(ChallengeRowAccepted(-1, states));
}

// States 0, 1 and 2 each have their own colour; a larger value such as 7 gets state 2's colour.
TEST(ChallengeListRule, ColoursByState) {
  EXPECT_EQ(ChallengeRowColour(0), 86);
  EXPECT_EQ(ChallengeRowColour(1), 110);
  EXPECT_EQ(ChallengeRowColour(2), 137);
  EXPECT_EQ(ChallengeRowColour(7), 137);
}

class ChallengeRowTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = CurrentPlayer; }
  void TearDown() override { CurrentPlayer = saved_; }
  static std::string Title(int32_t p) { return ChallengeTable[ChallengeOrder[p]].title; }
  static std::string Padded(const std::string& title) {
    return title + std::string(29 - title.size(), ' ');
  }
  PlayerRecord saved_;
};

// A row is the number right-aligned in two columns, then ": ", the title padded to 29 columns and
// the tries in two zero-padded digits: 4 + 29 + 2 = 35 characters, the returned length. Position 9
// prints as 10.
TEST_F(ChallengeRowTest, RowTextLinesUpNumbersAndTries) {
  char text[80];
  CurrentPlayer.positionTries[0] = 7;
  CurrentPlayer.positionTries[1] = 42;
  CurrentPlayer.positionTries[9] = 0;
  EXPECT_EQ(FormatChallengeRow(0, text), 35);
  EXPECT_EQ(std::string(text), " 1: " + Padded(Title(0)) + "07");
  FormatChallengeRow(1, text);
  EXPECT_EQ(std::string(text), " 2: " + Padded(Title(1)) + "42");
  FormatChallengeRow(9, text);
  EXPECT_EQ(std::string(text), "10: " + Padded(Title(9)) + "00");
}

// INT_MIN would print as 11 characters. The row is cut at kChallengeRowChars, which leaves "-214",
// so 4 + 29 + 4 = 37. The last check keeps 19 plus 8 for each character within 320.
TEST_F(ChallengeRowTest, ADamagedTriesCountIsCutToThePage) {
  char text[80];
  CurrentPlayer.positionTries[2] = INT_MIN;
  EXPECT_EQ(FormatChallengeRow(2, text), kChallengeRowChars);
  EXPECT_EQ(std::string(text), " 3: " + Padded(Title(2)) + "-214");
  EXPECT_LE(19 + 8 * kChallengeRowChars, 320);
}

class ChallengeListTest : public FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    saved_ = CurrentPlayer;
    CurrentPlayer = FreshPlayerRecord();
  }
  void TearDown() override {
    CurrentPlayer = saved_;
    FlowScreenTest::TearDown();
  }
  // Rows are 10 apart starting at 69, and the background is sampled at column 19.
  static int32_t RowY(int32_t row) { return 69 + 10 * row; }
  // The cell background at the row's first character, a blank.
  static uint8_t RowBackground(int32_t row) { return Screen(19, RowY(row)); }
  PlayerRecord saved_;
};

// A fresh record has only position 0 started, so Enter on row 1 is refused and the cursor stays
// there. After up, Enter takes row 0, which keeps the highlight.
TEST_F(ChallengeListTest, EnterRefusesUnstartedRowsAndTakesTheFirst) {
  PressIn(10, 0x34);   // down: row 1
  PressIn(20, 0x1C);   // refused
  PressIn(30, 0x35);   // up: row 0
  PressIn(40, 0x1C);   // taken
  EXPECT_EQ(SelectChallenge(), 0);
  EXPECT_EQ(RowBackground(0), kRowHighlight);
  EXPECT_EQ(RowBackground(1), kRowPlain);
  EXPECT_EQ(GetPage(), 0);
}

TEST_F(ChallengeListTest, UpFromTheTopWrapsAndEscLeaves) {
  CurrentPlayer.positionState[3] = 1;
  PressIn(10, 0x35);   // up: row 4
  PressIn(20, 0x49);   // page up changes nothing
  PressIn(30, 0x01);
  EXPECT_EQ(SelectChallenge(), -1);
  EXPECT_EQ(RowBackground(4), kRowHighlight);
  for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(RowBackground(row), kRowPlain) << row;
  // Foregrounds by state: played, not reached, completed.
  const auto rowsOf = [](uint8_t colour) { return RowsWithColour(colour, 19, 299); };
  const std::vector<int32_t> played = rowsOf(kRowPlayedColour);
  EXPECT_NE(std::find(played.begin(), played.end(), RowY(0)), played.end());
  const std::vector<int32_t> completed = rowsOf(kRowCompletedColour);
  ASSERT_FALSE(completed.empty());
  EXPECT_GE(completed.front(), RowY(3));
  EXPECT_LT(completed.back(), RowY(4));
  // The ordering notice below the list.
  EXPECT_NE(std::find(played.begin(), played.end(), 129), played.end());
  EXPECT_NE(std::find(played.begin(), played.end(), 159), played.end());
}

// With every state at 0, each Enter is refused and the loop keeps running until Esc at tick 200,
// so at least 200 ticks must pass.
TEST_F(ChallengeListTest, WithNothingStartedOnlyEscLeaves) {
  CurrentPlayer.positionState[0] = 0;
  for (int k = 0; k < 5; ++k) {
    PressIn(10 + 20 * k, 0x1C);
    PressIn(20 + 20 * k, 0x34);
  }
  PressIn(200, 0x01);
  const uint32_t before = TimerTicks;
  EXPECT_EQ(SelectChallenge(), -1);
  EXPECT_GE(TimerTicks - before, 200u);
}

}  // namespace
