// The trap doors: the heroine drops through hers with down and climbs with
// up, turning to the front first; creatures above block it and puddles fall
// through. The creature door takes every n-th creature from above and, apart,
// from below, through a tall or a short door, turns others away while busy,
// squashes puddles and stops while she stands on it.
#include <gtest/gtest.h>

#include <vector>

#include "elements/characters/heroine.h"
#include "elements/characters/trap_doors.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// The upper floor's row: she stands at 90 above a door there, 126 below it;
// a creature at 107 above, 143 below.
constexpr int32_t kDoorX = 100;
// The door's row sets every height here: she stands 24 above it on the upper floor (90) and 12
// below it on the lower (126), a creature 7 above (107) and 29 below (143), so she and the
// creatures both drop 36 pixels between floors.
constexpr int32_t kDoorY = 114;
constexpr int32_t kAbove = kDoorY - 24;
constexpr int32_t kBelow = kDoorY + 12;
constexpr int32_t kGunkAbove = kDoorY - 7;
constexpr int32_t kGunkBelow = kDoorY + 29;

// Keeps the screen as a member so a test can add creatures after AddDoor and before Load; the
// door's two objects follow its record at door + 1 and door + 2, and the tests reach them by slot.
class HeroineDoorTest : public PlayTest {
 protected:
  // Her and the door; more records may follow before Load.
  void AddDoor(int32_t x, int32_t y, int8_t state, int32_t layer = 3) {
    // She is added first, so the door and its two objects take the slots after hers.
    heroine = screen.Heroine(x, y, state);
    // The single word is the state a puddle on the door is put into; the puddle test below gives
    // 25 and sees a puddle end in 25.
    door = screen.Add(kTypeTdPela, kDoorX, kDoorY, layer, {24});
  }
  void LoadDoor(int32_t x, int32_t y, int8_t state) {
    AddDoor(x, y, state);
    Load(screen);
  }
  SingleActor* Her() { return Actor(heroine); }
  SingleActor* Door() { return Actor(door); }
  // The door's idle input row holds her arming: a flag of 0 for an input means the door answers
  // that key, and a door with no such row reads as unarmed.
  bool Armed(int32_t input) {
    const OnOffMovement* row = Door()->InputRow(kDoorIdle);
    return row != nullptr && row->flags[input] == 0;
  }
  // The rank of a slot in the update and draw order (-1: out of it).
  int32_t RankOf(int32_t slot) {
    // A linear scan of the rank list; a slot with no entry, such as an object of a door at layer
    // 9, gives -1.
    for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
      if (scene->rankEntries[i]->actor == slot) return scene->rankEntries[i]->rank;
    }
    return -1;
  }

  TestScreen screen;
  int32_t heroine = 0;
  int32_t door = 0;
};

TEST_F(HeroineDoorTest, DownDropsHerThroughOnceAndTheDoorGoesIdle) {
  LoadDoor(kDoorX + 5, kAbove, kHeroineFront);
  EXPECT_EQ(Door()->hidden, 1);
  EXPECT_FALSE(Armed(InputDown));
  // Nothing is armed before the first update's collision pass has seen her above the door; from
  // then on down is armed and up is not.
  Frame();
  EXPECT_TRUE(Armed(InputDown));
  EXPECT_FALSE(Armed(InputUp));
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Her()->GetState(), 23);
  // Going down unfreezes only the first door object; the second stays frozen, unlike on the way
  // up.
  EXPECT_EQ(Door()->GetState(), kDoorPassingDown);
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
  EXPECT_FALSE(Armed(InputDown));
  // The lid plays its 13 frames once, the press's own update the first,
  // and stops closed.
  Frames(11);
  // The press's update plus eleven more makes twelve with the lid still running; the next update
  // is its thirteenth and freezes it back at frame 0.
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  Frame();
  EXPECT_EQ(Actor(door + 1)->frozen, 1);
  EXPECT_EQ(Actor(door + 1)->GetAnimation()->currentFrame, 0);
  // After the lid stops she finishes the drop at the lower height, and the door goes idle with
  // her.
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kHeroineFront; }, 40), 40);
  EXPECT_EQ(Her()->GetY(), kBelow);
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
  // Down still held: nothing more; up is hers now.
  Frames(10);
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Her()->GetY(), kBelow);
  EXPECT_FALSE(Armed(InputDown));
  EXPECT_TRUE(Armed(InputUp));
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
}

