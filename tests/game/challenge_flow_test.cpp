// The tables and rules of the challenge flow: praise cycle, the positions
// a run plays, the tries cap, the interlude cadence, the bypass threshold
// and the order in which the play flags end a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/request_flags.h"
#include "game/challenge_sequence.h"
#include "game/challenge_tables.h"
#include "game/lost_attempt.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"

namespace {

// Each run position is looked up through ChallengeOrder. Its record must carry the listed
// difficulty, goal, bypass threshold and song, and a title of 1 to 29 characters, the width that
// Padded in the list tests fills.
TEST(ChallengeTablesTest, ThePositionsPlayTheirRecordsWithTheirValues) {
  const int32_t records[5] = {49, 25, 19, 78, 45};
  const int32_t difficulty[5] = {1, 2, 2, 5, 7};
  const int32_t goal[5] = {4, 2, 5, 2, 3};
  const int32_t bypass[5] = {5, 10, 10, 15, 15};
  const int32_t song[5] = {89, 29, 80, 14, 64};
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(ChallengeOrder[p], records[p]);
    const ChallengeRecord& r = ChallengeAt(p);
    EXPECT_EQ(r.difficulty, difficulty[p]);
    EXPECT_EQ(r.goal, goal[p]);
    EXPECT_EQ(r.bypassThreshold, bypass[p]);
    EXPECT_EQ(r.song, song[p]);
    EXPECT_GT(std::strlen(r.title), 0u);
    EXPECT_LE(std::strlen(r.title), 29u);
  }
  // The goal value indexes GoalTextTable, so position 4's goal 3 must name the survival goal.
  EXPECT_STREQ(GoalTextTable[ChallengeAt(4).goal], "JUST SURVIVE!");
  EXPECT_EQ(ChallengeAt(0).hintCount, 1);
  EXPECT_EQ(ChallengeAt(0).hintThreshold[0], 0) << "the first challenge offers its hint at once";
  EXPECT_EQ(ChallengeAt(2).hintThreshold[1], 12);
  EXPECT_STREQ(ChallengeTable[98].title, "");
}

// With PraiseIndex at 0 the first call already returns the second word. Calls 1 to 23 walk the
// table, call 24 returns NIFTY! and call 25 returns YES!, and call 26 is back at ALL RIGHT!, so
// one cycle lasts 25 calls. PraiseIndex is a global, so it is zeroed again at the end.
TEST(ChallengeTablesTest, PraiseRunsFromTheSecondWordRoundTheWholeTable) {
  PraiseIndex = 0;
  EXPECT_STREQ(NextPraiseWord(), "ALL RIGHT!");
  for (int i = 2; i < 24; ++i) NextPraiseWord();
  EXPECT_STREQ(NextPraiseWord(), "NIFTY!");
  EXPECT_STREQ(NextPraiseWord(), "YES!");
  EXPECT_STREQ(NextPraiseWord(), "ALL RIGHT!") << "the 26th win";
  PraiseIndex = 0;
}

PlayerRecord WithCompleted(std::initializer_list<int> done) {
  PlayerRecord r = FreshPlayerRecord();
  for (int p : done) r.positionState[p] = kPositionCompleted;
  return r;
}

