// The creature pool and its pads: a pad opens after its delay (or once the
// heroine has left it that long), lets pooled creatures out one by one, not
// while she stands on it, closes after its count; pads share the pool; the
// attempt reset puts everything back.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/gunk_pool.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

constexpr int32_t kPadX = 100;
constexpr int32_t kPadY = 148;

class GunkPoolTest : public PlayTest {
 protected:
  SingleActor* Pad() { return Actor(pad); }
  SingleActor* Timer() { return Actor(pad + 1); }
  SingleActor* PoolGunk(int32_t k) { return Actor(GunkPoolFirst + k); }
  int32_t Released() {
    int32_t n = 0;
    for (int32_t i = 0; i < gunkPool->count; ++i) n += (*gunkPool)[i]->ready == 0;
    return n;
  }
  int32_t Sound(int32_t effect) { return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect)); }
  // The pool's creatures are in the slots after the records'.
  void LoadPool(TestScreen& screen) {
    poolFirst = screen.nextSlot;
    Load(screen);
  }

  int32_t pad = 0;
  int32_t poolFirst = 0;
};

TEST_F(GunkPoolTest, ThePoolFollowsTheRecordsHiddenFrozenAndReady) {
  TestScreen screen;
  screen.Gunk(20, 143, 1);
  pad = screen.Add(kTypeGnkPad, kPadX, kPadY, 2, {2, 6, 10, 30});
  LoadPool(screen);
  EXPECT_EQ(GunkPoolFirst, poolFirst);
  EXPECT_EQ(GunkPoolLast, poolFirst + GunkPoolSize - 1);
  ASSERT_EQ(gunkPool->count, GunkPoolSize);
  for (int32_t k = 0; k < GunkPoolSize; ++k) {
    EXPECT_EQ((*gunkPool)[k]->actor, poolFirst + k);
    EXPECT_EQ((*gunkPool)[k]->ready, 1);
    EXPECT_EQ(PoolGunk(k)->GetState(), 1);
    EXPECT_EQ(PoolGunk(k)->hidden, 1);
    EXPECT_EQ(PoolGunk(k)->frozen, 1);
    EXPECT_TRUE(IsPoolGunk(poolFirst + k));
  }
  EXPECT_FALSE(IsPoolGunk(poolFirst - 1));
  EXPECT_FALSE(IsPoolGunk(poolFirst + GunkPoolSize));
  EXPECT_EQ(Timer()->hidden, 1);
  EXPECT_EQ(Timer()->frozen, 1);
}

TEST_F(GunkPoolTest, AScreenWithoutAPadHasNoPool) {
  GunkPoolFirst = 3;
  GunkPoolLast = 42;
  TestScreen screen;
  screen.Gunk(20, 143, 1);
  Load(screen);
  EXPECT_EQ(GunkPoolFirst, -1);
  EXPECT_EQ(GunkPoolLast, -1);
  EXPECT_FALSE(IsPoolGunk(0));
}

// No heroine on this screen: her test at the release finds nobody.
TEST_F(GunkPoolTest, APadOpensAfterItsDelayAndLetsCreaturesOutUntilItsCountCloses) {
  TestScreen screen;
  pad = screen.Add(kTypeGnkPad, kPadX, kPadY, 2, {2, 6, 10, 30});
  LoadPool(screen);
  Frames(9);
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
  EXPECT_EQ(Pad()->GetY(), kPadY);
  Frame();
  EXPECT_EQ(Pad()->GetState(), kPadOpening);
  EXPECT_EQ(Pad()->GetY(), kPadY - 10);
  EXPECT_EQ(Timer()->frozen, 0);

  Frames(3);
  EXPECT_EQ(Released(), 0);
  Frame();
  EXPECT_EQ(frame, 14);
  SingleActor* first = PoolGunk(0);
  EXPECT_EQ(Released(), 1);
  EXPECT_EQ(first->GetState(), kGunkComingOut);
  EXPECT_EQ(first->GetX(), kPadX);
  EXPECT_EQ(first->GetY(), kPadY - 10 + 5);
  EXPECT_EQ(first->hidden, 0);
  EXPECT_EQ(first->frozen, 0);
  EXPECT_EQ(Pad()->VarA, 1);
  Frames(2);
  EXPECT_EQ(Pad()->GetState(), kPadOpen);
  EXPECT_EQ(Sound(32), 1);
  EXPECT_LT(FramesUntil([&] { return first->GetState() != kGunkComingOut; }, 30), 30);
  EXPECT_EQ(first->GetState(), 6);
  EXPECT_EQ(first->GetX(), kPadX + 1);

  // The second release, 30 updates after the first, closes the pad: 40
  // updates on the closing's first frame, the release's own update (the
  // timer runs before its pad) among them, then four more frames.
  EXPECT_LT(FramesUntil([&] { return Released() == 2; }, 40), 40);
  EXPECT_EQ(frame, 14 + 30);
  EXPECT_EQ(Pad()->GetState(), kPadClosing);
  EXPECT_EQ(Pad()->GetTicksLeft(), 40 - 1);
  EXPECT_EQ(Timer()->frozen, 1);
  EXPECT_EQ(Pad()->VarA, 1);
  EXPECT_EQ(PoolGunk(1)->GetState(), kGunkComingOut);
  Frames(39 + 3);
  EXPECT_EQ(Pad()->GetState(), kPadClosing);
  EXPECT_EQ(Pad()->GetY(), kPadY - 10);
  Frame();
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
  EXPECT_EQ(Pad()->GetY(), kPadY);
  EXPECT_EQ(Pad()->frozen, 1);
  Frames(200);
  EXPECT_EQ(Released(), 2);
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
}