TEST_F(HeroineDoorTest, UpTakesHerUpWithBothDoorObjects) {
  // At x + 12, the right edge of her range (x + 13 is outside), standing on the lower floor.
  LoadDoor(kDoorX + 12, kBelow, kHeroineFront);
  Frame();
  EXPECT_TRUE(Armed(InputUp));
  EXPECT_FALSE(Armed(InputDown));
  Hold({InputUp});
  Frame();
  Release();
  EXPECT_EQ(Her()->GetState(), 22);
  EXPECT_EQ(Door()->GetState(), kDoorPassingUp);
  // The way up unfreezes both door objects, and both are frozen again once the door is idle.
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  EXPECT_EQ(Actor(door + 2)->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return Door()->GetState() == kDoorIdle; }, 60), 60);
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Her()->GetY(), kAbove);
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
}

TEST_F(HeroineDoorTest, WalkingSheTurnsToTheFrontAndDropsOnOnePress) {
  LoadDoor(kDoorX - 12, kAbove, kHeroineFacingRight);
  Hold({InputRight});
  // Walking right from 12 pixels left of the door, she is armed as soon as she enters its range,
  // still walking.
  EXPECT_LT(FramesUntil([&] { return Armed(InputDown); }, 20), 20);
  EXPECT_EQ(Her()->GetState(), kHeroineWalkingRight);
  Hold({InputDown});
  Frame();
  Release();
  // The press turns her to the front first; the door is already passing down, but its lid stays
  // frozen until she reaches the drop state 23.
  EXPECT_EQ(Her()->GetState(), kHeroineTurnRightToFront);
  EXPECT_EQ(Door()->GetState(), kDoorPassingDown);
  EXPECT_EQ(Actor(door + 1)->frozen, 1);
  const int32_t x = Her()->GetX();
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == 23; }, 20), 20);
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return Door()->GetState() == kDoorIdle; }, 60), 60);
  EXPECT_EQ(Her()->GetY(), kBelow);
  // The drop does not move her sideways: she lands at the x she had when she turned.
  EXPECT_EQ(Her()->GetX(), x);
}

TEST_F(HeroineDoorTest, APixelOffHerStandingHeightThePressOnlyDisarmsIt) {
  // One pixel below her standing height, the collision pass still arms the door; only the take
  // action checks the exact height.
  LoadDoor(kDoorX + 5, kAbove + 1, kHeroineFront);
  Frame();
  EXPECT_TRUE(Armed(InputDown));
  CurrentPairSelf = door;
  CurrentPairOther = door;
  // Called directly, the action returns -1, clears the arming and changes neither her state nor
  // the door's.
  EXPECT_EQ(TakeHeroineThroughDoor(), -1);
  EXPECT_FALSE(Armed(InputDown));
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
  Hold({InputDown});
  Frames(5);
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Her()->GetY(), kAbove + 1);
  EXPECT_TRUE(Armed(InputDown));  // armed again by each collision pass
}

class HeroineDoorRangeTest : public HeroineDoorTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(HeroineDoorRangeTest, OutsideItsRangeSheCannotUseIt) {
  // Her range is the door's x to x + 12: one pixel left of it (-1) or past it (13), she is neither
  // armed nor taken, even when the action is called directly.
  LoadDoor(kDoorX + GetParam(), kAbove, kHeroineFront);
  Frame();
  EXPECT_FALSE(Armed(InputDown));
  CurrentPairSelf = door;
  TakeHeroineThroughDoor();
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
}

INSTANTIATE_TEST_SUITE_P(Edges, HeroineDoorRangeTest, ::testing::Values(-1, 13));

TEST_F(HeroineDoorTest, ACreatureOnTheDoorBlocksItForAsLongAsItStaysThere) {
  AddDoor(kDoorX, kAbove, kHeroineFront);
  // A creature in state 3 at x + 20 on the upper floor counts as on the door and keeps it
  // disarmed.
  const int32_t gunk = screen.Gunk(kDoorX + 20, kGunkAbove, 3);
  Load(screen);
  Hold({InputDown});
  Frames(20);
  EXPECT_EQ(Her()->GetState(), kHeroineFront);
  EXPECT_EQ(Her()->GetY(), kAbove);
  EXPECT_FALSE(Armed(InputDown));
  // Moving it 60 right clears the door: the next collision pass arms it, and the update after that
  // takes her through on the down still held.
  Actor(gunk)->SetX(kDoorX + 60);
  Frame();
  EXPECT_TRUE(Armed(InputDown));
  Frame();
  EXPECT_EQ(Her()->GetState(), 23);
}

