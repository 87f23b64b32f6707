// Release fixtures and teleport pads laid out as challenges use them, on the
// lower floor (its top at row 150: she stands at y 126, a creature at 143):
// a sentry guard that wakes as she walks to her pad, a prop lowering three
// creatures ahead of her, and an open edge with a pad pair that carries
// creatures round to her other side.
#include <gtest/gtest.h>

#include "elements/characters/gunk.h"
#include "elements/characters/gunk_pool.h"
#include "elements/characters/heroine.h"
#include "elements/fixtures/creature_release.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

using CreatureFixtureLayoutTest = PlayTest;

constexpr int8_t kDyingByFlame = 16;

// Walking right to her pad she crosses the sentry point; the guard between
// her and the pad sets off towards her in good time for one flame.
TEST_F(CreatureFixtureLayoutTest, TheSentryGuardWakesAsSheWalksToHerPad) {
  TestScreen screen;
  screen.Wall(0, 118);
  screen.Wall(316, 118);
  screen.Add(kFinPad, 270, 145, 2, {});
  const int32_t heroine = screen.Heroine(24, 126, kHeroineFacingRight, {20, 10, 0, 0});
  const int32_t sentry = screen.Add(kTypeSentry1, 150, 140, 4, {210, 143});
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* guard = Actor(sentry + 1);
  Hold({InputRight});
  EXPECT_LT(FramesUntil([&] { return guard->GetState() != kGunkStanding; }, 80), 80);
  // Her box (16 wide) reaches the point at x 135.
  EXPECT_EQ(her->GetX(), 135);
  EXPECT_EQ(guard->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(Actor(sentry)->frozen, 1);
  Release();
  Frames(2);
  Hold({InputFire});
  EXPECT_LT(FramesUntil([&] { return guard->GetState() == kDyingByFlame; }, 30), 30);
  Release();
  EXPECT_GT(guard->GetX() - her->GetX(), 20);
  EXPECT_TRUE(services.loseAttempts.empty());
  // Over the puddle to the pad.
  Frames(30);
  Hold({InputRight});
  EXPECT_LT(FramesUntil([&] { return her->GetX() >= 270; }, 60), 60);
  EXPECT_TRUE(services.loseAttempts.empty());
}

// Three creatures come down the line at x 250 and drop onto the floor
// (the marker lies in the floor row) at updates 151, 174 and 198, walking
// at her; she flames each as it lands. Until they drop they are harmless.
TEST_F(CreatureFixtureLayoutTest, APropLowersThreeCreaturesOntoTheFloorAheadOfHer) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(180, 126, kHeroineFacingRight, {6, 0, 0, 0});
  const int32_t prop = screen.Add(kTypeProp3, 250, 150, 3, {1, 8, 24, 8, 48, 8});
  Load(screen);
  // Hanging, they never touch her: she may stand under the line until the
  // first one is down at her head.
  Actor(heroine)->SetX(246);
  EXPECT_EQ(Frames(145), -1);
  EXPECT_EQ(Actor(prop + 1)->GetState(), kGunkHanging);
  EXPECT_GT(Actor(prop + 1)->GetY(), 126);
  Actor(heroine)->SetX(180);
  const int32_t landings[3] = {151, 174, 198};
  for (int32_t k = 1; k <= 3; ++k) {
    SingleActor* gunk = Actor(prop + k);
    EXPECT_LT(FramesUntil([&] { return gunk->GetState() == kGunkDroppingFromLine; }, 250), 250) << k;
    EXPECT_EQ(frame, landings[k - 1]) << k;
    EXPECT_LT(FramesUntil([&] { return gunk->GetState() == kGunkSettingOffLeft; }, 5), 5) << k;
    EXPECT_EQ(gunk->GetX(), 251);
    EXPECT_EQ(gunk->GetY(), 143);
    Hold({InputFire});
    EXPECT_LT(FramesUntil([&] { return gunk->GetState() == kDyingByFlame; }, 30), 30) << k;
    Release();
    Frame();
  }
  EXPECT_EQ(Actor(prop)->frozen, 1);
  EXPECT_EQ(Actor(heroine)->GetX(), 180);
  EXPECT_TRUE(services.loseAttempts.empty());
}