// A count of 1, or 0, lets one creature out and closes the pad at once.
class GunkPadCountTest : public GunkPoolTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GunkPadCountTest, TheFirstReleaseClosesThePad) {
  TestScreen screen;
  pad = screen.Add(kTypeGnkPad, kPadX, kPadY, 2, {GetParam(), 21, 1, 5});
  LoadPool(screen);
  EXPECT_LT(FramesUntil([&] { return Released() == 1; }, 20), 20);
  EXPECT_EQ(Pad()->GetState(), kPadClosing);
  EXPECT_EQ(Pad()->GetTicksLeft(), 40 - 1);
  Frames(100);
  EXPECT_EQ(Released(), 1);
}

INSTANTIATE_TEST_SUITE_P(OneOrZero, GunkPadCountTest, ::testing::Values(1, 0));

struct StandCase {
  int32_t dx;  // her x against the pad's
  int32_t dy;  // her y against the open pad's y - 12
  bool released;
};

class GunkPadStandTest : public GunkPoolTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(GunkPadStandTest, NoCreatureComesOutWhileSheStandsOnTheOpenPad) {
  const StandCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kPadX + c.dx, kPadY - 10 - 12 + c.dy, 0);
  pad = screen.Add(kTypeGnkPad, kPadX, kPadY, 2, {5, 6, 1, 30});
  LoadPool(screen);
  Frames(1 + 4);  // open, then the first release is due
  EXPECT_EQ(Pad()->GetY(), kPadY - 10);
  EXPECT_EQ(Released(), c.released ? 1 : 0);
  EXPECT_EQ(Pad()->VarA, c.released ? 4 : 5);
  if (c.released) return;
  // The next try comes a full interval later; she has stepped off by then.
  Actor(heroine)->SetX(kPadX + 60);
  Frames(29);
  EXPECT_EQ(Released(), 0);
  Frame();
  EXPECT_EQ(Released(), 1);
  EXPECT_EQ(Pad()->VarA, 4);
}

INSTANTIATE_TEST_SUITE_P(Bounds, GunkPadStandTest,
                         ::testing::Values(StandCase{-17, 0, true}, StandCase{-16, 0, false},
                                           StandCase{0, 0, false}, StandCase{12, 0, false},
                                           StandCase{13, 0, true}, StandCase{0, -1, true},
                                           StandCase{0, 1, true}));

TEST_F(GunkPoolTest, AWaitingPadStaysShutWhileSheTouchesItAndOpensItsDelayAfter) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kPadX - 2, 126, 0);
  pad = screen.Add(kTypeGnkPadWa, kPadX, kPadY, 2, {3, 21, 20, 8});
  LoadPool(screen);
  EXPECT_EQ(Pad()->GetTicksLeft(), 0xFFFF);
  Frames(100);
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
  EXPECT_EQ(Pad()->GetTicksLeft(), 20);
  Actor(heroine)->SetX(kPadX + 60);
  Frames(19);
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
  Frame();
  EXPECT_EQ(Pad()->GetState(), kPadOpening);
  EXPECT_EQ(Pad()->GetY(), kPadY - 10);
  Frames(4);
  EXPECT_EQ(Released(), 1);
  // Open, it no longer takes her touches.
  Actor(heroine)->SetX(kPadX - 2);
  Actor(heroine)->SetY(kPadY - 10 - 22);
  EXPECT_LT(FramesUntil([&] { return Released() == 3; }, 40), 40);
  EXPECT_EQ(Pad()->GetState(), kPadClosing);
}