// With first set, `from` is returned even when completed. Otherwise a completed `from` is skipped
// and the search goes forward, then wraps to the earliest uncompleted position: done {3, 4} from 3
// gives 0. When every position is done, found is false and `from` comes back.
TEST(ChallengeSequenceTest, NextPositionSkipsCompletedOnesAndComesBackToEarlierOnes) {
  struct Case {
    std::initializer_list<int> done;
    int32_t from;
    bool first;
    int32_t expect;
    bool found;
  } cases[] = {
      {{}, 3, true, 3, true},
      {{3}, 3, true, 3, true},          // the menu's choice stands even when completed
      {{}, 1, false, 1, true},
      {{1, 2}, 1, false, 3, true},
      {{3, 4}, 3, false, 0, true},      // nothing later: the first earlier one
      {{0, 3, 4}, 3, false, 1, true},
      {{0, 1, 2, 3, 4}, 2, false, 2, false},
  };
  for (const Case& c : cases) {
    bool found = false;
    const PlayerRecord r = WithCompleted(c.done);
    EXPECT_EQ(ChooseRunPosition(r, c.from, c.first, &found), c.expect) << "from " << c.from;
    EXPECT_EQ(found, c.found);
  }
  // 255 means no last position and gives 0; an out-of-range 254 is clamped to the last position,
  // 4.
  EXPECT_EQ(RunStartPosition(255), 0) << "resume with no last position starts at the first";
  EXPECT_EQ(RunStartPosition(254), 4) << "a damaged last position is kept within the game";
  EXPECT_EQ(RunStartPosition(4), 4);
  EXPECT_EQ(RunStartPosition(2), 2);
}

// EnterPosition sets lastPosition and raises the state to reached, but leaves a completed state as
// it is.
TEST(ChallengeSequenceTest, EnteringAPositionMarksItReachedButNeverUndoesCompletion) {
  PlayerRecord r = FreshPlayerRecord();
  EnterPosition(r, 3);
  EXPECT_EQ(r.lastPosition, 3);
  EXPECT_EQ(r.positionState[3], kPositionReached);
  r.positionState[2] = kPositionCompleted;
  EnterPosition(r, 2);
  EXPECT_EQ(r.positionState[2], kPositionCompleted);
}

// 98 becomes 99 and then stays there: CountLostTry saturates at the two-digit cap that the row
// text prints.
TEST(ChallengeFlowTest, TriesStopAt99) {
  CurrentPlayer = FreshPlayerRecord();
  CurrentPlayerSlot = 0;
  CurrentPlayer.positionTries[1] = 98;
  CountLostTry(1);
  EXPECT_EQ(CurrentPlayer.positionTries[1], 99);
  CountLostTry(1);
  EXPECT_EQ(CurrentPlayer.positionTries[1], 99);
}

// The expected pattern for 0 to 6 is true exactly when the count is a multiple of 3; the capped
// count 99 must also give true.
TEST(ChallengeFlowTest, TheInterludePlaysOnTheFirstLossAndEveryThirdAfter) {
  const bool expect[] = {true, false, false, true, false, false, true};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(InterludeDue(n), expect[n]) << n;
  EXPECT_TRUE(InterludeDue(99)) << "at the cap every loss plays it";
}

// Below the threshold the bypass is locked, at exactly the threshold it prompts, and above it is
// open, so the prompt comes on one count only.
TEST(ChallengeFlowTest, TheBypassPromptComesOnceAtTheThreshold) {
  EXPECT_EQ(BypassAt(4, 5), BypassState::kLocked);
  EXPECT_EQ(BypassAt(5, 5), BypassState::kPrompt);
  EXPECT_EQ(BypassAt(6, 5), BypassState::kOpen);
  EXPECT_EQ(BypassAt(99, 15), BypassState::kOpen);
}

// A flag at 0 is the one taken. ChallengeRunning at 0 means won and beats a pending pass, which in
// turn beats give up; all three at 1 mean no ending.
TEST(ChallengeFlowTest, WonBeatsPassedBeatsGiveUp) {
  struct Case {
    int32_t running, pass, giveUp;
    FrameEnding expect;
  } cases[] = {
      {1, 1, 1, FrameEnding::kNone},    {0, 0, 0, FrameEnding::kWon},
      {1, 0, 0, FrameEnding::kPassed},  {1, 1, 0, FrameEnding::kGiveUp},
      {0, 1, 1, FrameEnding::kWon},
  };
  for (const Case& c : cases) {
    ChallengeRunning = c.running;
    PassRequest = c.pass;
    GiveUpRequest = c.giveUp;
    EXPECT_EQ(TakenEnding(), c.expect);
  }
  // All flags go back to 1 so that no ending stays pending for later tests.
  ChallengeRunning = PassRequest = GiveUpRequest = 1;
}

}  // namespace
