// The fixtures that bring creatures of their own: drips drop them in from
// above after their delays, edges walk them in and take walkers out, props
// lower them on a line until their marker lets them drop, sentries wake
// them when the heroine comes by.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/characters/gunk.h"
#include "elements/characters/gunk_pool.h"
#include "elements/fixtures/creature_release.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "tests/elements/play_scene.h"
#include "tests/fixtures/screen_scene.h"

namespace play_test {
namespace {

constexpr int32_t kFloorGunkY = 143;  // a creature's y on the floor at row 150
constexpr int32_t kEdgeY = 144;       // an edge record's y for that floor

class ReleaseTest : public PlayTest {
 protected:
  int32_t Sound(int32_t effect) { return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect)); }
  // The display rank of the slot's actor, -1 when it is not in the order.
  int32_t RankOf(int32_t slot) const {
    for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
      const DisplayRank* r = scene->rankEntries[i];
      if (r != nullptr && r->actor == slot) return r->rank;
    }
    return -1;
  }
  // The first loading pass alone: the scene as the builders leave it.
  void BuildOnly(const TestScreen& screen) {
    ScreenArchiveBuilder archive;
    archive.Screen(kScreen, screen.builder);
    screenFile = archive.OpenStream();
    ScreenDataFile = screenFile;
    scene = BuildScreenScene(kScreen);
  }
  int32_t Released() {
    int32_t n = 0;
    for (int32_t i = 0; i < gunkPool->count; ++i) n += (*gunkPool)[i]->ready == 0;
    return n;
  }
};

// ---------------------------------------------------------------- drips

TEST_F(ReleaseTest, DripCreaturesWaitAboveThenDropInOnePixelRightAndTakeTheirStates) {
  TestScreen screen;
  const int32_t drip = screen.Add(kTypeDripTp3, 100, 77, 3, {5, 6, 50, 8, 100, 21});
  Load(screen);
  SingleActor* mark = Actor(drip);
  EXPECT_EQ(mark->GetX(), 104);
  EXPECT_EQ(mark->GetY(), -2);
  EXPECT_EQ(mark->GetAnimation()->id, 321);
  EXPECT_EQ(RankOf(drip), 2);
  const int32_t delays[3] = {5, 50, 100};
  for (int32_t k = 1; k <= 3; ++k) {
    SingleActor* gunk = Actor(drip + k);
    EXPECT_EQ(gunk->GetState(), kGunkDroppingIn) << k;
    EXPECT_EQ(gunk->GetX(), 100) << k;
    EXPECT_EQ(gunk->GetY(), kDripGunkWaitingY) << k;
    EXPECT_EQ(gunk->GetTicksLeft(), delays[k - 1]) << k;
    EXPECT_EQ(RankOf(drip + k), 3) << k;
  }
  // Each waits its delay from the attempt's start, then its drop sounds and
  // ends 36 rows lower and a pixel to the right, in its end state (21: a
  // random way).
  Frames(4);
  EXPECT_EQ(Sound(30), 0);
  EXPECT_EQ(Actor(drip + 1)->GetAnimation()->currentFrame, 0);
  Frame();
  EXPECT_EQ(Sound(30), 1);
  EXPECT_EQ(Actor(drip + 1)->GetY(), kDripGunkWaitingY);
  Frames(52 - 1);
  EXPECT_EQ(Actor(drip + 1)->GetState(), kGunkDroppingIn);
  Frame();
  EXPECT_EQ(frame, 5 + 52);
  EXPECT_EQ(Actor(drip + 1)->GetState(), kGunkSettingOffRight);
  EXPECT_EQ(Actor(drip + 1)->GetY(), 27);
  EXPECT_EQ(Actor(drip + 1)->GetX(), 101);
  EXPECT_EQ(Sound(30), 2);  // the second's delay of 50 has run out
  EXPECT_EQ(Actor(drip + 2)->GetY(), kDripGunkWaitingY);
  Frames(50 + 52 - 57 - 1);
  EXPECT_EQ(Actor(drip + 2)->GetState(), kGunkDroppingIn);
  Frame();
  EXPECT_EQ(Actor(drip + 2)->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(Actor(drip + 2)->GetY(), 27);
  EXPECT_EQ(Actor(drip + 2)->GetX(), 101);
  EXPECT_EQ(Sound(30), 3);
  Frames(100 + 52 - 102 - 1);
  EXPECT_EQ(Actor(drip + 3)->GetState(), kGunkDroppingIn);
  Frame();
  const int8_t third = Actor(drip + 3)->GetState();
  EXPECT_TRUE(third == kGunkSettingOffLeft || third == kGunkSettingOffRight) << int(third);
  EXPECT_EQ(Actor(drip + 3)->GetY(), 27);
  EXPECT_EQ(Actor(drip + 3)->GetX(), 101);

  // The next attempt: waiting above again, one row lower than built.
  NewAttempt();
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(Actor(drip + k)->GetState(), kGunkDroppingIn) << k;
    EXPECT_EQ(Actor(drip + k)->GetY(), kDripGunkWaitingY) << k;
    EXPECT_EQ(Actor(drip + k)->GetX(), 100) << k;
    EXPECT_EQ(Actor(drip + k)->GetTicksLeft(), delays[k - 1]) << k;
    EXPECT_EQ(Actor(drip + k)->frozen, 0) << k;
  }
  EXPECT_EQ(Actor(drip + 3)->VarB, 21);
}

