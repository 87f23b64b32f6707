// The creature: walking and turning at walls at its exact pixels, puddles
// squashed aside, dying, lying puddled and re-forming, its look, and the
// rules by which it catches the heroine.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "elements/characters/gunk.h"
#include "elements/fixtures/wall.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

using GunkTest = PlayTest;

// Worked numbers: from x 100 in state 2 it moves one pixel per update, so 13 updates reach 113.
// The next would reach 114, where its right edge meets the wall at 120, so it is held at 113 (120
// - 7) in state 7. It ends the turn in state 1 at 107, six pixels back, and walking left it stops
// in state 5 at 64, four pixels right of the wall at 60.
TEST_F(GunkTest, WalksAPixelAnUpdateAndTurnsAtAWallsEdges) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(100, 100, 2);
  screen.Wall(120, 90);
  screen.Wall(60, 90);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  Frames(13);
  EXPECT_EQ(creature->GetState(), 2);
  EXPECT_EQ(creature->GetX(), 113);
  Frame();  // at 114 its right edge meets the wall
  EXPECT_EQ(creature->GetState(), 7);
  EXPECT_EQ(creature->GetX(), 120 - 7);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() == 1; }, 30), 30);
  EXPECT_EQ(creature->GetX(), 113 - 6);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() == 5; }, 100), 100);
  EXPECT_EQ(creature->GetX(), 64);
}

// In state 9 the wall at 120 neither stops nor turns it: after one update it still has state 9 and
// x 118, past the 113 where a state 2 walker is held.
TEST_F(GunkTest, CreaturesInOtherStatesPassAWall) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(118, 100, 9);
  screen.Wall(120, 90);
  Load(screen);
  Frame();
  EXPECT_EQ(Actor(gunk)->GetState(), 9);
  EXPECT_EQ(Actor(gunk)->GetX(), 118);
}

// One side of the squash: the wall's x, the state the puddle must be in after one update, and its
// x once it lies in state 17 again.
struct SquashCase {
  int32_t wallX;
  int8_t state;
  int32_t xAfter;
};

class GunkSquashTest : public PlayTest, public ::testing::WithParamInterface<SquashCase> {};

// Worked numbers: a puddle at x 100 with the wall at 108 goes to state 24 and lies again at 93,
// seven pixels left. With the wall at 103 it goes to state 25 and lies again at 107, seven pixels
// right. It is at y 123 during the squash and comes back to y 100 with a full GunkPuddleTicks
// count.
TEST_P(GunkSquashTest, APuddleAtAWallIsSquashedAsideAndLiesAgain) {
  const SquashCase c = GetParam();
  TestScreen screen;
  const int32_t gunk = screen.Gunk(100, 100, 17);
  screen.Wall(c.wallX, 90);
  Load(screen);
  SingleActor* puddle = Actor(gunk);
  Frame();
  EXPECT_EQ(puddle->GetState(), c.state);
  EXPECT_EQ(puddle->GetY(), 123);
  EXPECT_LT(FramesUntil([&] { return puddle->GetState() == 17; }, 30), 30);
  EXPECT_EQ(puddle->GetX(), c.xAfter);
  EXPECT_EQ(puddle->GetY(), 100);
  EXPECT_EQ(puddle->GetTicksLeft(), GunkPuddleTicks);
}

// Walls the pushed puddle clears (a puddle still on the wall is squashed again).
INSTANTIATE_TEST_SUITE_P(Sides, GunkSquashTest,
                         ::testing::Values(SquashCase{108, 24, 93}, SquashCase{103, 25, 107}));