// The right side open: creatures come in at the edge, and the pad pair
// (16 on the left, 284 on the right) carries each walker that reaches it
// round to the other side, turning it back towards the middle; walkers
// leaving to the right stop beyond the edge, and pool creatures among them
// come out of the pad again.
TEST_F(CreatureFixtureLayoutTest, AnOpenEdgeAndAPadPairCarryCreaturesRoundToHerOtherSide) {
  TestScreen screen;
  screen.Wall(0, 118);
  const int32_t pad = screen.Add(kTypeGnkPad, 60, 148, 2, {8, 21, 240, 72});
  const int32_t edge = screen.Add(kTypeEdgeLr3, 0, 144, 4, {2, 120, 360, 600});
  const int32_t pads = screen.Add(kTypeGnkTPad, 16, 150, 2, {284, 150, 5, 7, 6, 6});
  const int32_t fromLeft = screen.Gunk(10, 143, 2);
  const int32_t overLeftPad = screen.Gunk(40, 143, 2);
  const int32_t fromRight = screen.Gunk(300, 143, 1);
  const int32_t shortOfRightPad = screen.Gunk(270, 143, 1);
  Load(screen);
  // The left walker sinks into the left pad at 23 and comes out of the
  // right one, turning to walk left.
  SingleActor* a = Actor(fromLeft);
  EXPECT_LT(FramesUntil([&] { return a->GetState() == kGunkComingOut; }, 30), 30);
  EXPECT_EQ(a->GetX(), 288);
  EXPECT_LT(FramesUntil([&] { return a->GetState() == kGunkWalkingLeft; }, 60), 60);
  EXPECT_LT(a->GetX(), 284 + 3);
  // The right walker, the other way round.
  SingleActor* b = Actor(fromRight);
  EXPECT_LT(FramesUntil([&] { return b->GetState() == kGunkWalkingRight; }, 60), 60);
  EXPECT_GT(b->GetX(), 16 + 7);
  EXPECT_LT(b->GetX(), 60);
  // Creatures off the pads' pixels walk on.
  EXPECT_EQ(Actor(overLeftPad)->GetState(), kGunkWalkingRight);
  EXPECT_GT(Actor(overLeftPad)->GetX(), 60);
  EXPECT_EQ(Actor(shortOfRightPad)->GetState(), kGunkWalkingLeft);
  EXPECT_LT(Actor(shortOfRightPad)->GetX(), 240);
  // The first edge creature comes in at update 144 from x 321, reaches the
  // right pad and is carried to the left one.
  SingleActor* e = Actor(edge + 1);
  EXPECT_LT(FramesUntil([&] { return e->GetState() == kGunkWalkingLeft; }, 200), 200);
  EXPECT_EQ(frame, 120 + 24);
  EXPECT_LT(FramesUntil([&] { return e->GetState() == kGunkComingOut; }, 60), 60);
  EXPECT_EQ(e->GetX(), 20);
  // The pad opens at update 240; its first creature, sent right beyond the
  // right pad, walks out and stops beyond the edge, back in the pool, and
  // the pad's next release takes it again.
  EXPECT_LT(FramesUntil([&] { return (*gunkPool)[0]->ready == 0; }, 200), 200);
  SingleActor* pooled = Actor(GunkPoolFirst);
  Frames(30);
  pooled->SetState(kGunkWalkingRight);
  pooled->SetX(292);
  EXPECT_LT(FramesUntil([&] { return pooled->frozen == 1; }, 40), 40);
  EXPECT_EQ(pooled->GetX(), 324);
  EXPECT_EQ((*gunkPool)[0]->ready, 1);
  EXPECT_LT(FramesUntil([&] { return (*gunkPool)[0]->ready == 0; }, 80), 80);
  EXPECT_EQ(pooled->GetState(), kGunkComingOut);
  EXPECT_EQ(pooled->GetX(), 60);
  EXPECT_EQ(Actor(pad)->VarA, 6);
  EXPECT_EQ(Actor(pads + 2)->GetAnimation()->id, 235);
}

}  // namespace
}  // namespace play_test
