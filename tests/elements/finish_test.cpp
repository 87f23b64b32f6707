// The exits: walking out through the finish at either edge, teleporting out
// on the finish pad.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/heroine.h"
#include "elements/fixtures/finish.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class FinishTest : public PlayTest {
 protected:
  SingleActor* Her() { return Actor(heroine); }
  // A state with no input row counts as refusing every input; in a row, a flag of 0 means the
  // input is taken and any other value means it is ignored.
  bool Accepts(int32_t slot, int8_t state, int32_t input) {
    const OnOffMovement* row = Actor(slot)->InputRow(state);
    return row != nullptr && row->flags[input] == 0;
  }

  // Slot of the heroine in the loaded screen, set by each test from what the screen builder
  // returns.
  int32_t heroine = 0;
};

TEST_F(FinishTest, SheWalksOutAtTheRightEdgeOnHerOwn) {
  TestScreen screen;
  heroine = screen.Heroine(300, 100, 4);
  const int32_t finish = screen.Add(kFinish, 100, 110, 2, {2});
  Load(screen);
  // For side 2 the finish is moved to x 304 whatever its record's x, and hidden; its wall stands
  // 56 further right and 22 rows above the record's y (110 − 22 = 88).
  EXPECT_EQ(Actor(finish)->GetX(), 304);
  EXPECT_EQ(Actor(finish)->hidden, 1);
  EXPECT_EQ(Actor(finish + 1)->GetX(), 360);
  EXPECT_EQ(Actor(finish + 1)->GetY(), 88);
  Hold({InputRight});
  Frame();
  EXPECT_EQ(Her()->GetX(), 303);
  // One step onto the exit locks every input of her walking state, so she can no longer stop, turn
  // or fire.
  EXPECT_FALSE(Accepts(heroine, 2, InputRight));
  EXPECT_FALSE(Accepts(heroine, 2, InputLeft));
  EXPECT_FALSE(Accepts(heroine, 2, InputFire));
  // Neither letting go nor turning stops her now.
  Hold({InputLeft});
  // She walks 3 a frame from 303, so nine frames reach 330; the game ends only two frames later,
  // at 336, the first x the right edge counts as out.
  Frames(9);
  EXPECT_EQ(Her()->GetState(), 2);
  EXPECT_EQ(Her()->GetX(), 330);
  EXPECT_EQ(ChallengeRunning, 1);
  Frame();
  EXPECT_EQ(ChallengeRunning, 1);
  Frame();
  EXPECT_EQ(Her()->GetX(), 336);
  EXPECT_EQ(ChallengeRunning, 0);
  // The next attempt gives her walk back.
  NewAttempt();
  EXPECT_TRUE(Accepts(heroine, 2, InputRight));
  EXPECT_TRUE(Accepts(heroine, 2, InputFire));
}

TEST_F(FinishTest, SheWalksOutAtTheLeftEdge) {
  TestScreen screen;
  heroine = screen.Heroine(20, 100, 3);
  screen.Add(kFinish, 250, 110, 2, {1});
  Load(screen);
  Hold({InputLeft});
  // Her left walk (state 1) stops taking left as soon as she steps onto the exit, here at x 11.
  EXPECT_LT(FramesUntil([&] { return !Accepts(heroine, 1, InputLeft); }, 10), 10);
  EXPECT_EQ(Her()->GetX(), 11);
  Release();
  EXPECT_LT(FramesUntil([&] { return ChallengeRunning == 0; }, 40), 40);
  // Going on from 11 in steps of 3, she passes -22, which is not yet out, and stops at -25, the
  // first step at or beyond -24.
  EXPECT_EQ(Her()->GetX(), -25);
  EXPECT_EQ(Her()->GetState(), 1);
}

// The finish record's side word, the x she is put at, and whether reaching the finish there ends
// the challenge.
struct EdgeCase {
  int32_t side;
  int32_t x;
  bool won;
};