// The wall starts at x 200, clear of the puddle, and is moved beside it before each direct call. A
// wall six pixels right of x 100 (106) gives state 24 and five pixels (105) gives state 25.
TEST_F(GunkTest, APuddleMoreThanFivePixelsLeftOfTheWallIsPushedLeft) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(100, 100, 17);
  const int32_t wall = screen.Wall(200, 0);
  Load(screen);
  for (auto [wallX, state] : {std::pair{106, 24}, std::pair{105, 25}}) {
    Actor(gunk)->SetState(17);
    Actor(gunk)->SetY(100);
    Actor(wall)->SetX(wallX);
    // The action is called directly, so the pair globals must first name the wall as self and the
    // creature as other.
    CurrentPairSelf = wall;
    CurrentPairOther = gunk;
    EXPECT_EQ(TurnWalkerAtWall(), -1);
    EXPECT_EQ(Actor(gunk)->GetState(), state);
    EXPECT_EQ(Actor(gunk)->GetY(), 123);
  }
}

// VarB holds the state it re-forms into. The kKiller counter's VarB is 1 while it lies puddled and
// 0 again after. Worked numbers: from state 16 at (150, 100) it lies at y 88 and re-forms in state
// 6 at (154, 105).
TEST_F(GunkTest, ADeadCreatureLiesExactlyItsPuddleTimeThenReForms) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(150, 100, 16);
  const int32_t counter = screen.Add(kKiller, 0, 0, 1, {5});
  Load(screen);
  SingleActor* creature = Actor(gunk);
  creature->VarB = 6;
  EXPECT_LT(FramesUntil([&] { return creature->GetState() == 17; }, 30), 30);
  EXPECT_EQ(Actor(counter)->VarB, 1);
  EXPECT_EQ(creature->GetY(), 88);
  int32_t lying = 0;
  // Counts updates while the puddle stays on animation frame 0; the 1000 cap makes a puddle that
  // never moves on fail the equality instead of looping forever.
  while (creature->GetAnimation()->currentFrame == 0 && lying < 1000) {
    Frame();
    ++lying;
  }
  EXPECT_EQ(lying, GunkPuddleTicks);
  EXPECT_EQ(services.sounds.back(), 42);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() != 17; }, 40), 40);
  EXPECT_EQ(Actor(counter)->VarB, 0);
  EXPECT_EQ(creature->GetState(), 6);
  EXPECT_EQ(creature->GetX(), 154);
  EXPECT_EQ(creature->GetY(), 105);
  // Its queued state is used up: the next re-forming leaves it standing.
  creature->SetState(17);
  creature->SetTicksLeft(1);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() != 17; }, 40), 40);
  EXPECT_EQ(creature->GetState(), 0);
}

// 31 names a state the creature lacks, so with one tick left it stays in state 17 through all 40
// updates.
TEST_F(GunkTest, AQueuedStateTheCreatureDoesNotHaveIsNeverEntered) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(150, 100, 17);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  creature->VarB = 31;
  creature->SetTicksLeft(1);
  Frames(40);
  EXPECT_EQ(creature->GetState(), 17);
}

// Worked numbers: start word 0x0102 gives state 2 from its low byte, and 11 names a missing state,
// so that creature starts in 0. A loaded creature's VarB is 21, the value the attempt reset also
// restores.
TEST_F(GunkTest, StartStatesComeFromTheLowByteAndMustExist) {
  TestScreen screen;
  const int32_t two = screen.Gunk(150, 100, 0x0102);
  const int32_t missing = screen.Gunk(150, 140, 11);
  Load(screen);
  EXPECT_EQ(Actor(two)->GetState(), 2);
  EXPECT_EQ(Actor(missing)->GetState(), 0);
  EXPECT_EQ(Actor(two)->VarB, 21);
}

// Both start with word 53; after one update only the one given VarA 2 has left state 0, taking
// state 2, and its VarA is cleared to 0.
TEST_F(GunkTest, WaitingUnseenWithoutADelayItTakesItsVarAStateNextUpdate) {
  TestScreen screen;
  const int32_t plain = screen.Gunk(150, 100, 53);
  const int32_t queued = screen.Gunk(150, 140, 53);
  Load(screen);
  Actor(queued)->VarA = 2;
  Frame();
  EXPECT_EQ(Actor(plain)->GetState(), 0);
  EXPECT_EQ(Actor(queued)->GetState(), 2);
  EXPECT_EQ(Actor(queued)->VarA, 0);
}