TEST_F(HeroineDoorTest, CreaturesAreTurnedFromTheDoorWhileSheUsesIt) {
  AddDoor(kDoorX + 6, kAbove, kHeroineFront);
  const int32_t fromLeft = screen.Gunk(kDoorX - 15, kGunkAbove, 2);
  const int32_t fromRight = screen.Gunk(kDoorX + 40, kGunkAbove, 1);
  Load(screen);
  Frame();
  Hold({InputDown});
  Frame();
  Release();
  ASSERT_EQ(Door()->GetState(), kDoorPassingDown);
  // The walker from the left ends in state 7 and the one from the right in 5, while the door goes
  // on passing her down.
  EXPECT_LT(FramesUntil([&] { return Actor(fromLeft)->GetState() == 7; }, 40), 40);
  EXPECT_EQ(Actor(fromLeft)->GetX(), kDoorX - 6);  // at its first touch
  EXPECT_LT(FramesUntil([&] { return Actor(fromRight)->GetState() == 5; }, 40), 40);
  EXPECT_EQ(Actor(fromRight)->GetX(), kDoorX + 27);
  EXPECT_EQ(Door()->GetState(), kDoorPassingDown);
}

TEST_F(HeroineDoorTest, APuddleOnTheDoorFallsIntoItsStateAndWithoutHerNothingElseHappens) {
  const int32_t gunk = screen.Gunk(kDoorX + 5, kGunkAbove, 3);
  door = screen.Add(kTypeTdPela, kDoorX, kDoorY, 3, {25});
  Load(screen);
  // A puddle (state 17) standing on the door.
  Actor(gunk)->SetState(17);
  Actor(gunk)->SetTicksLeft(600);
  const int32_t y = Actor(gunk)->GetY();
  Frame();
  // It is dropped into the door's word 25 and moved 23 down, from 107 to 130, with no heroine on
  // the screen.
  EXPECT_EQ(Actor(gunk)->GetState(), 25);
  EXPECT_EQ(Actor(gunk)->GetY(), y + 23);
  // No heroine on this screen: her actions find nobody.
  CurrentPairSelf = door;
  CurrentPairOther = gunk;
  EXPECT_EQ(CheckHeroineAtDoor(), -1);
  EXPECT_EQ(TakeHeroineThroughDoor(), -1);
  // Both heroine actions return -1 and leave the door idle and unarmed either way.
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
  EXPECT_FALSE(Armed(InputDown));
  EXPECT_FALSE(Armed(InputUp));
}

TEST_F(HeroineDoorTest, ItsDoorObjectsStandAboveItsLayerAndAtLayerNineAreLeftOut) {
  // The door at layer 9 ranks at 9 and leaves its two objects out of the update and draw order;
  // the door at layer 3 ranks at 3, with its objects one above at 4.
  AddDoor(20, kBelow, kHeroineFront, 9);
  const int32_t lower = screen.Add(kTypeTdPela, 200, kDoorY, 3, {24});
  Load(screen);
  EXPECT_EQ(RankOf(door), 9);
  EXPECT_EQ(RankOf(door + 1), -1);
  EXPECT_EQ(RankOf(door + 2), -1);
  EXPECT_EQ(RankOf(lower), 3);
  EXPECT_EQ(RankOf(lower + 1), 4);
  EXPECT_EQ(RankOf(lower + 2), 4);
}

