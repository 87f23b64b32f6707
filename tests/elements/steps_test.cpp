// The steps: where the heroine and the creatures start to climb or go down,
// the puddle squashed at the drop, and the puff of dust of the big climbs.
#include <gtest/gtest.h>

#include "elements/fixtures/steps.h"
#include "engine/multi_actor.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// These are height words for the step's first parameter. The build cases show that another value,
// such as 7, takes the tall step's picture and places.
constexpr int32_t kLow = 0, kMiddle = 1, kTall = 2;
// These are side words for the second parameter. 1 puts the upper floor on the left, whose puddle
// is judged by its right edge. In the build and heroine cases, side words 5 and 3 give the same
// results as 0.
constexpr int32_t kLeftUp = 1, kRightUp = 0;
// In a case's after field this means the action must leave state, x and y as they were, and newX
// and newY are then ignored.
constexpr int32_t kNoChange = -1;

// Tests either build the screen through LoadStep or place actors themselves. The step's dust is
// always the actor in the slot after the step.
class StepsTest : public PlayTest {
 protected:
  // One step at (100, 150) and, out of its way, the heroine and a creature.
  void LoadStep(int32_t height, int32_t side, int32_t layer = 3) {
    TestScreen screen;
    // The heroine and the creature start far from the step so they do not touch it. The
    // parameterised tests then place one of them and call the action directly.
    heroine = screen.Heroine(250, 20, 3);
    gunk = screen.Gunk(20, 20, 0);
    step = screen.Add(kSteps, 100, 150, layer, {height, side});
    Load(screen);
  }
  SingleActor* Dust() { return Actor(step + 1); }
  int32_t RankOf(int32_t slot) const {
    // This scans the scene's display rank entries linearly, skipping null ones, for the entry
    // whose actor is the slot. It gives -1 when the slot has no entry, as for the dust of a step
    // on layer 9.
    for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
      const DisplayRank* r = scene->rankEntries[i];
      if (r != nullptr && r->actor == slot) return r->rank;
    }
    return -1;
  }

  // These slots are returned by TestScreen when the screen is built, by LoadStep or by a test's
  // own screen.
  int32_t heroine = 0, gunk = 0, step = 0;
};

// The step sits at (100, 150). For each height and side word the case gives its state-0 picture
// and where its dust is placed.
struct BuildCase {
  int32_t height, side;
  int32_t animation;
  int32_t dustX, dustY;
};

class StepsBuildTest : public StepsTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(StepsBuildTest, AnInvisibleStepAndItsDustBesideIt) {
  const BuildCase c = GetParam();
  LoadStep(c.height, c.side);
  const SingleActor* s = Actor(step);
  // The step is hidden but has collision class 8 with collision on, so it works only through the
  // collision pass.
  EXPECT_EQ(s->hidden, 1);
  EXPECT_EQ(s->GetState(), 0);
  EXPECT_EQ(s->StateRecord(0)->animation[0]->id, c.animation);
  EXPECT_EQ(s->StateRecord(0)->collisionClass[0], 8);
  EXPECT_EQ(s->StateRecord(0)->collisionOff[0], 0);
  EXPECT_EQ(s->VarA, c.height);
  EXPECT_EQ(s->VarB, c.side);
  // The step's rank is the layer given to LoadStep (3), and its dust is ranked one above, at 4.
  EXPECT_EQ(RankOf(step), 3);
  EXPECT_EQ(Dust()->GetX(), c.dustX);
  EXPECT_EQ(Dust()->GetY(), c.dustY);
  // The dust starts shown but frozen. The action tests read a raised dust as frozen turning to 0.
  EXPECT_EQ(Dust()->frozen, 1);
  EXPECT_EQ(Dust()->hidden, 0);
  EXPECT_EQ(Dust()->StateRecord(0)->animation[0]->id, 225);
  EXPECT_EQ(Dust()->StateRecord(0)->collisionOff[0], 1);
  EXPECT_EQ(RankOf(step + 1), 4);
  // The scene keeps a message list for the dust slot as well.
  EXPECT_NE(scene->GetMessages(step + 1), nullptr);
}

