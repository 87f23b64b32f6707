// The heroine under the player control: walking speed, turning, stopping,
// idling, the wall that holds her, and the player control's own rules.
#include <gtest/gtest.h>

#include "elements/characters/heroine.h"
#include "elements/characters/player_control.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/keyboard_interrupt.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class HeroineWalkTest : public PlayTest {
 protected:
  int32_t heroine = -1;
  SingleActor* Her() { return Actor(heroine); }
};

// Worked numbers: walking left moves her 3 pixels an update, so one update reaches 97 and nine
// more reach 70. On release she stands in state 3 and stays at 70.
TEST_F(HeroineWalkTest, WalksThreePixelsAFrameAndStopsFacingHerWay) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  Load(screen);
  EXPECT_EQ(HeroineSlot, heroine);
  Hold({InputLeft});
  Frame();
  EXPECT_EQ(Her()->GetState(), 1);
  EXPECT_EQ(Her()->GetX(), 97);
  Frames(9);
  EXPECT_EQ(Her()->GetX(), 70);
  Release();
  Frame();
  EXPECT_EQ(Her()->GetState(), 3);
  EXPECT_EQ(Her()->GetX(), 70);
  Frames(5);
  EXPECT_EQ(Her()->GetX(), 70);
}

// Right from state 3 starts turn state 5. Three updates later she stands in state 4 at the same x,
// and the walk (state 2) starts on the next update, reaching 103 and then 115 four updates later.
TEST_F(HeroineWalkTest, TurnsRightThenWalksRightOnALaterFrame) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  Load(screen);
  Hold({InputRight});
  Frame();
  EXPECT_EQ(Her()->GetState(), 5);
  // The turn plays its four frames without input, then she stands facing right.
  Frames(3);
  EXPECT_EQ(Her()->GetState(), 4);
  EXPECT_EQ(Her()->GetX(), 100);
  Frame();
  EXPECT_EQ(Her()->GetState(), 2);
  EXPECT_EQ(Her()->GetX(), 103);
  Frames(4);
  EXPECT_EQ(Her()->GetX(), 115);
  // Left while walking right turns her (state 7), ending facing left.
  Hold({InputLeft});
  Frame();
  EXPECT_EQ(Her()->GetState(), 7);
  Release();
  Frames(4);
  EXPECT_EQ(Her()->GetState(), 3);
}

// From the front (0), left first gives state 8. Four updates later she is in state 1, still at
// 100, and the next update moves her to 97.
TEST_F(HeroineWalkTest, FromTheFrontPoseSheSetsOffAndWalksOnByHerself) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 0);
  Load(screen);
  Hold({InputLeft});
  Frame();
  EXPECT_EQ(Her()->GetState(), 8);
  Frames(4);
  EXPECT_EQ(Her()->GetState(), 1);
  EXPECT_EQ(Her()->GetX(), 100);
  Frame();
  EXPECT_EQ(Her()->GetX(), 97);
}

// From state 4 with both directions held, she enters 7, the same state left gives while she walks
// right.
TEST_F(HeroineWalkTest, BothDirectionsHeldOnlyLeftCounts) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 4);
  Load(screen);
  Hold({InputLeft, InputRight});
  Frame();
  EXPECT_EQ(Her()->GetState(), 7);
}

// With StopWalkOnRelease at 0 she keeps walking after release: three updates take her from 97 to
// 88.
TEST_F(HeroineWalkTest, WithoutStopOnReleaseSheWalksOn) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  Load(screen);
  Hold({InputLeft});
  Frame();
  StopWalkOnRelease = 0;
  Release();
  Frames(3);
  EXPECT_EQ(Her()->GetState(), 1);
  EXPECT_EQ(Her()->GetX(), 88);
  // Every attempt starts with the walk stopping on release again.
  NewAttempt();
  EXPECT_EQ(StopWalkOnRelease, 1);
}

// Without input she turns (state 10) after more than 960 and fewer than 1500 updates. She then
// faces the front, plays one of states 12 to 15 and returns to 0.
TEST_F(HeroineWalkTest, StandingWithoutInputSheTurnsToTheFrontAndIdles) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  Load(screen);
  const int32_t turned = FramesUntil([&] { return Her()->GetState() == 10; }, 1500);
  EXPECT_LT(turned, 1500);
  EXPECT_GT(turned, 960);
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == 0; }, 20), 20);
  // Facing the front she plays one of the idle states and comes back.
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() >= 12 && Her()->GetState() <= 15; }, 1500), 1500);
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == 0; }, 200), 200);
}