TEST_F(ReleaseTest, DripCreaturesAreBuiltTenRowsAboveTheScreen) {
  // The build before the first reset: the scene the loader leaves.
  TestScreen screen;
  const int32_t drip = screen.Add(kTypeDripTp1, 60, 0, 4, {9, 2});
  BuildOnly(screen);
  EXPECT_EQ(Actor(drip + 1)->GetY(), kDripGunkBuiltY);
  EXPECT_EQ(Actor(drip + 1)->GetTicksLeft(), 9);
  EXPECT_EQ(Actor(drip + 1)->VarB, 2);
}

TEST_F(ReleaseTest, AtLayerZeroTheDripMarkIsNeverDrawnButItsCreaturesAre) {
  TestScreen screen;
  const int32_t drip = screen.Add(kTypeDripTp1, 60, 0, 0, {1, 2});
  Load(screen);
  EXPECT_EQ(RankOf(drip), -1);
  EXPECT_EQ(RankOf(drip + 1), 0);
  Frames(60);
  EXPECT_EQ(Actor(drip + 1)->GetY(), 27);
  EXPECT_NE(Actor(drip + 1)->GetX(), 61);  // it walks on
}

// A delay of 0 or less ends the waiting frame at the first update.
TEST_F(ReleaseTest, ADelayOfZeroOrLessDropsAtOnce) {
  TestScreen screen;
  const int32_t a = screen.Add(kTypeDripTp1, 60, 0, 3, {0, 2});
  const int32_t b = screen.Add(kTypeDripTp1, 90, 0, 3, {-7, 2});
  Load(screen);
  Frame();
  EXPECT_EQ(Actor(a + 1)->GetAnimation()->currentFrame, 1);
  EXPECT_EQ(Actor(b + 1)->GetAnimation()->currentFrame, 1);
  EXPECT_EQ(Sound(30), 2);
}

// ---------------------------------------------------------------- edges

struct EdgeSide {
  int32_t side;    // p0
  int32_t waitX;   // where the creature waits
  int8_t walk;     // the walk it comes in with
  int32_t markerX;
  int32_t inX;     // its x as it starts walking
};

class EdgeTest : public ReleaseTest, public ::testing::WithParamInterface<EdgeSide> {};