// Dust x is 103 for low and tall left-up steps and 97 for right-up ones, 102 and 100 for the
// middle one. Dust y is 178, or 154 for middle. Height 7 with side 5 gives the tall right-up
// numbers.
INSTANTIATE_TEST_SUITE_P(Heights, StepsBuildTest,
                         ::testing::Values(BuildCase{kLow, kLeftUp, 318, 103, 178}, BuildCase{kLow, kRightUp, 318, 97, 178},
                                           BuildCase{kMiddle, kLeftUp, 314, 102, 154},
                                           BuildCase{kMiddle, kRightUp, 314, 100, 154},
                                           BuildCase{kTall, kLeftUp, 315, 103, 178},
                                           BuildCase{7, 5, 315, 97, 178}));

TEST_F(StepsTest, AStepAtTheTopLayerLeavesItsDustOutOfTheOrder) {
  // On layer 9 the step keeps rank 9 but its dust gets no rank entry, so RankOf gives -1.
  LoadStep(kTall, kLeftUp, 9);
  EXPECT_EQ(RankOf(step), 9);
  EXPECT_EQ(RankOf(step + 1), -1);
}

// The heroine's action at a step at (100, 150): her state, x and y before,
// whether a wall holds her in this pass, and what follows.
struct HeroineCase {
  int32_t height, side;
  int8_t state;
  // Its value is copied into VarA before the call; 1 stands for a wall holding her in this pass.
  int32_t wall;  // her VarA
  int32_t x, y;
  int8_t after;  // kNoChange: nothing happens
  int32_t newX, newY;
  // This is true when the call must unfreeze the dust.
  bool dust;
};

class StepsHeroineTest : public StepsTest, public ::testing::WithParamInterface<HeroineCase> {};

TEST_P(StepsHeroineTest, SheStartsAtTheStepsOwnPlace) {
  const HeroineCase c = GetParam();
  LoadStep(c.height, c.side);
  SingleActor* her = Actor(heroine);
  her->SetState(c.state);
  her->SetX(c.x);
  her->SetY(c.y);
  her->VarA = c.wall;
  // The action reads its two actors from these globals, the pair a collision pass would set, so
  // both must be set before the call.
  CurrentPairSelf = step;
  CurrentPairOther = heroine;
  EXPECT_EQ(HeroineOnSteps(), -1);
  if (c.after == kNoChange) {
    EXPECT_EQ(her->GetState(), c.state);
    EXPECT_EQ(her->GetX(), c.x);
    EXPECT_EQ(her->GetY(), c.y);
  } else {
    EXPECT_EQ(her->GetState(), c.after);
    EXPECT_EQ(her->GetX(), c.newX);
    EXPECT_EQ(her->GetY(), c.newY);
  }
  EXPECT_EQ(Dust()->frozen, c.dust ? 0 : 1);
}