TEST_F(GunkPoolTest, AnUntouchedWaitingPadOpensAfter65535Updates) {
  TestScreen screen;
  pad = screen.Add(kTypeGnkPadWa, kPadX, kPadY, 2, {3, 21, 20, 8});
  LoadPool(screen);
  for (int32_t k = 0; k < 0xFFFF - 1; ++k) scene->Update();
  EXPECT_EQ(Pad()->GetState(), kPadClosed);
  EXPECT_EQ(Pad()->GetTicksLeft(), 1);
  scene->Update();
  EXPECT_EQ(Pad()->GetState(), kPadOpening);
}

TEST_F(GunkPoolTest, PadsShareThePoolAndIdleWhenItIsEmptyUntilTheResetPutsAllBack) {
  TestScreen screen;
  pad = screen.Add(kTypeGnkPad, 60, kPadY, 2, {30, 6, 1, 2});
  const int32_t other = screen.Add(kTypeGnkPadWa, 220, kPadY, 2, {30, 8, 1, 2});
  LoadPool(screen);
  Frames(3);  // the waiting pad has no heroine to wait for: it opens in its own time
  EXPECT_EQ(Actor(other)->GetState(), kPadClosed);
  Actor(other)->SetTicksLeft(1);
  EXPECT_LT(FramesUntil([&] { return Released() == GunkPoolSize; }, 200), 200);
  const int32_t left = Pad()->VarA;
  const int32_t otherLeft = Actor(other)->VarA;
  EXPECT_EQ(60 - left - otherLeft, GunkPoolSize);
  EXPECT_GT(left, 0);
  EXPECT_GT(otherLeft, 0);
  Frames(50);
  EXPECT_EQ(Pad()->VarA, left);
  EXPECT_EQ(Actor(other)->VarA, otherLeft);
  EXPECT_EQ(Pad()->GetState(), kPadOpen);
  EXPECT_EQ(Actor(other)->GetState(), kPadOpen);
  EXPECT_EQ(Timer()->frozen, 0);

  NewAttempt();
  EXPECT_EQ(Released(), 0);
  for (int32_t k = 0; k < GunkPoolSize; ++k) {
    EXPECT_EQ(PoolGunk(k)->GetState(), 1) << k;
    EXPECT_EQ(PoolGunk(k)->hidden, 1) << k;
    EXPECT_EQ(PoolGunk(k)->frozen, 1) << k;
  }
  for (int32_t p : {pad, other}) {
    EXPECT_EQ(Actor(p)->GetState(), kPadClosed);
    EXPECT_EQ(Actor(p)->GetY(), kPadY);
    EXPECT_EQ(Actor(p)->frozen, 0);
    EXPECT_EQ(Actor(p)->VarA, 30);
    EXPECT_EQ(Actor(p + 1)->frozen, 1);
    EXPECT_EQ(Actor(p + 1)->GetState(), 0);
  }
  EXPECT_EQ(Pad()->VarB, 6);
  EXPECT_EQ(Pad()->GetTicksLeft(), 1);
  EXPECT_EQ(Actor(other)->GetTicksLeft(), 0xFFFF);
  // And the next attempt plays the same way.
  Actor(other)->SetTicksLeft(1);
  EXPECT_LT(FramesUntil([&] { return Released() == GunkPoolSize; }, 200), 200);
}

TEST_F(GunkPoolTest, ACreatureHandedBackComesOutAgain) {
  TestScreen screen;
  pad = screen.Add(kTypeGnkPad, kPadX, kPadY, 2, {45, 6, 1, 1});
  LoadPool(screen);
  EXPECT_LT(FramesUntil([&] { return Released() == GunkPoolSize; }, 200), 200);
  ReturnToGunkPool(GunkPoolFirst + 7);
  ReturnToGunkPool(GunkPoolFirst - 1);  // not a pool creature: nothing
  EXPECT_EQ(Released(), GunkPoolSize - 1);
  PoolGunk(7)->SetState(3);
  Frame();
  EXPECT_EQ(Released(), GunkPoolSize);
  EXPECT_EQ(PoolGunk(7)->GetState(), kGunkComingOut);
  EXPECT_EQ(PoolGunk(7)->GetX(), kPadX);
}

}  // namespace
}  // namespace play_test