TEST_P(EdgeTest, TheCreatureWaitsBesideTheEdgeAndWalksInAfterItsDelayAnd24Updates) {
  const EdgeSide c = GetParam();
  TestScreen screen;
  const int32_t edge = screen.Add(kTypeEdgeLr1, 77, kEdgeY, 4, {c.side, 10});
  Load(screen);
  SingleActor* marker = Actor(edge);
  SingleActor* gunk = Actor(edge + 1);
  EXPECT_EQ(marker->GetX(), c.markerX);
  EXPECT_EQ(marker->GetY(), kEdgeY);
  EXPECT_EQ(marker->hidden, 1);
  EXPECT_EQ(gunk->GetX(), c.waitX);
  EXPECT_EQ(gunk->GetY(), kEdgeY - 1);
  EXPECT_EQ(gunk->GetState(), kGunkComingInAtEdge);
  EXPECT_EQ(gunk->VarB, c.walk);
  EXPECT_EQ(gunk->GetTicksLeft(), 10);
  Frames(10 + 24 - 1);
  EXPECT_EQ(gunk->GetState(), kGunkComingInAtEdge);
  EXPECT_EQ(gunk->GetX(), c.waitX);
  Frame();
  EXPECT_EQ(gunk->GetState(), c.walk);
  EXPECT_EQ(gunk->GetX(), c.inX);
  EXPECT_EQ(gunk->GetY(), kFloorGunkY);
  EXPECT_EQ(Sound(32), 0);  // unlike a pad's creature, it comes in silently
}

INSTANTIATE_TEST_SUITE_P(BothSides, EdgeTest,
                         ::testing::Values(EdgeSide{1, -9, 2, -19, -8}, EdgeSide{0, 320, 1, 330, 321},
                                           EdgeSide{2, 320, 1, 330, 321}));

TEST_F(ReleaseTest, EdgeCreaturesAreBuiltOffTheScreenAndEachTakesItsOwnDelay) {
  TestScreen screen;
  const int32_t edge = screen.Add(kTypeEdgeLr3, 0, 120, 4, {1, 3, 40, 80});
  BuildOnly(screen);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(Actor(edge + k)->GetX(), kEdgeGunkBuiltX) << k;
    EXPECT_EQ(Actor(edge + k)->GetY(), 119) << k;
    EXPECT_EQ(Actor(edge + k)->VarB, 2) << k;
  }
  NewAttempt();
  const int32_t delays[3] = {3, 40, 80};
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(Actor(edge + k)->GetX(), kEdgeGunkWaitingLeftX) << k;
    EXPECT_EQ(Actor(edge + k)->GetTicksLeft(), delays[k - 1]) << k;
  }
  // The marker's y is read back: a marker moved in play moves its creatures.
  Actor(edge)->SetY(100);
  NewAttempt();
  EXPECT_EQ(Actor(edge + 2)->GetY(), 99);
}

// A creature of the screen walking out at either edge stops at the marker
// for good: it is in no pool.
TEST_F(ReleaseTest, AnyCreatureWalkingOutStopsAtTheMarker) {
  TestScreen screen;
  const int32_t left = screen.Gunk(10, kFloorGunkY, 1);
  const int32_t right = screen.Gunk(300, kFloorGunkY, 2);
  screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {1, 5000});
  screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {2, 5000});
  Load(screen);
  EXPECT_LT(FramesUntil([&] { return Actor(left)->frozen == 1 && Actor(right)->frozen == 1; }, 60), 60);
  EXPECT_EQ(Actor(left)->GetX(), -19);
  EXPECT_EQ(Actor(right)->GetX(), 324);
  Frames(100);
  EXPECT_EQ(Actor(left)->frozen, 1);
  EXPECT_EQ(Actor(left)->GetX(), -19);
  EXPECT_EQ(Actor(right)->GetX(), 324);
  EXPECT_EQ(Actor(left)->GetState(), kGunkWalkingLeft);
}

// Falling and lying creatures stop there too.
TEST_F(ReleaseTest, TheMarkerFreezesFallingAndPuddledCreaturesAlike) {
  TestScreen screen;
  const int32_t falling = screen.Gunk(-21, 120, 54);
  const int32_t puddle = screen.Gunk(325, kFloorGunkY, 17);
  const int32_t edge = screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {1, 5000});
  screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {0, 5000});
  Load(screen);
  Actor(puddle)->SetTicksLeft(500);
  EXPECT_LT(FramesUntil([&] { return Actor(falling)->frozen == 1; }, 60), 60);
  EXPECT_EQ(Actor(falling)->GetState(), 54);
  EXPECT_EQ(Actor(puddle)->frozen, 1);
  EXPECT_EQ(Actor(puddle)->GetState(), 17);
  EXPECT_EQ(Actor(edge)->frozen, 0);
}

