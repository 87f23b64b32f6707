#include "game/hints.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/alert.h"
#include "engine/page_flip.h"
#include "engine/request_flags.h"
#include "game/challenge_tables.h"
#include "game/play_state.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;
using flow_screens::PictureColour;

// Hint blocks by record: each block its lines.
using HintBlocks = std::vector<std::vector<std::string>>;

// The hint file as the game reads it: one record per challenge record,
// header "r blocks lines", then the blocks; shifted, line ends plain.
std::string HintFile(const std::map<int, HintBlocks>& records, int count = 100) {
  std::string text;
  for (int r = 0; r < count; ++r) {
    const auto it = records.find(r);
    const HintBlocks blocks = it != records.end() ? it->second : HintBlocks{};
    size_t lines = 0;
    for (const auto& b : blocks) lines += 1 + b.size();
    text += std::to_string(r) + " " + std::to_string(blocks.size()) + " " + std::to_string(lines) + "\n";
    for (const auto& b : blocks) {
      text += std::to_string(b.size()) + "\n";
      for (const std::string& line : b) text += line + "\n";
    }
  }
  return flow_screens::ShiftedText(text, false);
}

class HintsTest : public FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    DrawingPage = 1;
    HintCount = 0;
    HintsShown = 0;
    NextHintAttempts = kNoFurtherHint;
    HintMarkerPending = 1;
    HintRequest = 1;
    AttemptCount = 0;
  }
  void TearDown() override {
    HintMarkerPending = 1;
    HintRequest = 1;
    AttemptCount = 0;
    FlowScreenTest::TearDown();
  }
  // Opens the hint page with a key pressed after its 90-tick wait.
  void VisitHintPage(int32_t record) {
    ClearScreen();
    PressIn(100, 0x39);
    ShowHintScreen(record, 2);
  }
  static void ClearScreen() {
    const int32_t page = GetPage();
    SelectPage(0);
    ClearPage(0);
    SelectPage(page);
  }
  static bool MarkerShown() { return Screen(95, 8) == PictureColour(105); }
  static bool NoMarkerShown() { return Screen(95, 8) == PictureColour(104); }
  // Rows of hint text (colour 108) on the page, left of the "<ANY KEY>" prompt.
  static std::vector<int32_t> HintRows() {
    std::vector<int32_t> rows;
    for (int32_t y : RowsWithColour(108, 10, 230))
      if (y >= 30) rows.push_back(y);
    return rows;
  }
  // The rows a page of hint lines covers: line k at 30 + 10 k, 8 rows each.
  static std::vector<int32_t> LineRows(const std::vector<int32_t>& lines) {
    std::vector<int32_t> rows;
    for (int32_t k : lines)
      for (int32_t r = 0; r < 8; ++r) rows.push_back(30 + 10 * k + r);
    return rows;
  }
};

const std::string kSolid(3, '\xDB');  // three solid glyphs: all eight rows set

TEST_F(HintsTest, TheMarkerComesAtTheThresholdAndF3StaysLive) {
  const ChallengeRecord& record = ChallengeTable[25];
  ASSERT_EQ(record.hintCount, 1);
  WriteFile(HintFileName, HintFile({{25, {{kSolid, kSolid}}}}));
  ArmHints(25);
  EXPECT_EQ(HintCount, 1);
  EXPECT_EQ(NextHintAttempts, record.hintThreshold[0]);
  for (AttemptCount = 0; AttemptCount < record.hintThreshold[0]; ++AttemptCount) {
    DrawHintMarker();
    EXPECT_EQ(Screen(95, 8), 0) << AttemptCount;
    EXPECT_EQ(HintMarkerPending, 1);
  }
  DrawHintMarker();
  EXPECT_TRUE(MarkerShown());
  EXPECT_EQ(HintMarkerPending, 0);
  EXPECT_EQ(GetPage(), 0);

  VisitHintPage(25);
  EXPECT_EQ(HintsShown, 1);
  EXPECT_EQ(NextHintAttempts, kNoFurtherHint);
  EXPECT_TRUE(NoMarkerShown());
  EXPECT_EQ(HintRequest, 1);
  EXPECT_EQ(GetPage(), DrawingPage);
  EXPECT_EQ(ImageCache[35], nullptr);

  // Later visits show the same hint again; the marker does not come back.
  ++AttemptCount;
  VisitHintPage(25);
  EXPECT_EQ(HintsShown, 1);
  EXPECT_EQ(HintRows(), LineRows({0, 1}));
  ClearScreen();
  DrawHintMarker();
  EXPECT_EQ(Screen(95, 8), 0);
}

