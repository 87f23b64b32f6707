// Chutes: the mouth's every-n-th count in each direction, the end that
// takes only a creature travelling in the chute, a whole trip from mouth to
// end and on, the count's reset and the end record the loader refuses.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "elements/fixtures/chute.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class ChuteTest : public PlayTest {};

// A row of creatures walking across a mouth at (100, 106): which ones drop in.
struct CountCase {
  int32_t everyLeft, everyRight;
  int8_t walk;
  int32_t creatures;
  std::set<int32_t> dropped;  // by order of arrival
  int32_t dropX;
};

class ChuteCountTest : public ChuteTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ChuteCountTest, TheNthCreatureDropsIn) {
  const CountCase c = GetParam();
  TestScreen screen;
  const int32_t mouth = screen.Add(kTypeChutEnt, 100, 106, 3, {c.everyLeft, c.everyRight});
  std::vector<int32_t> gunks;
  for (int32_t k = 0; k < c.creatures; ++k) {
    gunks.push_back(screen.Gunk(c.walk == 1 ? 140 + 10 * k : 80 - 10 * k, 100, c.walk));
  }
  Load(screen);
  EXPECT_EQ(Actor(mouth)->hidden, 1);
  // Each creature's position when it left its walk, by order of arrival.
  std::vector<std::pair<int32_t, int32_t>> left(size_t(c.creatures), {0, 0});
  std::vector<int8_t> state(size_t(c.creatures), c.walk);
  for (int32_t f = 0; f < 30 + 10 * c.creatures; ++f) {
    Frame();
    for (int32_t k = 0; k < c.creatures; ++k) {
      SingleActor* g = Actor(gunks[size_t(k)]);
      if (state[size_t(k)] == c.walk && g->GetState() != c.walk) {
        state[size_t(k)] = g->GetState();
        left[size_t(k)] = {g->GetX(), g->GetY()};
      }
    }
  }
  for (int32_t k = 0; k < c.creatures; ++k) {
    if (c.dropped.count(k) == 1) {
      EXPECT_EQ(state[size_t(k)], c.walk == 1 ? 47 : 48) << k;
      EXPECT_EQ(left[size_t(k)].first, c.dropX) << k;
      EXPECT_EQ(left[size_t(k)].second, 98) << k;
    } else {
      EXPECT_EQ(state[size_t(k)], c.walk) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ChuteCountTest,
    ::testing::Values(
        // Every third walking left: the third and the sixth, at x 112, 2 higher.
        CountCase{3, 0, 1, 6, {2, 5}, 112},
        // 0 and 1 take every one; the other direction's count does not matter.
        CountCase{0, 5, 1, 2, {0, 1}, 112}, CountCase{1, 5, 1, 2, {0, 1}, 112},
        // Walking right: at x 94, x kept.
        CountCase{5, 0, 2, 2, {0, 1}, 94}, CountCase{5, 1, 2, 2, {0, 1}, 94},
        CountCase{0, 2, 2, 4, {1, 3}, 94}));

// The end meets creatures in any state; only a creature travelling in the
// chute (state 13) drops out, by the end's kind.
struct EndCase {
  int32_t kind;
  int8_t creatureState;
  int8_t after;
  int32_t x, y;
};

class ChuteEndTest : public ChuteTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ChuteEndTest, OnlyATravellingCreatureDropsOut) {
  const EndCase c = GetParam();
  TestScreen screen;
  const int32_t end = screen.Add(kTypeChutExt, 116, 130, 3, {c.kind, 2});
  const int32_t gunk = screen.Gunk(116, 120, 0);
  Load(screen);
  EXPECT_EQ(Actor(end)->hidden, 1);
  SingleActor* g = Actor(gunk);
  g->SetState(c.creatureState);
  g->VarB = 21;
  CurrentPairOther = gunk;
  CurrentPairSelf = end;
  EXPECT_EQ(LeaveChute(), -1);
  EXPECT_EQ(g->GetState(), c.after);
  EXPECT_EQ(g->GetX(), c.x);
  EXPECT_EQ(g->GetY(), c.y);
  EXPECT_EQ(g->VarB, c.creatureState == 13 ? 2 : 21);
}

INSTANTIATE_TEST_SUITE_P(States, ChuteEndTest,
                         ::testing::Values(EndCase{8, 13, 15, 112, 124}, EndCase{0, 13, 14, 112, 122},
                                           EndCase{7, 13, 14, 112, 122}, EndCase{8, 1, 1, 116, 120},
                                           EndCase{8, 2, 2, 116, 120}, EndCase{8, 14, 14, 116, 120},
                                           EndCase{8, 47, 47, 116, 120}, EndCase{8, 17, 17, 116, 120},
                                           EndCase{8, 0, 0, 116, 120}));

// Both drop-ins end 16 pixels right of the mouth's x, where the end stands.
class ChuteTripTest : public ChuteTest, public ::testing::WithParamInterface<int8_t> {};

TEST_P(ChuteTripTest, FromTheMouthToTheEndAndOnInTheEndsState) {
  const int8_t walk = GetParam();
  const int8_t away = walk == 1 ? 2 : 1;
  TestScreen screen;
  screen.Add(kTypeChutEnt, 100, 106, 3, {0, 0});
  screen.Add(kTypeChutExt, 116, 130, 3, {0, away});
  const int32_t gunk = screen.Gunk(walk == 1 ? 140 : 80, 100, walk);
  Load(screen);
  SingleActor* g = Actor(gunk);
  EXPECT_LT(FramesUntil([&] { return g->GetState() == 13; }, 100), 100);
  EXPECT_EQ(g->GetX(), 116);
  EXPECT_EQ(g->GetY(), 104);
  EXPECT_LT(FramesUntil([&] { return g->GetState() == 14; }, 200), 200);
  EXPECT_EQ(g->GetX(), 112);
  const int32_t dropY = g->GetY();
  // At the end of the drop it walks the way the end says.
  EXPECT_LT(FramesUntil([&] { return g->GetState() == away; }, 100), 100);
  EXPECT_EQ(g->GetX(), 113);
  EXPECT_EQ(g->GetY(), dropY + 39);
  const int32_t x = g->GetX();
  Frames(5);
  EXPECT_EQ(g->GetX(), x + (away == 2 ? 5 : -5));
}

INSTANTIATE_TEST_SUITE_P(Ways, ChuteTripTest, ::testing::Values(int8_t{1}, int8_t{2}));

// Kind 8 and after-state 26: the low drop, then the turn toward her.
class ChuteFacingTest : public ChuteTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ChuteFacingTest, ALowDropThenFacesTheHeroine) {
  const int32_t heroineX = GetParam();
  TestScreen screen;
  screen.Heroine(heroineX, 60, 0);
  const int32_t end = screen.Add(kTypeChutExt, 116, 130, 3, {8, 26});
  const int32_t gunk = screen.Gunk(116, 120, 0);
  Load(screen);
  SingleActor* g = Actor(gunk);
  g->SetState(13);
  CurrentPairOther = gunk;
  CurrentPairSelf = end;
  LeaveChute();
  EXPECT_EQ(g->GetState(), 15);
  EXPECT_EQ(g->VarB, 26);
  // The drop ends in the turn toward her: 8 when she is to the left.
  EXPECT_LT(FramesUntil([&] { return g->GetState() != 15; }, 100), 100);
  EXPECT_EQ(g->GetState(), heroineX < g->GetX() ? 8 : 6);
}