class FinishEdgeTest : public FinishTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FinishEdgeTest, TheLastPixelBeforeTheEdgeOnlyLocksTheWalk) {
  const EdgeCase c = GetParam();
  TestScreen screen;
  heroine = screen.Heroine(150, 100, 3);
  const int32_t finish = screen.Add(kFinish, 0, 110, 2, {c.side});
  Load(screen);
  Her()->SetX(c.x);
  // ReachFinish is called directly, with the finish as self and the heroine as other in the pair
  // globals it reads.
  CurrentPairSelf = finish;
  CurrentPairOther = heroine;
  EXPECT_EQ(ReachFinish(), -1);
  EXPECT_EQ(ChallengeRunning == 0, c.won);
  // Side 1 locks her left walk (state 1); sides 0 and 2 lock her right walk (state 2). Short of
  // the edge nothing is locked, and the other walk is never touched.
  const int8_t walk = c.side == 1 ? 1 : 2;
  EXPECT_EQ(Accepts(heroine, walk, InputFire), c.won);
  EXPECT_TRUE(Accepts(heroine, walk == 1 ? 2 : 1, InputFire));
}

// The left exit is reached at -24 but not at -23, the right one at 336 but not at 335; side 0 is
// not reached at 335 and is reached at 400.
INSTANTIATE_TEST_SUITE_P(Bounds, FinishEdgeTest,
                         ::testing::Values(EdgeCase{1, -23, false}, EdgeCase{1, -24, true},
                                           EdgeCase{2, 335, false}, EdgeCase{2, 336, true},
                                           EdgeCase{0, 335, false}, EdgeCase{0, 400, true}));

TEST_F(FinishTest, StandingInTheExitSheCanStillTurnAndWalkAway) {
  TestScreen screen;
  heroine = screen.Heroine(0, 100, 3);
  screen.Add(kFinish, 0, 110, 2, {1});
  Load(screen);
  Frames(3);
  // At x 0 facing left she is not forced out: after three frames she still stands in state 3.
  EXPECT_EQ(Her()->GetState(), 3);
  Hold({InputRight});
  Frames(6);
  EXPECT_EQ(Her()->GetState(), 2);
  EXPECT_GT(Her()->GetX(), 0);
}

TEST_F(FinishTest, CreaturesCrossTheExitAndTurnAtTheWallBeyondIt) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(330, 100, 2);
  screen.Add(kFinish, 0, 110, 2, {0});
  Load(screen);
  EXPECT_LT(FramesUntil([&] { return Actor(gunk)->GetState() == 7; }, 40), 40);
  // The creature passes the exit's x and turns only at the wall beyond it, at x 353.
  EXPECT_EQ(Actor(gunk)->GetX(), 353);
}

class FinPadTest : public FinishTest {
 protected:
  // The pad always stands at (100, 115); only her x and her starting state vary.
  void LoadPad(int8_t state, int32_t x = 100) {
    TestScreen screen;
    heroine = screen.Heroine(x, 100, state);
    pad = screen.Add(kFinPad, 100, 115, 2, {});
    Load(screen);
  }
  int32_t pad = 0;
};

TEST_F(FinPadTest, DownTurnsHerToTheFrontAndSheTeleportsOut) {
  LoadPad(3);
  // Down is ignored until a frame has run and the pad has seen her within its range.
  EXPECT_FALSE(Accepts(pad, 0, InputDown));
  Frame();
  EXPECT_TRUE(Accepts(pad, 0, InputDown));
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Actor(pad)->GetState(), 18);
  EXPECT_EQ(Her()->GetState(), 10);
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kHeroineTeleportOut; }, 10), 10);
  // Teleporting out sets her x one left of the pad's x of 100, and the pad drops back to idle
  // (state 0).
  EXPECT_EQ(Her()->GetX(), 99);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_LT(FramesUntil([&] { return ChallengeRunning == 0; }, 40), 40);
  EXPECT_EQ(Her()->hidden, 1);
  EXPECT_NE(std::find(services.sounds.begin(), services.sounds.end(), 26), services.sounds.end());
}

TEST_F(FinPadTest, FacingTheFrontSheTeleportsAtOnceAndThePadStaysIdle) {
  LoadPad(0);
  Frame();
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Her()->GetState(), kHeroineTeleportOut);
  EXPECT_EQ(Her()->GetX(), 99);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_FALSE(Accepts(pad, 0, InputDown));
}

// Down on the pad by the heroine's state: facing sideways she turns to the
// front and the pad arms, facing the front she teleports at once, in any
// other state (idle plays, turns) nothing happens; down is ignored again
// after every use.
struct DownCase {
  int8_t heroineState;
  int8_t heroineAfter;
  int8_t padAfter;
  int32_t xAfter;
};