TEST_F(HintsTest, TwoHintsEarnedOneVisitAtATime) {
  const ChallengeRecord& record = ChallengeTable[19];
  ASSERT_EQ(record.hintCount, 2);
  WriteFile(HintFileName, HintFile({{19, {{kSolid}, {kSolid, kSolid}}}, {20, {{kSolid}}}}));
  ArmHints(19);
  // The first visit comes when the count has already passed the second threshold.
  AttemptCount = record.hintThreshold[1];
  DrawHintMarker();
  VisitHintPage(19);
  EXPECT_EQ(HintsShown, 1);
  EXPECT_EQ(HintRows(), LineRows({0}));
  EXPECT_TRUE(MarkerShown());  // the second hint is already due
  VisitHintPage(19);
  EXPECT_EQ(HintsShown, 2);
  // Both hints, one empty line between them.
  EXPECT_EQ(HintRows(), LineRows({0, 2, 3}));
  EXPECT_TRUE(NoMarkerShown());
  EXPECT_EQ(NextHintAttempts, kNoFurtherHint);
}

TEST_F(HintsTest, ASecondVisitBeforeTheNextThresholdShowsTheFirstHintOnly) {
  const ChallengeRecord& record = ChallengeTable[19];
  WriteFile(HintFileName, HintFile({{19, {{kSolid}, {kSolid}}}}));
  ArmHints(19);
  AttemptCount = record.hintThreshold[0];
  DrawHintMarker();
  VisitHintPage(19);
  EXPECT_TRUE(NoMarkerShown());
  EXPECT_EQ(NextHintAttempts, record.hintThreshold[1]);
  VisitHintPage(19);
  EXPECT_EQ(HintsShown, 1);
  EXPECT_EQ(HintRows(), LineRows({0}));
  AttemptCount = record.hintThreshold[1];
  DrawHintMarker();
  EXPECT_TRUE(MarkerShown());
}

TEST_F(HintsTest, LongAndManyLinesStayOnThePage) {
  std::vector<std::string> lines(20, kSolid);
  lines[0] = std::string(150, '\xDB');  // longer than the reader's buffer and the page
  WriteFile(HintFileName, HintFile({{25, {lines}}}));
  ArmHints(25);
  AttemptCount = 7;
  DrawHintMarker();
  VisitHintPage(25);
  // The long line is cut to 38 glyphs; the lines after it keep their places.
  EXPECT_EQ(Screen(10 + 38 * 8 - 1, 30), 108);
  EXPECT_EQ(Screen(10 + 38 * 8, 30), PictureColour(35));
  std::vector<int32_t> expected;
  for (int32_t k = 0; 30 + 10 * k <= 190; ++k) expected.push_back(k);
  EXPECT_EQ(HintRows(), LineRows(expected));
}

TEST_F(HintsTest, AChallengeWithoutHintsShowsNoneOfTheNextRecord) {
  WriteFile(HintFileName, HintFile({{25, {{kSolid}}}, {72, {{kSolid}, {kSolid}, {kSolid}}}}));
  ArmHints(25);
  AttemptCount = 7;
  DrawHintMarker();
  VisitHintPage(25);
  ASSERT_EQ(ChallengeTable[71].hintCount, 0);
  ArmHints(71);  // no hints: the earlier state stays, so F3 still opens the page
  EXPECT_EQ(HintMarkerPending, 0);
  VisitHintPage(71);
  EXPECT_EQ(HintRows(), std::vector<int32_t>{});
}

TEST_F(HintsTest, AMissingHintFileIsReportedAndThePageGoesOn) {
  ArmHints(25);
  AttemptCount = 7;
  DrawHintMarker();
  ClearScreen();
  PressIn(20, 0x1E);   // closes the error boxes
  PressIn(200, 0x39);  // leaves the page
  const uint32_t before = TimerTicks;
  ShowHintScreen(25, 2);
  EXPECT_GE(TimerTicks - before, 200u);
  EXPECT_EQ(HintsShown, 1);
  EXPECT_EQ(HintRows(), std::vector<int32_t>{});
  EXPECT_EQ(EngineAlert->count, 0);
}

TEST_F(HintsTest, TheReaderCutsAnOverlongLineAndKeepsTheNextWhole) {
  WriteFile("lines.txt", Shifted(std::string(200, 'x') + "\nnext\n", false));
  FILE* f = std::fopen("lines.txt", "r");
  ASSERT_NE(f, nullptr);
  char line[kHintLineBytes];
  ASSERT_TRUE(ReadHintLine(f, line));
  EXPECT_EQ(std::string(line), std::string(kHintLineBytes - 2, 'x') + "\n");
  ASSERT_TRUE(ReadHintLine(f, line));
  EXPECT_STREQ(line, "next\n");
  EXPECT_FALSE(ReadHintLine(f, line));
  std::fclose(f);
}

}  // namespace