// Each accepted case is followed by its neighbour one pixel off, which is refused. For the low
// left-up step, state 1 at exactly (103, 130) becomes 35 at x 97, while x 104 or y 129 do nothing.
// State 3 there climbs only with VarA 1. Only the tall step's states 39 and 40 raise dust for her.
INSTANTIATE_TEST_SUITE_P(
    Bounds, StepsHeroineTest,
    ::testing::Values(
        // Low step: the upper floor is above y 130.
        HeroineCase{kLow, kLeftUp, 1, 0, 103, 130, 35, 97, 130, false},
        HeroineCase{kLow, kLeftUp, 1, 0, 104, 130, kNoChange, 0, 0, false},
        HeroineCase{kLow, kLeftUp, 3, 1, 103, 130, 35, 97, 130, false},
        HeroineCase{kLow, kLeftUp, 3, 0, 103, 130, kNoChange, 0, 0, false},
        HeroineCase{kLow, kLeftUp, 1, 0, 103, 129, kNoChange, 0, 0, false},
        HeroineCase{kLow, kLeftUp, 2, 0, 93, 129, 41, 93, 128, false},
        HeroineCase{kLow, kLeftUp, 2, 0, 92, 129, kNoChange, 0, 0, false},
        HeroineCase{kLow, kRightUp, 1, 0, 100, 129, 42, 101, 128, false},
        HeroineCase{kLow, kRightUp, 1, 0, 99, 129, kNoChange, 0, 0, false},
        HeroineCase{kLow, kRightUp, 2, 0, 92, 130, 36, 95, 130, false},
        HeroineCase{kLow, kRightUp, 2, 0, 91, 130, kNoChange, 0, 0, false},
        HeroineCase{kLow, kRightUp, 4, 1, 92, 130, 36, 95, 130, false},
        // Middle step: the upper floor is above y 135.
        HeroineCase{kMiddle, kLeftUp, 2, 0, 92, 134, 43, 92, 133, false},
        HeroineCase{kMiddle, kLeftUp, 2, 0, 91, 134, kNoChange, 0, 0, false},
        HeroineCase{kMiddle, kRightUp, 1, 0, 102, 134, 44, 102, 133, false},
        HeroineCase{kMiddle, kRightUp, 1, 0, 103, 134, kNoChange, 0, 0, false},
        HeroineCase{kMiddle, kLeftUp, 1, 0, 104, 135, 37, 104, 135, false},
        HeroineCase{kMiddle, kLeftUp, 1, 0, 105, 135, kNoChange, 0, 0, false},
        HeroineCase{kMiddle, kRightUp, 2, 0, 88, 135, 38, 88, 135, false},
        HeroineCase{kMiddle, kRightUp, 2, 0, 87, 135, kNoChange, 0, 0, false},
        HeroineCase{kMiddle, kLeftUp, 3, 1, 104, 135, kNoChange, 0, 0, false},
        // Tall step: the upper floor is above y 150; climbing it raises dust.
        HeroineCase{kTall, kLeftUp, 2, 0, 90, 149, 45, 90, 149, false},
        HeroineCase{kTall, kLeftUp, 2, 0, 89, 149, kNoChange, 0, 0, false},
        HeroineCase{kTall, kRightUp, 1, 0, 102, 149, 46, 100, 149, false},
        HeroineCase{kTall, kRightUp, 1, 0, 103, 149, kNoChange, 0, 0, false},
        HeroineCase{kTall, kLeftUp, 1, 0, 104, 150, 39, 104, 150, true},
        HeroineCase{kTall, kLeftUp, 1, 0, 105, 150, kNoChange, 0, 0, false},
        HeroineCase{kTall, kRightUp, 2, 0, 90, 150, 40, 90, 150, true},
        HeroineCase{kTall, kRightUp, 2, 0, 89, 150, kNoChange, 0, 0, false},
        HeroineCase{7, 3, 2, 0, 90, 150, 40, 90, 150, true}));

// A creature's action at a step at (100, 150).
struct CreatureCase {
  int32_t height, side;
  int8_t state;
  int32_t x, y;
  int8_t after;
  int32_t newX, newY;
  bool dust;
};

class StepsCreatureTest : public StepsTest, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(StepsCreatureTest, CreaturesClimbAtExactPlacesAndGoDownAtOnce) {
  const CreatureCase c = GetParam();
  LoadStep(c.height, c.side);
  SingleActor* creature = Actor(gunk);
  creature->SetState(c.state);
  creature->SetX(c.x);
  creature->SetY(c.y);
  CurrentPairSelf = step;
  CurrentPairOther = gunk;
  EXPECT_EQ(GunkOnSteps(), -1);
  if (c.after == kNoChange) {
    EXPECT_EQ(creature->GetState(), c.state);
    EXPECT_EQ(creature->GetX(), c.x);
    EXPECT_EQ(creature->GetY(), c.y);
  } else {
    EXPECT_EQ(creature->GetState(), c.after);
    EXPECT_EQ(creature->GetX(), c.newX);
    EXPECT_EQ(creature->GetY(), c.newY);
  }
  EXPECT_EQ(Dust()->frozen, c.dust ? 0 : 1);
}