// The two sides hold her at different offsets: the wall at 60 stops her at 64, and the wall at 140
// stops her at 124 (140 - 16).
TEST_F(HeroineWalkTest, AWallHoldsHerAtItsEdgeFromEitherSide) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  screen.Wall(60, 90);
  screen.Wall(140, 90);
  Load(screen);
  Hold({InputLeft});
  Frames(20);
  EXPECT_EQ(Her()->GetState(), 3);
  EXPECT_EQ(Her()->GetX(), 64);
  // Walking into it again changes nothing.
  Frames(3);
  EXPECT_EQ(Her()->GetX(), 64);
  Hold({InputRight});
  Frames(40);
  EXPECT_EQ(Her()->GetState(), 4);
  EXPECT_EQ(Her()->GetX(), 140 - 16);
}

// A key byte is scheduled 20 ticks ahead before the call. ProcessPlayerInput must return
// kPlayerLeaves, replace scan code 1, and not act on the left held with escape.
TEST_F(HeroineWalkTest, EscEndsTheChallengeOnlyOnceTheKeyIsLetGo) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3);
  Load(screen);
  KeyboardHook hook;
  Hold({InputEscape, InputLeft});
  LastScanCode = 1;
  pc::headless::KeyByteAt(pc::Now() + pc::headless::TickTime(20), 0x81);
  EXPECT_EQ(ProcessPlayerInput(), kPlayerLeaves);
  EXPECT_NE(LastScanCode, 1);
  EXPECT_EQ(Her()->GetState(), 3);
}

// With kNoHeroine, the pad set to take down still gets it: after the update its down flag is 1
// again and its state is 0.
TEST_F(HeroineWalkTest, NoHeroineFixturesStillGetTheirInputs) {
  TestScreen screen;
  const int32_t pad = screen.Add(kFinPad, 100, 120, 2, {});
  Load(screen);
  EXPECT_EQ(HeroineSlot, kNoHeroine);
  Actor(pad)->SetInputResponse(0, InputDown, 0);
  Hold({InputDown, InputLeft});
  EXPECT_EQ(Frame(), -1);
  // The pad took the down input (and set it aside again), with no heroine to move.
  EXPECT_EQ(Actor(pad)->InputRow(0)->flags[InputDown], 1);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
}

// Start state 16 is missing, so she starts in 0. NewAttempt later restores her x but keeps
// whatever state she had reached.
TEST_F(HeroineWalkTest, AStartStateSheDoesNotHaveIsNeverEntered) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 16);
  Load(screen);
  EXPECT_EQ(Her()->GetState(), 0);
  Hold({InputLeft});
  Frame();
  EXPECT_EQ(Her()->GetState(), 8);
  // The next attempt keeps her where the last one left her state.
  Release();
  Frames(10);
  const int8_t before = Her()->GetState();
  NewAttempt();
  EXPECT_EQ(Her()->GetState(), before);
  EXPECT_EQ(Her()->GetX(), 100);
}

// In state 11 a held direction returns 0 and leaves her state as it is, but still resets the idle
// counter from 500 to 0.
TEST_F(HeroineWalkTest, InHerShortHoldDirectionsChangeNothingButKeepHerAwake) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 11);
  Load(screen);
  HeroineIdleCounter = 500;
  Hold({InputRight});
  EXPECT_EQ(ProcessPlayerInput(), 0);
  EXPECT_EQ(Her()->GetState(), 11);
  EXPECT_EQ(HeroineIdleCounter, 0);
}

namespace {
// A file-level count of CountLeft calls, so the test resets it before holding left.
int32_t leftMessages = 0;
int32_t CountLeft() {
  ++leftMessages;
  return -1;
}
}  // namespace

// A creature in state 28 whose input row takes left gets a MsgInputLeft message calling CountLeft
// on each update left is held: three updates give three calls, and its state stays 28.
TEST_F(HeroineWalkTest, AStateTwentyEightTakesLeftAsAMessageEveryFrame) {
  TestScreen screen;
  const int32_t taker = screen.Gunk(200, 40, 28);
  Load(screen);
  Actor(taker)->SetInputResponse(28, InputLeft, 0);
  scene->MakeMessages(taker)->GetOrCreateEntry(MsgInputLeft)->Define(
      "TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetCallAction, &CountLeft);
  leftMessages = 0;
  Hold({InputLeft});
  Frames(3);
  EXPECT_EQ(leftMessages, 3);
  EXPECT_EQ(Actor(taker)->GetState(), 28);
}

// 0x103 keeps only its low byte, so she starts in state 3.
TEST_F(HeroineWalkTest, OnlyTheLowByteOfTheStartStateCounts) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 0x103);
  Load(screen);
  EXPECT_EQ(Her()->GetState(), 3);
}

}  // namespace
}  // namespace play_test