TEST_F(HeroineDoorTest, TheResetPutsTheDoorBackIdleAndDisarmed) {
  LoadDoor(kDoorX + 5, kAbove, kHeroineFront);
  Frame();
  Hold({InputDown});
  Frame();
  Release();
  // The press has started a pass. VarA is set to show that the reset clears it to 0, while VarB,
  // set to 7, survives the reset.
  Door()->VarA = 1;
  Door()->VarB = 7;
  NewAttempt();
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
  EXPECT_EQ(Door()->VarA, 0);
  EXPECT_EQ(Door()->VarB, 7);
  EXPECT_FALSE(Armed(InputDown));
  EXPECT_EQ(Actor(door + 1)->frozen, 1);
  EXPECT_EQ(Actor(door + 1)->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
}

// The cases pair word 8 with a 36-pixel drop, where the passing creature shows state 23 going down
// and 22 going up, and word 0 with 13 pixels, where it shows 34 and 33.
struct GunkDoorCase {
  int32_t tallWord;  // p5
  int32_t drop;      // pixels between the floors
};

class GunkDoorTest : public PlayTest, public ::testing::WithParamInterface<GunkDoorCase> {
 protected:
  SingleActor* Door() { return Actor(door); }
  int32_t door = 0;
};

// From above every third creature goes down, from below (counted apart)
// every second goes up; each ends the floor's height away at the door's x in
// the door's state for its way.
TEST_P(GunkDoorTest, ItTakesEveryNthCreatureEachWayThrough) {
  const GunkDoorCase c = GetParam();
  const int32_t below = kGunkAbove + c.drop;
  TestScreen screen;
  std::vector<int32_t> upper, lower;
  // Three walkers heading right from 10, 22 and 34 pixels left of the door reach it in that order,
  // so upper[2] is the third and the one taken.
  for (int32_t k = 0; k < 3; ++k) upper.push_back(screen.Gunk(kDoorX - 10 - 12 * k, kGunkAbove, 2));
  // Two walkers heading left from 100 and 112 pixels right of the door; lower[1] arrives second
  // and is the one taken up.
  for (int32_t k = 0; k < 2; ++k) lower.push_back(screen.Gunk(kDoorX + 100 + 12 * k, below, 1));
  // Record words: every third creature from above, every second from below, state 4 after going
  // down, 3 after going up, squash word 0, then the tall word; the door keeps these in VarB, VarD,
  // VarE and VarF.
  door = screen.Add(kTypeTdGunk, kDoorX, kDoorY, 3, {3, 2, 4, 3, 0, c.tallWord});
  Load(screen);
  EXPECT_EQ(Door()->hidden, 1);

  SingleActor* down = Actor(upper[2]);
  // The taken walker is caught at the sinking pixel x + 2 in state 9; the door records its slot in
  // VarG, and its count is back at 3.
  EXPECT_LT(FramesUntil([&] { return down->GetState() == 9; }, 60), 60);
  EXPECT_EQ(down->GetX(), kDoorX + 2);
  EXPECT_EQ(Door()->GetState(), kDoorPassingDown);
  EXPECT_EQ(Door()->VarG, upper[2]);
  EXPECT_EQ(Door()->VarB, 3);
  EXPECT_EQ(Actor(upper[0])->GetState(), 2);
  EXPECT_EQ(Actor(upper[1])->GetState(), 2);
  EXPECT_EQ(Door()->VarD, 2);  // none from below yet
  EXPECT_LT(FramesUntil([&] { return down->GetState() == (c.drop == 36 ? 23 : 34); }, 20), 20);
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
  EXPECT_LT(FramesUntil([&] { return down->GetState() == 4; }, 60), 60);
  EXPECT_EQ(down->GetX(), kDoorX);
  EXPECT_EQ(down->GetY(), below);
  // The door goes idle only on the update after the creature has reached the far side.
  Frame();
  EXPECT_EQ(Door()->GetState(), kDoorIdle);

  SingleActor* up = Actor(lower[1]);
  // Walking left, it is caught at x - 2 in state 10.
  EXPECT_LT(FramesUntil([&] { return up->GetState() == 10; }, 100), 100);
  EXPECT_EQ(up->GetX(), kDoorX - 2);
  EXPECT_EQ(Actor(lower[0])->GetState(), 1);
  EXPECT_EQ(Door()->GetState(), kDoorPassingUp);
  EXPECT_EQ(Door()->VarD, 2);
  EXPECT_EQ(Door()->VarB, 3);
  EXPECT_LT(FramesUntil([&] { return up->GetState() == (c.drop == 36 ? 22 : 33); }, 20), 20);
  EXPECT_EQ(Actor(door + 1)->frozen, 0);
  EXPECT_EQ(Actor(door + 2)->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return up->GetState() == 3; }, 60), 60);
  EXPECT_EQ(up->GetX(), kDoorX);
  EXPECT_EQ(up->GetY(), kGunkAbove);
  Frame();
  EXPECT_EQ(Door()->GetState(), kDoorIdle);

  Door()->VarB = 1;
  Door()->VarD = 1;
  Door()->VarE = 17;
  Door()->VarF = 17;
  Door()->VarG = 99;
  // The reset restores the counts and end states from the record and freezes both door objects,
  // but leaves VarG as it was.
  NewAttempt();
  EXPECT_EQ(Door()->GetState(), kDoorIdle);
  EXPECT_EQ(Door()->VarB, 3);
  EXPECT_EQ(Door()->VarD, 2);
  EXPECT_EQ(Door()->VarE, 4);
  EXPECT_EQ(Door()->VarF, 3);
  EXPECT_EQ(Door()->VarG, 99);
  EXPECT_EQ(Actor(door + 1)->frozen, 1);
  EXPECT_EQ(Actor(door + 2)->frozen, 1);
}