// From the lower floor the climb needs one exact x: for the low left-up step it is 100, and 99 and
// 101 are refused. From the upper floor at y 149 the change comes at any x, but only in state 2
// for left-up and state 1 for right-up. Middle and tall climbs raise dust.
INSTANTIATE_TEST_SUITE_P(
    Places, StepsCreatureTest,
    ::testing::Values(
        // From the lower floor, only at the exact x.
        CreatureCase{kLow, kLeftUp, 1, 100, 160, 35, 93, 154, false},
        CreatureCase{kLow, kLeftUp, 1, 101, 160, kNoChange, 0, 0, false},
        CreatureCase{kLow, kLeftUp, 1, 99, 160, kNoChange, 0, 0, false},
        CreatureCase{kLow, kRightUp, 2, 103, 150, 36, 103, 144, false},
        CreatureCase{kLow, kRightUp, 2, 102, 150, kNoChange, 0, 0, false},
        CreatureCase{kMiddle, kLeftUp, 1, 103, 160, 37, 103, 160, true},
        CreatureCase{kMiddle, kLeftUp, 1, 104, 160, kNoChange, 0, 0, false},
        CreatureCase{kMiddle, kRightUp, 2, 100, 160, 38, 100, 160, true},
        CreatureCase{kMiddle, kRightUp, 2, 101, 160, kNoChange, 0, 0, false},
        CreatureCase{kTall, kLeftUp, 1, 106, 160, 39, 106, 160, true},
        CreatureCase{kTall, kLeftUp, 1, 105, 160, kNoChange, 0, 0, false},
        CreatureCase{kTall, kRightUp, 2, 97, 160, 40, 97, 160, true},
        CreatureCase{kTall, kRightUp, 2, 98, 160, kNoChange, 0, 0, false},
        CreatureCase{kTall, kRightUp, 1, 97, 160, kNoChange, 0, 0, false},
        // From the upper floor at the first touch, wherever it is.
        CreatureCase{kLow, kLeftUp, 2, 60, 149, 41, 60, 149, false},
        CreatureCase{kLow, kRightUp, 1, 140, 149, 42, 140, 149, false},
        CreatureCase{kMiddle, kLeftUp, 2, 60, 149, 43, 60, 149, false},
        CreatureCase{kMiddle, kRightUp, 1, 140, 149, 44, 140, 149, false},
        CreatureCase{kTall, kLeftUp, 2, 60, 149, 45, 60, 149, false},
        CreatureCase{kTall, kRightUp, 1, 140, 149, 46, 140, 149, false},
        CreatureCase{kTall, kRightUp, 2, 140, 149, kNoChange, 0, 0, false},
        CreatureCase{kLow, kLeftUp, 0, 60, 149, kNoChange, 0, 0, false}));

// A puddle on the upper floor whose edge lies over the drop is squashed
// down it: the right edge for an upper floor on the left, else its x.
struct PuddleCase {
  int32_t side;
  // With side 1, x is set to edge minus the puddle's width, and otherwise x is the edge itself.
  int32_t edge;  // its right edge (side 1) or its x
  int8_t after;
};

class StepsPuddleTest : public StepsTest, public ::testing::WithParamInterface<PuddleCase> {};

TEST_P(StepsPuddleTest, APuddleAtTheDropIsSquashedDownIt) {
  const PuddleCase c = GetParam();
  LoadStep(kLow, c.side);
  SingleActor* puddle = Actor(gunk);
  puddle->SetState(17);
  const int32_t width = puddle->part1Width;
  // The width is read from the actor rather than fixed. A width that is not positive stops the
  // case, since the edge could not be placed.
  ASSERT_GT(width, 0);
  puddle->SetX(c.side == kLeftUp ? c.edge - width : c.edge);
  puddle->SetY(140);
  CurrentPairSelf = step;
  CurrentPairOther = gunk;
  GunkOnSteps();
  EXPECT_EQ(puddle->GetState(), c.after == kNoChange ? 17 : c.after);
  // A squashed puddle always ends at y 163, in state 24 for side 1 or 25 for side 0, and an
  // untouched one stays at 140.
  EXPECT_EQ(puddle->GetY(), c.after == kNoChange ? 140 : 163);
}