class FinPadDownTest : public FinPadTest, public ::testing::WithParamInterface<DownCase> {};

TEST_P(FinPadDownTest, DownByHerState) {
  const DownCase c = GetParam();
  LoadPad(3);
  Frame();
  EXPECT_TRUE(Accepts(pad, 0, InputDown));
  Her()->SetState(c.heroineState);
  // VarA is set to 7 so the test can see that UseFinPad clears it to 0 exactly when it arms the
  // pad (state 18).
  Her()->VarA = 7;
  CurrentPairSelf = pad;
  CurrentPairOther = pad;
  // The pad is passed as both self and other, so UseFinPad must find the heroine without the pair.
  EXPECT_EQ(UseFinPad(), -1);
  EXPECT_EQ(Her()->GetState(), c.heroineAfter);
  EXPECT_EQ(Her()->GetX(), c.xAfter);
  EXPECT_EQ(Her()->VarA, c.padAfter == 18 ? 0 : 7);
  EXPECT_EQ(Actor(pad)->GetState(), c.padAfter);
  EXPECT_FALSE(Accepts(pad, 0, InputDown));
}

// Facing sideways (1, 3 or 2, 4) she turns to the front (10 or 9) and the pad arms; facing the
// front (0) she teleports at once to x 99; in states 12, 15 and 5 nothing changes.
INSTANTIATE_TEST_SUITE_P(States, FinPadDownTest,
                         ::testing::Values(DownCase{1, 10, 18, 100}, DownCase{3, 10, 18, 100},
                                           DownCase{2, 9, 18, 100}, DownCase{4, 9, 18, 100},
                                           DownCase{0, kHeroineTeleportOut, 0, 99}, DownCase{12, 12, 0, 100},
                                           DownCase{15, 15, 0, 100}, DownCase{5, 5, 0, 100}));

TEST_F(FinishTest, WithoutAHeroineThePadOnlyIgnoresDownAgain) {
  TestScreen screen;
  const int32_t pad = screen.Add(kFinPad, 100, 115, 2, {});
  Load(screen);
  // Down is forced on here so the frame below has an input to act on with no heroine present.
  Actor(pad)->SetInputResponse(0, InputDown, 0);
  Hold({InputDown});
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_FALSE(Accepts(pad, 0, InputDown));
}

class FinPadRangeTest : public FinPadTest, public ::testing::WithParamInterface<std::pair<int32_t, bool>> {};

TEST_P(FinPadRangeTest, DownWorksFromSixLeftToTenRightOfThePad) {
  const auto [x, accepted] = GetParam();
  LoadPad(3);
  Her()->SetX(x);
  CurrentPairSelf = pad;
  CurrentPairOther = heroine;
  EXPECT_EQ(TrackHeroineOnFinPad(), -1);
  EXPECT_EQ(Accepts(pad, 0, InputDown), accepted);
}

// For a pad at x 100 down is taken from 94 to 110 inclusive; 93 and 111 lie just outside.
INSTANTIATE_TEST_SUITE_P(Bounds, FinPadRangeTest,
                         ::testing::Values(std::pair{93, false}, std::pair{94, true}, std::pair{110, true},
                                           std::pair{111, false}));

TEST_F(FinPadTest, AnArmedPadWaitsForHerToFaceTheFront) {
  LoadPad(3);
  Actor(pad)->SetState(18);
  CurrentPairSelf = pad;
  CurrentPairOther = heroine;
  // An armed pad leaves her alone while she still faces sideways; once she faces the front, the
  // next call teleports her and idles the pad.
  TrackHeroineOnFinPad();
  EXPECT_EQ(Actor(pad)->GetState(), 18);
  EXPECT_EQ(Her()->GetState(), 3);
  Her()->SetState(0);
  TrackHeroineOnFinPad();
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_EQ(Her()->GetState(), kHeroineTeleportOut);
}

TEST_F(FinPadTest, EveryAttemptStartsWithAnIdlePadThatIgnoresDown) {
  LoadPad(3);
  Actor(pad)->SetState(18);
  Actor(pad)->SetInputResponse(0, InputDown, 0);
  NewAttempt();
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_FALSE(Accepts(pad, 0, InputDown));
  // The new attempt also clears the accepted-input mask of state 0, not only its down flag.
  EXPECT_EQ(Actor(pad)->acceptedInputs[0], 0);
}

}  // namespace
}  // namespace play_test