INSTANTIATE_TEST_SUITE_P(TallAndShort, GunkDoorTest,
                         ::testing::Values(GunkDoorCase{8, 36}, GunkDoorCase{0, 13}));

// The action itself on a door in each condition.
struct GunkDoorTouch {
  // One direct call of the take action on a door set to doorState, with the creature already
  // placed against it.
  int8_t doorState;
  bool passingThis;  // the creature is the one being passed
  int8_t gunkState;
  int32_t dx, y;     // the creature against the door
  int32_t squashWord;
  int8_t stateAfter;
  int32_t yAfter;
  int8_t doorAfter;
};

class GunkDoorTouchTest : public PlayTest, public ::testing::WithParamInterface<GunkDoorTouch> {};

TEST_P(GunkDoorTouchTest, TheDoorActsOnWhatTouchesIt) {
  const GunkDoorTouch c = GetParam();
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kDoorX + c.dx, c.y, 3);
  // Counts of 1 each way mean every walker on its exact pixel is taken, so the cases test place
  // and state, not counting.
  const int32_t door = screen.Add(kTypeTdGunk, kDoorX, kDoorY, 3, {1, 1, 4, 3, c.squashWord, 8});
  Load(screen);
  SingleActor* w = Actor(gunk);
  w->SetState(c.gunkState);
  Actor(door)->SetState(c.doorState);
  // VarG names the creature being passed: its own slot, or gunk + 50 for a creature that is not
  // the one being passed.
  Actor(door)->VarG = c.passingThis ? gunk : gunk + 50;
  CurrentPairSelf = door;
  CurrentPairOther = gunk;
  EXPECT_EQ(TakeGunkThroughDoor(), -1);
  EXPECT_EQ(w->GetState(), c.stateAfter);
  EXPECT_EQ(w->GetY(), c.yAfter);
  // No case moves the creature sideways; only its state and y change.
  EXPECT_EQ(w->GetX(), kDoorX + c.dx);
  EXPECT_EQ(Actor(door)->GetState(), c.doorAfter);
}

// Short names keep each table row on one line.
constexpr int8_t kIdle = kDoorIdle;
constexpr int8_t kDown = kDoorPassingDown;
constexpr int8_t kUp = kDoorPassingUp;

