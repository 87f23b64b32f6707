// The goal counter: creatures lying puddled at the same time, counted in by
// their dying and out by their re-forming, win the challenge at the target.
#include <gtest/gtest.h>

#include "elements/characters/gunk.h"
#include "elements/fixtures/goal_counter.h"
#include "engine/multi_actor.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

using GoalCounterTest = PlayTest;

// Each creature in state 16 counts in once it leaves frame 6 of its dying, so two together take
// the count from 0 to 2 on the seventh update and meet the target of 2.
TEST_F(GoalCounterTest, TwoCreaturesDyingTogetherReachATargetOfTwo) {
  TestScreen screen;
  const int32_t counter = screen.Add(kKiller, 0, 0, 1, {2});
  screen.Gunk(100, 100, 16);
  screen.Gunk(150, 100, 16);
  Load(screen);
  // The counter takes the goal counter slot at load and stays hidden and frozen, so it only keeps
  // the count.
  EXPECT_EQ(GoalCounterSlot, counter);
  EXPECT_EQ(Actor(counter)->hidden, 1);
  EXPECT_EQ(Actor(counter)->frozen, 1);
  Frames(6);
  EXPECT_EQ(Actor(counter)->VarB, 0);
  Frame();  // both leave frame 6 of their dying
  EXPECT_EQ(Actor(counter)->VarB, 2);
  EXPECT_EQ(ChallengeRunning, 0);
}

TEST_F(GoalCounterTest, ACreatureThatHasReFormedNoLongerCounts) {
  TestScreen screen;
  const int32_t counter = screen.Add(kKiller, 0, 0, 1, {1});
  screen.Gunk(100, 100, 16);
  const int32_t reforming = screen.Gunk(150, 100, 17);
  Load(screen);
  // The re-forming puddle counts out before the dying creature counts in, so the count passes
  // through -1 on its way back to 0, below the target of 1.
  Actor(reforming)->SetTicksLeft(1);
  Frames(3);  // the puddle leaves frame 2 of its re-forming
  EXPECT_EQ(Actor(counter)->VarB, -1);
  Frames(4);
  EXPECT_EQ(Actor(counter)->VarB, 0);
  EXPECT_EQ(ChallengeRunning, 1);
}

TEST_F(GoalCounterTest, TheCountCanGoBelowZeroAndTheTestIsAtLeastTheTarget) {
  TestScreen screen;
  const int32_t counter = screen.Add(kKiller, 0, 0, 1, {2});
  Load(screen);
  // A step of 0 counts one creature in, and any other value counts one out: 1 then -3 take the
  // count from 0 to -2, and four steps of 0 then reach 2.
  StepGoalCounter(1);
  StepGoalCounter(-3);
  EXPECT_EQ(Actor(counter)->VarB, -2);
  for (int k = 0; k < 3; ++k) StepGoalCounter(0);
  EXPECT_EQ(ChallengeRunning, 1);
  StepGoalCounter(0);
  EXPECT_EQ(ChallengeRunning, 0);
  ChallengeRunning = 1;
  Actor(counter)->VarB = 5;
  // The win is tested only when a creature counts in, so this step from 5 to 4 wins nothing
  // although 4 is at least 2.
  StepGoalCounter(1);  // going down never wins
  EXPECT_EQ(ChallengeRunning, 1);
  StepGoalCounter(0);
  EXPECT_EQ(ChallengeRunning, 0);
}

TEST_F(GoalCounterTest, ATargetOfZeroIsWonByTheFirstDeathOnly) {
  TestScreen screen;
  screen.Add(kKiller, 0, 0, 1, {0});
  screen.Gunk(100, 100, 1);
  Load(screen);
  Frames(50);
  EXPECT_EQ(ChallengeRunning, 1);
  StepGoalCounter(0);
  EXPECT_EQ(ChallengeRunning, 0);
}

TEST_F(GoalCounterTest, WithoutACounterDeathsChangeNothing) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(100, 100, 16);
  Load(screen);
  // No counter on the screen leaves the slot at -1.
  EXPECT_EQ(GoalCounterSlot, -1);
  Frames(30);
  EXPECT_EQ(Actor(gunk)->GetState(), 17);
  EXPECT_EQ(ChallengeRunning, 1);
}

TEST_F(GoalCounterTest, EveryAttemptCountsAfreshAndTheLaterCounterCounts) {
  TestScreen screen;
  screen.Add(kKiller, 0, 0, 1, {9});
  const int32_t later = screen.Add(kKiller, 0, 0, 1, {5});
  Load(screen);
  // Of two counters, the later one holds the slot.
  EXPECT_EQ(GoalCounterSlot, later);
  StepGoalCounter(0);
  StepGoalCounter(0);
  Actor(later)->VarA = 1;
  // A new attempt sets the count back to 0 and the target back to the record's 5.
  NewAttempt();
  EXPECT_EQ(Actor(later)->VarB, 0);
  EXPECT_EQ(Actor(later)->VarA, 5);
}

}  // namespace
}  // namespace play_test