// A pool creature walking out is stopped and handed back: the pad lets it
// out again.
TEST_F(ReleaseTest, APoolCreatureWalkingOutGoesBackToThePoolAndComesOutAgain) {
  TestScreen screen;
  const int32_t pad = screen.Add(kTypeGnkPad, 30, 148, 2, {2, 8, 1, 150});
  screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {1, 5000});
  const int32_t poolFirst = screen.nextSlot;
  Load(screen);
  ASSERT_EQ(GunkPoolFirst, poolFirst);
  SingleActor* first = Actor(poolFirst);
  EXPECT_LT(FramesUntil([&] { return Released() == 1; }, 20), 20);
  EXPECT_LT(FramesUntil([&] { return first->frozen == 1; }, 140), 140);
  EXPECT_EQ(first->GetX(), -19);
  EXPECT_EQ(Released(), 0);
  EXPECT_EQ((*gunkPool)[0]->ready, 1);
  // The second release takes the same creature again.
  EXPECT_LT(FramesUntil([&] { return Released() == 1; }, 150), 150);
  EXPECT_EQ(first->GetState(), kGunkComingOut);
  EXPECT_EQ(first->frozen, 0);
  EXPECT_EQ(first->GetX(), 30);
  EXPECT_EQ(Actor(poolFirst + 1)->hidden, 1);
  EXPECT_EQ(Actor(pad)->GetState(), kPadClosing);
}

TEST_F(ReleaseTest, TheHeroinePassesTheMarkerAndHerShotsStopThereAsAtAWall) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(40, 126, 3, {2, 0, 0, 0});
  const int32_t edge = screen.Add(kTypeEdgeLr1, 0, kEdgeY, 4, {1, 5000});
  Load(screen);
  Hold({InputFire});
  Frame();
  Release();
  // The flame flies left and stops at the marker.
  SingleActor* shot = Actor(heroine + 2);
  EXPECT_LT(FramesUntil([&] { return shot->GetState() == 3; }, 40), 40);  // its impact, flying left
  EXPECT_EQ(shot->VarC, -19);
  EXPECT_EQ(shot->GetX(), -18);
  EXPECT_EQ(Actor(edge)->frozen, 0);
  // She stands on it, untouched.
  Actor(heroine)->SetX(-22);
  Frames(3);
  EXPECT_EQ(Actor(heroine)->frozen, 0);
  EXPECT_EQ(Actor(heroine)->GetX(), -22);
}

// ---------------------------------------------------------------- props

class PropTest : public ReleaseTest {
 protected:
  // A prop marker at (100, kPropY) with three creatures.
  static constexpr int32_t kPropY = 150;
};