// Reading a row: {kIdle, false, 2, 2, kGunkAbove, 0, 9, kGunkAbove, kDown} is a walker going right
// at x + 2 above an idle door, caught in state 9 as the pass down starts. A squashed puddle's y
// grows by 23, and squash word 0 gives state 24 where 6 gives 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, GunkDoorTouchTest,
    ::testing::Values(
        // Busy: others above are turned outside x - 4 .. x + 3, puddles squashed.
        GunkDoorTouch{kDown, false, 2, -5, kGunkAbove, 0, 7, kGunkAbove, kDown},
        GunkDoorTouch{kDown, false, 2, -4, kGunkAbove, 0, 2, kGunkAbove, kDown},
        GunkDoorTouch{kUp, false, 1, 4, kGunkAbove, 0, 5, kGunkAbove, kUp},
        GunkDoorTouch{kUp, false, 1, 3, kGunkAbove, 0, 1, kGunkAbove, kUp},
        GunkDoorTouch{kDown, false, 2, -6, kGunkBelow, 0, 2, kGunkBelow, kDown},
        GunkDoorTouch{kDown, false, 17, 0, kGunkAbove, 6, 25, kGunkAbove + 23, kDown},
        // The creature being passed: squashed as a puddle (the pass ends),
        // or done once it is on the far side.
        GunkDoorTouch{kDown, true, 17, 0, kGunkBelow, 0, 24, kGunkBelow + 23, kIdle},
        GunkDoorTouch{kDown, true, 2, 0, kGunkBelow, 0, 2, kGunkBelow, kIdle},
        GunkDoorTouch{kDown, true, 2, 0, kGunkAbove, 0, 2, kGunkAbove, kDown},
        GunkDoorTouch{kUp, true, 1, 0, kGunkAbove, 0, 1, kGunkAbove, kIdle},
        GunkDoorTouch{kUp, true, 1, 0, kGunkBelow, 0, 1, kGunkBelow, kUp},
        // Idle: puddles above squashed by p4, below left; walkers off the
        // exact pixel not counted.
        GunkDoorTouch{kIdle, false, 17, 0, kGunkAbove, 0, 24, kGunkAbove + 23, kIdle},
        GunkDoorTouch{kIdle, false, 17, 0, kGunkAbove, 6, 25, kGunkAbove + 23, kIdle},
        GunkDoorTouch{kIdle, false, 17, 0, kGunkBelow, 6, 17, kGunkBelow, kIdle},
        GunkDoorTouch{kIdle, false, 2, 1, kGunkAbove, 0, 2, kGunkAbove, kIdle},
        GunkDoorTouch{kIdle, false, 2, 2, kGunkAbove, 0, 9, kGunkAbove, kDown},
        GunkDoorTouch{kIdle, false, 1, -2, kGunkBelow, 0, 10, kGunkBelow, kUp},
        GunkDoorTouch{kIdle, false, 1, 2, kGunkBelow, 0, 1, kGunkBelow, kIdle},
        GunkDoorTouch{kIdle, false, 0, 2, kGunkAbove, 0, 0, kGunkAbove, kIdle}));

struct HeroineOnGunkDoor {
  int32_t dx, dy;  // her place against the door's x and its y - 24
  bool taken;
};

class GunkDoorHeroineTest : public PlayTest, public ::testing::WithParamInterface<HeroineOnGunkDoor> {};

TEST_P(GunkDoorHeroineTest, SheStopsTheDoorWhileSheStandsOnIt) {
  const HeroineOnGunkDoor c = GetParam();
  TestScreen screen;
  // She stops the door only from x - 9 to x at exactly her upper height; at -10, at +1, or one
  // pixel up or down, the creature at x + 2 is taken.
  screen.Heroine(kDoorX + c.dx, kAbove + c.dy, kHeroineFront);
  const int32_t gunk = screen.Gunk(kDoorX + 2, kGunkAbove, 2);
  const int32_t door = screen.Add(kTypeTdGunk, kDoorX, kDoorY, 3, {1, 1, 4, 3, 0, 8});
  Load(screen);
  CurrentPairSelf = door;
  CurrentPairOther = gunk;
  TakeGunkThroughDoor();
  EXPECT_EQ(Actor(gunk)->GetState(), c.taken ? 9 : 2);
  EXPECT_EQ(Actor(door)->GetState(), c.taken ? kDoorPassingDown : kDoorIdle);
}

INSTANTIATE_TEST_SUITE_P(Bounds, GunkDoorHeroineTest,
                         ::testing::Values(HeroineOnGunkDoor{-10, 0, true}, HeroineOnGunkDoor{-9, 0, false},
                                           HeroineOnGunkDoor{0, 0, false}, HeroineOnGunkDoor{1, 0, true},
                                           HeroineOnGunkDoor{-5, 1, true}, HeroineOnGunkDoor{-5, -1, true}));

// Uses the heroine fixture's screen without adding her: the creature door needs no heroine to take
// a walker at x + 2.
TEST_F(HeroineDoorTest, WithoutAHeroineACreatureDoorStillTakesCreatures) {
  const int32_t gunk = screen.Gunk(kDoorX + 2, kGunkAbove, 2);
  door = screen.Add(kTypeTdGunk, kDoorX, kDoorY, 3, {1, 1, 4, 3, 0, 8});
  Load(screen);
  CurrentPairSelf = door;
  CurrentPairOther = gunk;
  TakeGunkThroughDoor();
  EXPECT_EQ(Actor(gunk)->GetState(), 9);
  EXPECT_EQ(Door()->GetState(), kDoorPassingDown);
}

}  // namespace
}  // namespace play_test
