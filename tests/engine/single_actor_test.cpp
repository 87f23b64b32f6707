// Actors and their numbered states.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/single_actor.h"
#include "scene_test_support.h"

namespace {

using scene_test::MakeAnimation;

TEST(SingleActorTest, FirstPartDecidesTheStartingState) {
  SingleActor actor;
  // State 3 comes from this first part: its first frame and first duration 7 become current, and
  // the recorded height is the 6 of the picture plus the 1 passed after the class.
  actor.AddStatePart(MakeAnimation(4, 6, {7, 2}), 3, 0, 0, ClassGunk, 1, 0);
  EXPECT_EQ(actor.GetState(), 3);
  EXPECT_EQ(actor.GetAnimation()->currentFrame, 0);
  EXPECT_EQ(actor.GetTicksLeft(), 7);
  EXPECT_EQ(actor.part1Width, 4);
  EXPECT_EQ(actor.part1CollisionClass, ClassGunk);
  EXPECT_EQ(actor.CurrentState()->height[0], 7);  // height + adjustment
  // A later part for another state must not move the actor off state 3.
  actor.AddStatePart(MakeAnimation(4, 4, {1}), 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(actor.GetState(), 3);
}

TEST(SingleActorTest, SetStateRestartsEveryPartWithItsOwnFirstDuration) {
  SingleActor actor;
  actor.AddStatePart(MakeAnimation(4, 4, {2, 9}), 5, 0, 0, 0, 0, 1);
  actor.AddStatePart(MakeAnimation(4, 4, {5, 9}), 5, 0, 0, 0, 0, 1);
  actor.AddStatePart(MakeAnimation(4, 4, {7, 9}), 5, 0, 0, 0, 0, 1);
  ChildrenData* record = actor.CurrentState();
  // Every part is pushed to frame 1 with 99 ticks first, so the checks below show each one was
  // reset to frame 0 and to its own first duration: 2, 5 and 7.
  for (int k = 0; k < 3; ++k) {
    record->animation[k]->currentFrame = 1;
    record->animation[k]->ticksLeft = 99;
  }
  actor.SetState(5);  // the current state: restarts as well
  EXPECT_EQ(record->animation[0]->ticksLeft, 2);
  EXPECT_EQ(record->animation[1]->ticksLeft, 5);
  EXPECT_EQ(record->animation[2]->ticksLeft, 7);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(record->animation[k]->currentFrame, 0);
}

TEST(SingleActorTest, SetStateKeepsPositionFlagsAndWords) {
  SingleActor actor;
  actor.AddStatePart(MakeAnimation(4, 4, {1}), 0, 0, 0, 0, 0, 1);
  actor.AddStatePart(MakeAnimation(8, 4, {1}), 2, 0, 0, ClassShot, 0, 0);
  actor.SetX(11);
  actor.SetY(12);
  actor.SetHidden(1);
  actor.SetFrozen(1);
  actor.SetVarC(13);
  // Only the per-state values change: width 8 and collision-off 0 come from state 2's part and
  // collisionOffAddress moves to that state's first word, while x, y, hidden, frozen and VarC stay
  // as set.
  actor.SetState(2);
  EXPECT_EQ(actor.GetX(), 11);
  EXPECT_EQ(actor.GetY(), 12);
  EXPECT_EQ(actor.hidden, 1);
  EXPECT_EQ(actor.frozen, 1);
  EXPECT_EQ(actor.VarC, 13);
  EXPECT_EQ(actor.part1Width, 8);
  EXPECT_EQ(actor.part1CollisionOff, 0);
  EXPECT_EQ(actor.collisionOffAddress, &actor.CurrentState()->collisionOff[0]);
}

TEST(SingleActorTest, EnteringAStateWithoutPartsChangesNothing) {
  // 7 and 66 were never given parts, while -1, 67 and 100 lie outside the 67 rows seen in the
  // input test; each must make SetState return false and leave state, animation and frame alone.
  for (int8_t missing : {int8_t{7}, int8_t{66}, int8_t{-1}, int8_t{67}, int8_t{100}}) {
    SingleActor actor;
    actor.AddStatePart(MakeAnimation(4, 4, {3, 3}), 1, 0, 0, 0, 0, 1);
    actor.GetAnimation()->currentFrame = 1;
    Animation* before = actor.GetAnimation();
    EXPECT_FALSE(actor.SetState(missing));
    EXPECT_EQ(actor.GetState(), 1);
    EXPECT_EQ(actor.GetAnimation(), before);
    EXPECT_EQ(before->currentFrame, 1);
  }
}

TEST(SingleActorTest, FourthPartOfAStateIsIgnored) {
  SingleActor actor;
  for (int i = 0; i < 3; ++i) actor.AddStatePart(MakeAnimation(2, 2, {1}), 0, 0, 0, 0, 0, 1);
  Animation* fourth = MakeAnimation(2, 2, {1});
  actor.AddStatePart(fourth, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(actor.CurrentState()->partCount, 3);
  for (int k = 0; k < 3; ++k) EXPECT_NE(actor.CurrentState()->animation[k], fourth);
  // The fourth animation was never attached, so the test frees it itself.
  delete fourth;
}

TEST(SingleActorTest, InputResponsesKeepTheCount) {
  SingleActor actor;
  EXPECT_EQ(actor.rowsMade, 0);
  // The first call builds all 67 rows of 13 flags, all at 1; acceptedInputs[2] then counts 1 for
  // the cleared flag, repeating the call does not count it twice, and a last argument of 1 sets
  // the flag back and returns the count to 0.
  actor.SetInputResponse(2, 5, 0);
  ASSERT_EQ(actor.rowsMade, 1);
  EXPECT_EQ(actor.inputRows.count, 67);
  EXPECT_EQ(actor.acceptedInputs[2], 1);
  actor.SetInputResponse(2, 5, 0);
  EXPECT_EQ(actor.acceptedInputs[2], 1);
  actor.SetInputResponse(2, 5, 1);
  EXPECT_EQ(actor.acceptedInputs[2], 0);
  for (int32_t s = 0; s < 67; ++s) {
    for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(actor.InputRow(s)->flags[i], 1);
  }
  // Out of range: nothing happens.
  actor.SetInputResponse(67, 0, 0);
  actor.SetInputResponse(0, 13, 0);
  actor.SetInputResponse(-1, 0, 0);
  for (int32_t s = 0; s < 67; ++s) EXPECT_EQ(actor.acceptedInputs[s], 0);
}

// A seed after which Rand() % 1000 gives r.
uint32_t SeedGiving(int32_t r) {
  // Tries seeds from 0 upward and never returns if no seed yields r.
  for (uint32_t seed = 0;; ++seed) {
    Srand(seed);
    if (Rand() % 1000 == r) return seed;
  }
}

TEST(SingleActorTest, IdleChoiceByStateAndRandomValue) {
  struct Case {
    int8_t from;
    int32_t r;  // -1: no draw
    int8_t to;
  };
  // From state 0 the draw picks 14 for 0..399, 15 for 400..699, 13 for 700..949 and 12 for
  // 950..999; states 4 and 3 go to 9 and 10 without a draw, and 1 and 2 stay.
  const Case cases[] = {
      {0, 399, 14}, {0, 400, 15}, {0, 699, 15}, {0, 700, 13}, {0, 949, 13},
      {0, 950, 12}, {0, 0, 14},   {0, 999, 12}, {4, -1, 9},   {3, -1, 10},
      {1, -1, 1},   {2, -1, 2},
  };
  for (const Case& c : cases) {
    SingleActor actor;
    // The StateRecord check keeps a state from getting a second part when from repeats one of the
    // targets.
    for (int8_t s : {c.from, int8_t{9}, int8_t{10}, int8_t{12}, int8_t{13}, int8_t{14}, int8_t{15}}) {
      if (actor.StateRecord(s) == nullptr) actor.AddStatePart(MakeAnimation(2, 2, {1}), s, 0, 0, 0, 0, 1);
    }
    actor.SetState(c.from);
    if (c.r >= 0) Srand(SeedGiving(c.r));
    actor.PlayIdle();
    EXPECT_EQ(actor.GetState(), c.to) << int(c.from) << " r=" << c.r;
  }
}

}  // namespace