// The puddle lies two pixels right of and 13 below the heroine; its 50 ticks outlast the 40
// updates run, so it never re-forms, Frames returns -1 and no attempt is lost.
TEST_F(GunkTest, APuddleUnderTheHeroineNeverCatchesHer) {
  TestScreen screen;
  screen.Heroine(100, 100, 3);
  const int32_t gunk = screen.Gunk(102, 113, 17);
  Load(screen);
  Actor(gunk)->SetTicksLeft(50);
  EXPECT_EQ(Frames(40), -1);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_EQ(Actor(gunk)->GetState(), 17);
}

// NewAttempt restores state 1, x 150, VarB 21 and frozen 0, but leaves VarA 5, VarC 9 and hidden 1
// as the test set them.
TEST_F(GunkTest, TheAttemptResetPutsItBackButKeepsItsOtherWords) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(150, 100, 1);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  Frames(10);
  creature->VarA = 5;
  creature->VarB = 7;
  creature->VarC = 9;
  creature->SetFrozen(1);
  creature->SetHidden(1);
  NewAttempt();
  EXPECT_EQ(creature->GetState(), 1);
  EXPECT_EQ(creature->GetX(), 150);
  EXPECT_EQ(creature->VarB, 21);
  EXPECT_EQ(creature->frozen, 0);
  EXPECT_EQ(creature->VarA, 5);
  EXPECT_EQ(creature->VarC, 9);
  EXPECT_EQ(creature->hidden, 1);
}

TEST_F(GunkTest, TheLookPicksThePuddleAnimation) {
  for (int32_t variant : {2, 3}) {
    GunkVariant = variant;
    TestScreen screen;
    const int32_t a = screen.Gunk(150, 100, 0);
    const int32_t b = screen.Gunk(150, 140, 0);
    Load(screen);
    const int32_t id = variant == 2 ? 38 : 260;
    EXPECT_EQ(Actor(a)->StateRecord(17)->animation[0]->id, id);
    EXPECT_EQ(Actor(b)->StateRecord(17)->animation[0]->id, id);
    // Each pass loads its own scene, so the pass deletes it and nulls the scene, the current
    // multi-actor and the screen file before the next Load.
    delete scene;
    scene = nullptr;
    CurrentMultiActor = nullptr;
    std::fclose(screenFile);
    screenFile = nullptr;
  }
}

// A state 1 creature 30 pixels right of her must, within 40 updates, end an update with MsgStop
// and record one lose attempt with value 1, leaving her state at 3.
TEST_F(GunkTest, ACreatureReachingTheHeroineCostsTheAttempt) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(100, 100, 3);
  screen.Gunk(130, 113, 1);
  Load(screen);
  int32_t result = -1;
  for (int32_t n = 0; n < 40 && result == -1; ++n) result = Frame();
  EXPECT_EQ(result, MsgStop);
  EXPECT_EQ(services.loseAttempts, std::vector<int32_t>{1});
  EXPECT_EQ(Actor(heroine)->GetState(), 3);
}

// The catch rules, with the heroine at x 100.
struct CatchCase {
  int8_t heroineState;
  // VarA nonzero marks her held at a wall and VarB is that wall's x.
  int32_t heroineVarA, heroineVarB;
  int8_t creatureState;
  int32_t creatureX;
  int32_t ticksLeft;
  int32_t result;   // -1 or MsgStop
  bool beaten;
};

class GunkCatchTest : public PlayTest, public ::testing::WithParamInterface<CatchCase> {};