TEST_F(PropTest, CreaturesHangDownOnTheLineAndDropAtTheirMarker) {
  TestScreen screen;
  const int32_t prop = screen.Add(kTypeProp3, 100, kPropY, 3, {5, 6, 30, 8, 60, 26});
  Load(screen);
  SingleActor* marker = Actor(prop);
  EXPECT_EQ(marker->hidden, 1);
  EXPECT_EQ(marker->VarF, 3);
  EXPECT_EQ(marker->VarG, 0);
  SingleActor* gunk = Actor(prop + 1);
  EXPECT_EQ(gunk->GetState(), kGunkWaitingAbove);
  EXPECT_EQ(gunk->GetX(), 100);
  EXPECT_EQ(gunk->GetY(), kPropGunkWaitingY);
  EXPECT_EQ(gunk->VarA, kGunkHanging);
  EXPECT_EQ(gunk->VarB, 6);
  Frames(5);
  EXPECT_EQ(gunk->GetState(), kGunkHanging);
  const int32_t y0 = gunk->GetY();
  Frame();
  EXPECT_EQ(gunk->GetY(), y0 + 1);
  Frames(10);
  EXPECT_EQ(gunk->GetY(), y0 + 11);
  EXPECT_LT(FramesUntil([&] { return gunk->GetState() != kGunkHanging; }, 200), 200);
  EXPECT_EQ(gunk->GetState(), kGunkDroppingFromLine);
  EXPECT_EQ(gunk->GetAnimation()->currentFrame, kPropReleaseFrame);
  EXPECT_EQ(gunk->GetY(), kPropY - 10);
  EXPECT_EQ(marker->VarG, 1);
  EXPECT_EQ(marker->frozen, 0);
  const int32_t released = int32_t(frame);
  EXPECT_LT(FramesUntil([&] { return gunk->GetState() != kGunkDroppingFromLine; }, 10), 10);
  EXPECT_EQ(frame - released, 3);
  EXPECT_EQ(gunk->GetState(), kGunkSettingOffRight);
  EXPECT_EQ(gunk->GetY(), kPropY - 7);
  EXPECT_EQ(gunk->GetX(), 101);
  EXPECT_EQ(Sound(35), 0);  // the drop starts past its sounds

  EXPECT_LT(FramesUntil([&] { return marker->VarG == 2; }, 200), 200);
  EXPECT_EQ(marker->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return marker->frozen == 1; }, 200), 200);
  EXPECT_EQ(marker->VarG, 2);
  EXPECT_EQ(Actor(prop + 3)->GetState(), kGunkDroppingFromLine);
  Frames(5);
  EXPECT_EQ(Actor(prop + 2)->GetY(), kPropY - 7);
  EXPECT_EQ(Actor(prop + 3)->GetY(), kPropY - 7);

  // The reset re-arms the marker and hangs the creatures up again.
  Actor(prop)->SetX(100);
  NewAttempt();
  EXPECT_EQ(marker->frozen, 0);
  EXPECT_EQ(marker->VarG, 0);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(Actor(prop + k)->GetState(), kGunkWaitingAbove) << k;
    EXPECT_EQ(Actor(prop + k)->GetY(), kPropGunkWaitingY) << k;
    EXPECT_EQ(Actor(prop + k)->GetX(), 100) << k;
    EXPECT_EQ(Actor(prop + k)->VarA, kGunkHanging) << k;
  }
  EXPECT_EQ(Actor(prop + 3)->VarB, 26);
  EXPECT_EQ(Actor(prop + 2)->GetTicksLeft(), 30);
}

TEST_F(PropTest, APropOfOneFreezesAfterItsCreatureAndOnlyItsOwnCreatureDrops) {
  TestScreen screen;
  // The upper prop's creature waits; the lower prop's creature passes the
  // upper marker on its way down.
  const int32_t upper = screen.Add(kTypeProp1, 100, 60, 3, {5000, 6});
  const int32_t lower = screen.Add(kTypeProp1, 100, kPropY, 3, {1, 8});
  Load(screen);
  SingleActor* passing = Actor(lower + 1);
  EXPECT_LT(FramesUntil([&] { return passing->GetY() > 70; }, 200), 200);
  EXPECT_EQ(passing->GetState(), kGunkHanging);
  EXPECT_EQ(Actor(upper)->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return passing->GetState() != kGunkHanging; }, 200), 200);
  EXPECT_EQ(passing->GetY(), kPropY - 10);
  EXPECT_EQ(Actor(lower)->frozen, 1);
  EXPECT_EQ(Actor(upper + 1)->GetState(), kGunkWaitingAbove);
}

// Only a hanging creature is let go; a frozen marker meets nothing.
TEST_F(PropTest, TheMarkerLetsGoOnlyItsOwnHangingCreatures) {
  TestScreen screen;
  const int32_t prop = screen.Add(kTypeProp3, 100, kPropY, 3, {5000, 6, 5000, 6, 5000, 6});
  const int32_t stranger = screen.Gunk(100, kPropY - 10, 28);
  Load(screen);
  CurrentPairSelf = prop;
  for (int8_t s : {17, 54, 0}) {
    Actor(prop + 1)->SetState(s);
    CurrentPairOther = prop + 1;
    EXPECT_EQ(ReleasePropGunks(), -1);
    EXPECT_EQ(Actor(prop + 1)->GetState(), s);
  }
  Frame();
  EXPECT_EQ(Actor(stranger)->GetState(), kGunkHanging);
  EXPECT_EQ(Actor(prop)->VarG, 0);
  // Its own creature in state 28 at the marker, while the marker is frozen.
  Actor(prop)->SetFrozen(1);
  Actor(prop + 2)->SetState(kGunkHanging);
  Actor(prop + 2)->SetX(100);
  Actor(prop + 2)->SetY(kPropY - 10);
  Frame();
  EXPECT_EQ(Actor(prop + 2)->GetState(), kGunkHanging);
  Actor(prop)->SetFrozen(0);
  Frame();
  EXPECT_EQ(Actor(prop + 2)->GetState(), kGunkDroppingFromLine);
  EXPECT_EQ(Actor(prop)->VarG, 1);
}

