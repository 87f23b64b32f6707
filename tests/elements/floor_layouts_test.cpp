// Pads, drips and doors laid out as challenges use them, on the floor rows
// of the play area: the lower floor's top at row 150 (she stands at y 126, a
// creature at 143, a pad record at 148), an upper floor at row 114 (she
// stands at 90, a creature at 107, a drip at 110, the doors at 114).
#include <gtest/gtest.h>

#include "elements/characters/gunk_pool.h"
#include "elements/characters/heroine.h"
#include "elements/characters/trap_doors.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

using FloorLayoutTest = PlayTest;

// A waiting pad mid-hall: walking over it she keeps it shut; it wakes once
// she has gone on, and its creatures come out behind her and follow her.
TEST_F(FloorLayoutTest, AWaitingPadMidHallSendsItsCreaturesAfterHer) {
  TestScreen screen;
  screen.Wall(0, 118);
  const int32_t heroine = screen.Heroine(20, 126, kHeroineFacingRight);
  const int32_t pad = screen.Add(kTypeGnkPadWa, 110, 148, 2, {3, 26, 12, 30});
  Load(screen);
  Hold({InputRight});
  int32_t touched = 0;
  FramesUntil([&] {
    if (Actor(pad)->GetTicksLeft() == 12) ++touched;
    return Actor(heroine)->GetX() > 140;
  }, 60);
  EXPECT_GT(touched, 0);
  EXPECT_EQ(Actor(pad)->GetState(), kPadClosed);
  Release();
  EXPECT_LT(FramesUntil([&] { return Actor(pad)->GetState() == kPadOpening; }, 20), 20);
  EXPECT_LT(FramesUntil([&] { return GunkPoolList != nullptr && (*GunkPoolList)[0]->ready == 0; }, 10), 10);
  SingleActor* first = Actor(GunkPoolFirst);
  EXPECT_EQ(first->GetX(), 110);
  EXPECT_EQ(first->GetY(), 143);
  EXPECT_LT(Actor(heroine)->GetX() - first->GetX(), 60);
  EXPECT_GT(Actor(heroine)->GetX() - first->GetX(), 16);
  EXPECT_LT(FramesUntil([&] { return first->GetState() == 2; }, 40), 40);  // set off toward her
}

// She starts on the upper floor, walks left to her door and drops to the
// lower floor; upper-floor creatures come down by a drip (each one) and a
// tall creature door (every second), and the wall closing the upper floor's
// end turns them.
TEST_F(FloorLayoutTest, SheTakesHerDoorDownAndCreaturesComeDownByDripAndDoor) {
  TestScreen screen;
  screen.Wall(128, 82);
  screen.Wall(316, 82);
  const int32_t door = screen.Add(kTypeTdPela, 176, 114, 3, {24});
  const int32_t drip = screen.Add(kTypeGunkDrip, 150, 110, 3, {1, 21});
  const int32_t gunkDoor = screen.Add(kTypeTdGunk, 250, 114, 3, {2, 99, 21, 21, 0, 8});
  const int32_t heroine = screen.Heroine(290, 90, kHeroineFacingLeft, {10, 5, 1, 0});
  const int32_t toDrip = screen.Gunk(185, 107, 1);
  const int32_t toDoor = screen.Gunk(230, 107, 2);
  const int32_t below = screen.Gunk(200, 143, 2);
  Load(screen);
  services.loseAttemptResult = -1;

  // The first creature starts on her idle door: it blocks it,
  // then the drip takes it down to the lower floor.
  Frame();
  EXPECT_EQ(Actor(door)->VarA, 1);
  EXPECT_LT(FramesUntil([&] { return Actor(toDrip)->GetState() == 10; }, 60), 60);
  EXPECT_EQ(Actor(toDrip)->GetX(), 145);
  EXPECT_LT(FramesUntil([&] { return Actor(toDrip)->GetY() == 143; }, 80), 80);
  EXPECT_EQ(Actor(drip)->VarB, 1);

  // She walks to the door and drops. The block the creature left on the
  // door is cleared by her first touch in range; the next one arms it.
  Hold({InputLeft});
  EXPECT_LT(FramesUntil([&] { return Actor(heroine)->GetX() <= 188; }, 60), 60);
  EXPECT_EQ(Actor(door)->VarA, 0);
  EXPECT_EQ(Actor(door)->InputRow(kDoorIdle)->flags[InputDown], 1);
  Release();
  Frame();
  EXPECT_EQ(Actor(door)->InputRow(kDoorIdle)->flags[InputDown], 0);
  Hold({InputDown});
  Frame();
  Release();
  EXPECT_EQ(Actor(door)->GetState(), kDoorPassingDown);
  EXPECT_LT(FramesUntil([&] { return Actor(door)->GetState() == kDoorIdle; }, 60), 60);
  EXPECT_EQ(Actor(heroine)->GetY(), 126);
  EXPECT_GE(Actor(heroine)->GetX(), 176);
  EXPECT_LE(Actor(heroine)->GetX(), 188);

  // The creature heading right: counted once at the creature door, turned by
  // the wall at the upper floor's end, taken on its way back.
  EXPECT_LT(FramesUntil([&] { return Actor(toDoor)->GetState() == 23; }, 300), 300);
  EXPECT_LT(FramesUntil([&] { return Actor(gunkDoor)->GetState() == kDoorIdle; }, 60), 60);
  EXPECT_EQ(Actor(toDoor)->GetY(), 143);
  EXPECT_EQ(Actor(toDoor)->GetX(), 250);
  EXPECT_EQ(Actor(below)->GetY(), 143);  // the lower floor's creatures stay below
}

// A pad that opens after ten seconds keeps creatures coming through a
// forty-second count: eight, one every three seconds, all out well before
// the end.
TEST_F(FloorLayoutTest, APadKeepsCreaturesComingThroughASurvivalCount) {
  TestScreen screen;
  screen.Wall(0, 118);
  screen.Wall(316, 118);
  const int32_t pad = screen.Add(kTypeGnkPad, 60, 148, 2, {8, 21, 240, 72});
  Load(screen);
  auto out = [&] {
    int32_t n = 0;
    for (int32_t i = 0; i < GunkPoolList->count; ++i) n += (*GunkPoolList)[i]->ready == 0;
    return n;
  };
  Frames(240 + 3);
  EXPECT_EQ(out(), 0);
  Frame();
  EXPECT_EQ(out(), 1);
  Frames(72 * 6);
  EXPECT_EQ(out(), 7);
  Frames(72);
  EXPECT_EQ(out(), 8);
  EXPECT_EQ(Actor(pad)->GetState(), kPadClosing);
  Frames(960 - 244 - 72 * 7);
  EXPECT_EQ(out(), 8);
}

}  // namespace
}  // namespace play_test