// No update runs; the states, vars and x set here alone decide the result. Worked numbers: during
// a door drop (23), a state 1 creature at 95 is beaten into state 27 at 84 with VarB 8, and one in
// state 2 is left with VarB 6.
TEST_P(GunkCatchTest, TheCatchRulesAtTheirBounds) {
  const CatchCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(100, 100, 3);
  const int32_t gunk = screen.Gunk(c.creatureX, 150, 1);
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* creature = Actor(gunk);
  her->SetState(c.heroineState);
  her->VarA = c.heroineVarA;
  her->VarB = c.heroineVarB;
  creature->SetState(c.creatureState);
  creature->SetTicksLeft(c.ticksLeft);
  CurrentPairSelf = gunk;
  CurrentPairOther = heroine;
  EXPECT_EQ(GunkCatchesHeroine(), c.result);
  EXPECT_EQ(services.loseAttempts.size(), c.result == MsgStop ? 1u : 0u);
  if (c.beaten) {
    EXPECT_EQ(creature->GetState(), 27);
    EXPECT_EQ(creature->GetX(), c.creatureX - 11);
    EXPECT_EQ(creature->VarB, c.creatureState == 1 ? 8 : 6);
  } else {
    EXPECT_EQ(creature->GetState(), c.creatureState);
    EXPECT_EQ(creature->GetX(), c.creatureX);
  }
}

constexpr int32_t kStop = MsgStop;

// The range bounds are exclusive: for a door drop 95 is beaten and 94 caught. Held facing right at
// a wall at 102, a creature at 100 is safe (102 <= 100 + 2), one at 99 is caught, and a wall at
// 103 catches at 100. Facing left at a wall at 100, 99 is safe and 100 is caught.
INSTANTIATE_TEST_SUITE_P(
    Bounds, GunkCatchTest,
    ::testing::Values(
        // Harmless: a puddle, or a creature held on its frame.
        CatchCase{3, 0, 0, 17, 105, 1, -1, false}, CatchCase{3, 0, 0, 1, 105, 3, -1, false},
        CatchCase{3, 0, 0, 1, 105, 2, kStop, false},
        // Dropping through a door (23): 94 < x < 114.
        CatchCase{23, 0, 0, 1, 95, 1, -1, true}, CatchCase{23, 0, 0, 1, 94, 1, kStop, false},
        CatchCase{23, 0, 0, 2, 113, 1, -1, true}, CatchCase{23, 0, 0, 1, 114, 1, kStop, false},
        // Dropping down (45, 46): 100 < x < 114.
        CatchCase{45, 0, 0, 1, 101, 1, -1, true}, CatchCase{46, 0, 0, 1, 100, 1, kStop, false},
        CatchCase{46, 0, 0, 2, 113, 1, -1, true}, CatchCase{45, 0, 0, 1, 114, 1, kStop, false},
        // Lower steps (43, 44): 98 < x < 111.
        CatchCase{43, 0, 0, 1, 99, 1, -1, true}, CatchCase{44, 0, 0, 1, 98, 1, kStop, false},
        CatchCase{44, 0, 0, 0, 110, 1, -1, true}, CatchCase{43, 0, 0, 1, 111, 1, kStop, false},
        // Held at a wall at x 102 facing right (2, 4, 64): safe while the wall is <= x + 2.
        CatchCase{4, 1, 102, 1, 100, 1, -1, false}, CatchCase{4, 1, 102, 1, 99, 1, kStop, false},
        CatchCase{64, 1, 102, 1, 100, 1, -1, false}, CatchCase{2, 1, 103, 1, 100, 1, kStop, false},
        // Held at a wall at x 100 facing left: safe while the wall is > x.
        CatchCase{3, 1, 100, 1, 99, 1, -1, false}, CatchCase{3, 1, 100, 1, 100, 1, kStop, false},
        // Not held: caught.
        CatchCase{4, 0, 102, 1, 100, 1, kStop, false}));

// In play: a creature walking into a wall that holds the heroine on its far
// side in the same pass is turned and does not catch her; without the wall
// the same meeting costs the attempt.
struct WallGuardCase {
  int8_t heroineState;
  int32_t heroineX;
  int8_t creatureState;
  int32_t creatureX;
  int32_t wallX;  // -1: no wall
  bool caught;
};