// ---------------------------------------------------------------- sentries

constexpr int32_t kHerY = 126;
constexpr int32_t kPointY = 140;

struct WakeCase {
  int32_t herX;
  int8_t state;  // the creature's state once woken
};

class SentryWakeTest : public ReleaseTest, public ::testing::WithParamInterface<WakeCase> {};

// The creature stands at x 150 out of her reach; she stands on the point.
TEST_P(SentryWakeTest, TheCreatureSetsOffTowardsHerAndThePointFreezes) {
  const WakeCase c = GetParam();
  TestScreen screen;
  screen.Heroine(c.herX, kHerY, 0);
  const int32_t sentry = screen.Add(kTypeSentry1, c.herX + 5, kPointY, 4, {150, 60});
  Load(screen);
  EXPECT_EQ(Actor(sentry)->hidden, 1);
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkStanding);
  EXPECT_EQ(Actor(sentry + 1)->GetX(), 150);
  EXPECT_EQ(Actor(sentry + 1)->GetY(), 60);
  Frame();
  EXPECT_EQ(Actor(sentry + 1)->GetState(), c.state);
  EXPECT_EQ(Actor(sentry)->frozen, 1);

  NewAttempt();
  EXPECT_EQ(Actor(sentry)->frozen, 0);
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkStanding);
  EXPECT_EQ(Actor(sentry + 1)->GetX(), 150);
  EXPECT_EQ(Actor(sentry + 1)->GetY(), 60);
}

INSTANTIATE_TEST_SUITE_P(HerSide, SentryWakeTest,
                         ::testing::Values(WakeCase{100, kGunkSettingOffLeft}, WakeCase{200, kGunkSettingOffRight},
                                           WakeCase{150, kGunkSettingOffRight}));

TEST_F(ReleaseTest, TheSentryActsOnlyWhileSheTouchesItsPoint) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(40, kHerY, 0);
  const int32_t sentry = screen.Add(kTypeSentry1, 120, kPointY, 4, {200, 60});
  Load(screen);
  Frames(5);
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkStanding);
  EXPECT_EQ(Actor(sentry)->frozen, 0);
  Actor(heroine)->SetX(114);
  Frame();
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(Actor(sentry)->frozen, 1);
}

// SENTRY_4: the woken creature holds its frame for the point's delay and is
// harmless meanwhile; then it sets off and catches her.
TEST_F(ReleaseTest, TheDelayedSentryCreatureWaitsItsDelayHarmlessly) {
  TestScreen screen;
  screen.Heroine(100, kHerY, 0);
  const int32_t sentry = screen.Add(kTypeSentry4, 105, kPointY, 4, {104, kFloorGunkY, 40});
  Load(screen);
  EXPECT_EQ(Actor(sentry)->VarA, 40);
  EXPECT_EQ(Frame(), -1);
  SingleActor* gunk = Actor(sentry + 1);
  EXPECT_EQ(gunk->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(gunk->GetTicksLeft(), 40);
  EXPECT_EQ(Actor(sentry)->frozen, 1);
  EXPECT_EQ(Frames(40 - 3), -1);
  EXPECT_EQ(gunk->GetX(), 104);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_EQ(Frames(5), 53);
  EXPECT_EQ(services.loseAttempts, std::vector<int32_t>{1});
}

// A creature still held on its frame keeps the point armed; once its frame
// runs down the next touch wakes it.
TEST_F(ReleaseTest, TheSingleSentryWaitsForAHeldCreatureThenFreezes) {
  TestScreen screen;
  screen.Heroine(100, kHerY, 0);
  const int32_t sentry = screen.Add(kTypeSentry1, 105, kPointY, 4, {150, 60});
  Load(screen);
  Actor(sentry + 1)->SetTicksLeft(10);
  Frames(7);
  EXPECT_EQ(Actor(sentry)->frozen, 0);
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkStanding);
  Frame();
  EXPECT_EQ(Actor(sentry)->frozen, 1);
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkSettingOffLeft);
}