// Both sides accept edges 100 and 109 and refuse 99 and 110, so the drop spans x 100 through 109.
INSTANTIATE_TEST_SUITE_P(Edges, StepsPuddleTest,
                         ::testing::Values(PuddleCase{kLeftUp, 109, 24}, PuddleCase{kLeftUp, 110, kNoChange},
                                           PuddleCase{kLeftUp, 100, 24}, PuddleCase{kLeftUp, 99, kNoChange},
                                           PuddleCase{kRightUp, 109, 25}, PuddleCase{kRightUp, 110, kNoChange},
                                           PuddleCase{kRightUp, 100, 25}, PuddleCase{kRightUp, 99, kNoChange}));

// Standing facing the step at its foot, she climbs only when a wall holds
// her there in the same pass.
class StepsWallTest : public StepsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StepsWallTest, StandingAtTheFootSheClimbsOnlyWhenAWallHoldsHer) {
  const bool wall = GetParam();
  TestScreen screen;
  heroine = screen.Heroine(99, 130, 3);
  step = screen.Add(kSteps, 100, 150, 3, {kLow, kLeftUp});
  // The wall is what holds her during the frame's collision pass. Without it one frame leaves her
  // at 99 in state 3.
  if (wall) screen.Wall(96, 118);
  Load(screen);
  Frame();
  EXPECT_EQ(Actor(heroine)->GetState(), wall ? 35 : 3);
  // The climb puts her at x 97 whether she stood at 99 here or 103 in the heroine cases, so the
  // step sets her place.
  EXPECT_EQ(Actor(heroine)->GetX(), wall ? 97 : 99);
}

INSTANTIATE_TEST_SUITE_P(WallOrNot, StepsWallTest, ::testing::Bool());

TEST_F(StepsTest, ACreatureClimbingAMiddleStepRaisesDustOnce) {
  TestScreen screen;
  heroine = screen.Heroine(250, 20, 3);
  // The step's top at the upper floor's row, 12 pixels over the creature's floor.
  step = screen.Add(kSteps, 100, 138, 3, {kMiddle, kLeftUp});
  gunk = screen.Gunk(110, 143, 1);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  // Moving one pixel a frame from x 110, it reaches the middle left-up climbing place, 103, after
  // 7 frames.
  EXPECT_EQ(FramesUntil([&] { return creature->GetState() == 37; }, 20), 7);
  EXPECT_EQ(creature->GetX(), 103);
  EXPECT_EQ(Dust()->frozen, 0);
  EXPECT_EQ(Dust()->GetAnimation()->currentFrame, 0);
  // Seven frames of one update, then it stands still at frame 0 again.
  Frames(6);
  EXPECT_EQ(Dust()->frozen, 0);
  EXPECT_EQ(Dust()->GetAnimation()->currentFrame, 6);
  Frame();
  EXPECT_EQ(Dust()->frozen, 1);
  EXPECT_EQ(Dust()->GetAnimation()->currentFrame, 0);
  // Five more frames keep it at frame 0, so one climb raises the dust only once.
  Frames(5);
  EXPECT_EQ(Dust()->GetAnimation()->currentFrame, 0);
}

TEST_F(StepsTest, EveryAttemptStillsTheDust) {
  LoadStep(kTall, kLeftUp);
  Dust()->SetFrozen(0);
  Frames(3);
  // The dust must have moved off frame 0, or the reset below would show nothing.
  ASSERT_NE(Dust()->GetAnimation()->currentFrame, 0);
  // Moving the step shows that NewAttempt resets only the dust: its state, frame and frozen flag,
  // and not the step's x.
  Actor(step)->SetX(77);
  NewAttempt();
  EXPECT_EQ(Dust()->frozen, 1);
  EXPECT_EQ(Dust()->GetState(), 0);
  EXPECT_EQ(Dust()->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(Actor(step)->GetX(), 77);  // the step itself is left as it is
}

}  // namespace
}  // namespace play_test