class GunkWallGuardTest : public PlayTest, public ::testing::WithParamInterface<WallGuardCase> {};

// Worked cases: in state 3 at 101 with a wall at 100, a state 2 creature starting at 95 does not
// catch her. In state 4 at 105 with a wall at 120, a state 1 creature at 121 does not catch her.
// Without its wall each case is caught within 30 updates.
TEST_P(GunkWallGuardTest, AWallHoldingHerKeepsACreatureOnItsFarSide) {
  const WallGuardCase c = GetParam();
  TestScreen screen;
  screen.Heroine(c.heroineX, 100, c.heroineState);
  if (c.wallX >= 0) screen.Wall(c.wallX, 90);
  screen.Gunk(c.creatureX, 113, c.creatureState);
  Load(screen);
  EXPECT_EQ(Frames(30), c.caught ? MsgStop : -1);
  EXPECT_EQ(services.loseAttempts.size(), c.caught ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, GunkWallGuardTest,
    ::testing::Values(WallGuardCase{3, 101, 2, 95, 100, false}, WallGuardCase{3, 101, 2, 95, -1, true},
                      WallGuardCase{4, 105, 1, 121, 120, false}, WallGuardCase{4, 105, 1, 121, -1, true}));

// With no heroine on the screen, both the rule function given the creature's slot and the pair
// action with only self set return -1, and no attempt is lost.
TEST_F(GunkTest, WithoutAHeroineNothingIsCaught) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(100, 100, 1);
  Load(screen);
  EXPECT_EQ(ApplyGunkCatchRules(gunk), -1);
  CurrentPairSelf = gunk;
  EXPECT_EQ(GunkCatchesHeroine(), -1);
  EXPECT_TRUE(services.loseAttempts.empty());
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

class GunkDyingTest : public PlayTest, public ::testing::WithParamInterface<int8_t> {};

// From each listed start state it must reach state 17 within 100 updates, then stay on animation
// frame 0 for exactly GunkPuddleTicks updates.
TEST_P(GunkDyingTest, EveryWayOfDyingLiesExactlyThePuddleTime) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(150, 100, GetParam());
  Load(screen);
  SingleActor* creature = Actor(gunk);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() == 17; }, 100), 100);
  int32_t lying = 0;
  while (creature->GetAnimation()->currentFrame == 0 && lying < 1000) {
    Frame();
    ++lying;
  }
  EXPECT_EQ(lying, GunkPuddleTicks);
}

INSTANTIATE_TEST_SUITE_P(States, GunkDyingTest, ::testing::Values(16, 24, 25, 27, 29, 30, 51, 63, 64, 65));

// With look 4, twelve creatures 20 pixels apart from x 10: each puddle animation must be 38, 259
// or 260, at least two ids must differ, and the first creature's id must survive NewAttempt.
TEST_F(GunkTest, MixedLooksKeepTheirOwnPuddleForTheChallenge) {
  GunkVariant = 4;
  TestScreen screen;
  std::vector<int32_t> slots;
  for (int32_t k = 0; k < 12; ++k) slots.push_back(screen.Gunk(10 + k * 20, 100, 0));
  Load(screen);
  std::set<int32_t> seen;
  for (int32_t slot : slots) {
    const int32_t id = Actor(slot)->StateRecord(17)->animation[0]->id;
    EXPECT_TRUE(id == 38 || id == 259 || id == 260) << id;
    seen.insert(id);
  }
  EXPECT_GE(seen.size(), 2u);
  const int32_t first = Actor(slots[0])->StateRecord(17)->animation[0]->id;
  NewAttempt();
  EXPECT_EQ(Actor(slots[0])->StateRecord(17)->animation[0]->id, first);
}

}  // namespace
}  // namespace play_test
