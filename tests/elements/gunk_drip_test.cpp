// The creature drip: of the creatures walking past its pixel it takes every
// n-th, which sinks, drops a floor and goes on in the drip's state; others
// are not counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/characters/gunk_drip.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

constexpr int32_t kDripX = 200;
constexpr int32_t kFloorY = 143;  // a creature's y on the floor the drip lies on

class GunkDripTest : public PlayTest, public ::testing::WithParamInterface<int8_t> {
 protected:
  int32_t Sound(int32_t effect) { return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect)); }
  int32_t drip = 0;
};

// Six walkers in a row pass a drip that takes every third: the third and
// the sixth to arrive sink and drop, the others walk on.
TEST_P(GunkDripTest, TheThirdAndSixthWalkerToPassAreTakenAFloorDown) {
  const int8_t walk = GetParam();
  const int32_t step = walk == 2 ? -12 : 12;
  const int32_t first = walk == 2 ? kDripX - 6 : kDripX + 2;
  TestScreen screen;
  std::vector<int32_t> gunks;
  for (int32_t k = 0; k < 6; ++k) gunks.push_back(screen.Gunk(first + k * step, kFloorY, walk));
  drip = screen.Add(kTypeGunkDrip, kDripX, kFloorY + 3, 3, {3, 4});
  Load(screen);
  SingleActor* third = Actor(gunks[2]);
  const int32_t takenAt = walk == 2 ? kDripX - 1 : kDripX - 5;

  EXPECT_LT(FramesUntil([&] { return third->GetState() != walk; }, 100), 100);
  EXPECT_EQ(third->GetState(), walk == 2 ? 9 : 10);
  EXPECT_EQ(third->GetX(), takenAt);
  EXPECT_EQ(Actor(drip)->VarB, 3);
  EXPECT_EQ(Actor(gunks[0])->GetState(), walk);
  EXPECT_EQ(Actor(gunks[1])->GetState(), walk);
  const int32_t sinkEnd = third->GetX() + (walk == 2 ? -2 : 2);
  EXPECT_LT(FramesUntil([&] { return third->GetState() == 20; }, 20), 20);
  EXPECT_EQ(third->GetX(), sinkEnd - 1);
  EXPECT_EQ(third->GetY(), kFloorY);
  const int32_t splashes = Sound(30);
  Frames(2);
  EXPECT_EQ(Sound(30), splashes + 1);
  EXPECT_LT(FramesUntil([&] { return third->GetState() != 20; }, 60), 60);
  EXPECT_EQ(third->GetState(), 4);
  EXPECT_EQ(third->GetY(), kFloorY + 36);
  EXPECT_EQ(third->GetX(), sinkEnd);

  EXPECT_LT(FramesUntil([&] { return Actor(gunks[5])->GetState() == 4; }, 150), 150);
  EXPECT_EQ(Actor(gunks[5])->GetY(), kFloorY + 36);
  EXPECT_EQ(Actor(gunks[5])->GetX(), takenAt + (walk == 2 ? -2 : 2));
  for (int32_t k : {0, 1, 3, 4}) {
    EXPECT_EQ(Actor(gunks[size_t(k)])->GetState(), walk) << k;
    EXPECT_EQ(Actor(gunks[size_t(k)])->GetY(), kFloorY) << k;
  }

  // The next attempt counts afresh.
  Actor(drip)->VarB = 1;
  Actor(drip)->VarC = 9;
  NewAttempt();
  EXPECT_EQ(Actor(drip)->VarB, 3);
  EXPECT_EQ(Actor(drip)->VarC, 4);
}

INSTANTIATE_TEST_SUITE_P(BothWays, GunkDripTest, ::testing::Values(int8_t(2), int8_t(1)));

using GunkDripCountTest = PlayTest;

// Creatures over the drip that do not walk past its pixel are not counted:
// one that starts past it, one turning across it, a puddle lying on it.
TEST_F(GunkDripCountTest, OnlyWalkersAtItsPixelAreCounted) {
  TestScreen screen;
  const int32_t past = screen.Gunk(kDripX, kFloorY, 2);
  const int32_t turning = screen.Gunk(kDripX - 4, kFloorY, 5);
  const int32_t puddle = screen.Gunk(kDripX - 6, kFloorY, 3);
  const int32_t drip = screen.Add(kTypeGunkDrip, kDripX, kFloorY + 3, 3, {1, 4});
  Load(screen);
  Actor(puddle)->SetState(17);
  Actor(puddle)->SetTicksLeft(500);
  Frames(30);
  EXPECT_EQ(Actor(past)->GetState(), 2);
  EXPECT_GT(Actor(past)->GetX(), kDripX + 20);
  EXPECT_EQ(Actor(turning)->GetState(), 2);
  EXPECT_GT(Actor(turning)->GetX(), kDripX);
  EXPECT_EQ(Actor(puddle)->GetState(), 17);
  EXPECT_EQ(Actor(drip)->VarB, 1);
}

class GunkDripEveryTest : public PlayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GunkDripEveryTest, ACountOfOneOrZeroTakesEveryWalker) {
  TestScreen screen;
  const int32_t a = screen.Gunk(kDripX - 3, kFloorY, 2);
  const int32_t b = screen.Gunk(kDripX - 15, kFloorY, 2);
  screen.Add(kTypeGunkDrip, kDripX, kFloorY + 3, 3, {GetParam(), 1});
  Load(screen);
  Frames(20);
  EXPECT_NE(Actor(a)->GetState(), 2);
  EXPECT_NE(Actor(b)->GetState(), 2);
}

INSTANTIATE_TEST_SUITE_P(OneOrZero, GunkDripEveryTest, ::testing::Values(1, 0));

}  // namespace
}  // namespace play_test