TEST_F(ReleaseTest, TheThreeSentryStaysArmedWhileOneOfItsStandingCreaturesWaits) {
  TestScreen screen;
  screen.Heroine(100, kHerY, 0);
  const int32_t sentry = screen.Add(kTypeSentry3, 105, kPointY, 4, {40, 60, 150, 60, 200, 60});
  Load(screen);
  Actor(sentry + 3)->SetTicksLeft(10);
  Frame();
  EXPECT_EQ(Actor(sentry + 1)->GetState(), kGunkSettingOffRight);
  EXPECT_EQ(Actor(sentry + 2)->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(Actor(sentry + 3)->GetState(), kGunkStanding);
  EXPECT_EQ(Actor(sentry)->frozen, 0);
  EXPECT_LT(FramesUntil([&] { return Actor(sentry)->frozen == 1; }, 20), 20);
  EXPECT_EQ(Actor(sentry + 3)->GetState(), kGunkSettingOffLeft);
}

// A creature shot before she reaches the point is not sent off; the point
// freezes all the same (SENTRY_1 at once, SENTRY_3 once no standing
// creature waits).
TEST_F(ReleaseTest, AShotSentryCreatureIsNotSentOffYetThePointFreezes) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(100, kHerY, 4, {2, 0, 0, 0});
  const int32_t one = screen.Add(kTypeSentry1, 40, kPointY, 4, {150, 139});
  const int32_t three = screen.Add(kTypeSentry3, 40, kPointY, 4, {150, 20, 250, 20, 260, 20});
  Load(screen);
  Hold({InputFire});
  EXPECT_LT(FramesUntil([&] { return Actor(one + 1)->GetState() == 16; }, 20), 20);
  Release();
  Actor(three + 2)->SetState(16);
  Actor(heroine)->SetX(36);
  Frames(2);
  EXPECT_EQ(Actor(one)->frozen, 1);
  EXPECT_EQ(Actor(one + 1)->GetState(), 16);
  EXPECT_EQ(Actor(three)->frozen, 1);
  EXPECT_EQ(Actor(three + 1)->GetState(), kGunkSettingOffLeft);
  EXPECT_EQ(Actor(three + 2)->GetState(), 16);
}

// Without a heroine the wake actions leave everything as it is.
TEST_F(ReleaseTest, WithoutAHeroineTheWakeActionsDoNothing) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(100, kHerY, 0);
  const int32_t one = screen.Add(kTypeSentry1, 105, kPointY, 4, {150, 60});
  const int32_t three = screen.Add(kTypeSentry3, 105, kPointY, 4, {150, 60, 40, 60, 200, 60});
  const int32_t four = screen.Add(kTypeSentry4, 105, kPointY, 4, {150, 60, 30});
  Load(screen);
  HeroineSlot = kNoHeroine;
  CurrentPairOther = heroine;
  const std::pair<int32_t, ActionRoutine> actions[] = {
      {one, &WakeSentryGunk}, {three, &WakeSentryGunks}, {four, &WakeSentryGunkDelayed}};
  for (const auto& [point, action] : actions) {
    CurrentPairSelf = point;
    EXPECT_EQ(action(), -1);
    EXPECT_EQ(Actor(point)->frozen, 0);
    EXPECT_EQ(Actor(point + 1)->GetState(), kGunkStanding);
  }
  // Nor in play: she touches all three points and nothing wakes.
  Frames(3);
  for (int32_t point : {one, three, four}) {
    EXPECT_EQ(Actor(point)->frozen, 0);
    EXPECT_EQ(Actor(point + 1)->GetState(), kGunkStanding);
  }
}

}  // namespace
}  // namespace play_test