INSTANTIATE_TEST_SUITE_P(Sides, ChuteFacingTest, ::testing::Values(20, 250));

TEST_F(ChuteTest, EveryAttemptStartsTheCountsAfresh) {
  TestScreen screen;
  const int32_t mouth = screen.Add(kTypeChutEnt, 100, 106, 3, {3, 3});
  screen.Gunk(140, 100, 1);
  screen.Gunk(150, 100, 1);
  screen.Gunk(80, 100, 2);
  Load(screen);
  Frames(30);
  EXPECT_EQ(Actor(mouth)->VarB, 2);
  EXPECT_EQ(Actor(mouth)->VarD, 1);
  NewAttempt();
  EXPECT_EQ(Actor(mouth)->VarA, 3);
  EXPECT_EQ(Actor(mouth)->VarB, 0);
  EXPECT_EQ(Actor(mouth)->VarC, 3);
  EXPECT_EQ(Actor(mouth)->VarD, 0);
  // The same two walk across again and are let pass again.
  Frames(30);
  EXPECT_EQ(Actor(mouth)->VarB, 2);
}

// The after-state words of an end: a state the creature has, or the low
// byte 21 or the word 26, which pick a facing.
TEST_F(ChuteTest, AnEndWhoseAfterStateTheCreatureLacksIsRefused) {
  struct Case {
    int32_t after;
    bool usable;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{26, true}, Case{21, true},
                       Case{0x115, true}, Case{66, true}, Case{0x102, true}, Case{11, false},
                       Case{12, false}, Case{31, false}, Case{32, false}, Case{67, false},
                       Case{-1, false}, Case{0x10B, false}}) {
    const int32_t words[2] = {8, c.after};
    EXPECT_EQ(CheckElementRecord(kTypeChutExt, words, 2).empty(), c.usable) << c.after;
  }
  EXPECT_NE(CheckElementRecord(kTypeChutExt, std::vector<int32_t>{0, 12}.data(), 2).find("12"), std::string::npos);
}

class ChuteRefusalTest : public ChuteTest {};

TEST_F(ChuteRefusalTest, TheLoaderEndsTheProgramOnSuchARecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestScreen screen;
        screen.Add(kTypeChutExt, 116, 130, 3, {0, 31});
        Load(screen);
      },
      ::testing::ExitedWithCode(255), "Error reading PUD file");
}

}  // namespace
}  // namespace play_test
