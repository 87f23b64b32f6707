// The collision grid: the overlap test, cell registration, the rule order,
// one touch per ordered pair, skipped actors and the fixed pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collision_grid.h"
#include "scene_test_support.h"

namespace {

using scene_test::MakeAnimation;
using scene_test::SceneFixture;

CollisionBox Box(int32_t x, int32_t y, int32_t w, int32_t h) {
  CollisionBox box;
  box.x = x;
  box.y = y;
  box.width = w;
  box.height = h + 1;
  return box;
}

struct OverlapCase {
  CollisionBox a, b;
  bool overlap;
};

TEST(CollisionOverlapTest, SpansShareAColumnAndARow) {
  const OverlapCase cases[] = {
      {Box(0, 0, 10, 5), Box(9, 0, 10, 5), true},     // columns 0..9 and 9..18
      {Box(0, 0, 10, 5), Box(10, 0, 10, 5), false},
      {Box(0, 0, 5, 10), Box(0, 10, 5, 3), true},     // rows 0..10 and 10..13
      {Box(0, 0, 5, 10), Box(0, 11, 5, 3), false},
      {Box(0, 0, 40, 40), Box(10, 10, 2, 2), true},   // b inside a
      {Box(10, 10, 2, 2), Box(0, 0, 40, 40), true},   // a inside b
      {Box(-5, -5, 10, 10), Box(4, 4, 1, 1), true},
      {Box(100, 0, 8, 8), Box(93, 0, 8, 8), true},    // b ends in a's first column
      {Box(100, 0, 8, 8), Box(92, 0, 8, 8), false},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(CollisionGrid::Overlap(c.a, c.b), c.overlap)
        << c.a.x << "," << c.a.y << " " << c.a.width << "x" << c.a.height << " / " << c.b.x << ","
        << c.b.y << " " << c.b.width << "x" << c.b.height;
  }
}

std::vector<int32_t> CellsOf(int32_t x, int32_t y, int32_t w, int32_t h) {
  CollisionGrid::Reset();
  Animation* a = MakeAnimation(w, h, {1});
  CollisionGrid::AddBox(a, x, y, 0, ClassGunk, nullptr);
  delete a;
  std::vector<int32_t> cells;
  for (int32_t c = 0; c < kGridCells; ++c) {
    if (CollisionGrid::Cell(c).boxCount > 0) cells.push_back(c);
  }
  return cells;
}

struct CellCase {
  int32_t x, y, w, h;
  std::vector<int32_t> cells;
};

TEST(CollisionCellTest, BoxesAreEnteredInTheCellsTheyCover) {
  const CellCase cases[] = {
      {300, 0, 40, 10, {9}},
      {-5, 0, 10, 10, {0}},
      {0, 150, 10, 10, {20}},
      {0, 0, 32, 10, {0, 1}},       // x + width reaches column 1
      {0, 0, 31, 10, {0}},
      {0, 54, 10, 10, {0, 10}},     // y + height = 64 reaches row 1
      {0, 53, 10, 10, {0}},
      {40, 60, 30, 70, {1, 2, 11, 12, 21, 22}},
      {-100, -100, 10, 10, {0}},
      {1000, 1000, 10, 10, {29}},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(CellsOf(c.x, c.y, c.w, c.h), c.cells) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(CollisionCellTest, CellCountsDistinctClasses) {
  CollisionGrid::Reset();
  Animation* a = MakeAnimation(4, 4, {1});
  CollisionGrid::AddBox(a, 0, 0, 0, ClassGunk, nullptr);
  CollisionGrid::AddBox(a, 0, 0, 1, ClassGunk, nullptr);
  EXPECT_EQ(CollisionGrid::Cell(0).distinctClasses, 1);
  CollisionGrid::AddBox(a, 0, 0, 2, ClassHeroine, nullptr);
  CollisionGrid::AddBox(a, 0, 0, 3, ClassNone, nullptr);
  EXPECT_EQ(CollisionGrid::Cell(0).distinctClasses, 2);
  EXPECT_EQ(CollisionGrid::Cell(0).classMask, ClassGunk | ClassHeroine);
  EXPECT_EQ(CollisionGrid::Cell(0).boxCount, 4);
  EXPECT_EQ(CollisionGrid::Cell(0).firstBox->height, 5);
  CollisionGrid::Reset();
  EXPECT_EQ(CollisionGrid::BoxesInUse(), 0);
  EXPECT_EQ(CollisionGrid::Cell(0).boxCount, 0);
  delete a;
}

TEST(CollisionCellTest, BoxesBeyondThePoolAreLeftOut) {
  CollisionGrid::Reset();
  Animation* a = MakeAnimation(4, 4, {1});
  for (int32_t i = 0; i < kMaxBoxes + 50; ++i) CollisionGrid::AddBox(a, 0, 0, i, ClassGunk, nullptr);
  EXPECT_EQ(CollisionGrid::BoxesInUse(), kMaxBoxes);
  EXPECT_EQ(CollisionGrid::Cell(0).boxCount, kMaxBoxes);
  CollisionGrid::Reset();
  delete a;
}

// (self, other) of every action run by a touch: the receiver of MsgTouch
// is self, its sender the other.
std::vector<std::pair<int32_t, int32_t>> touchLog;
int32_t stopAtReceiver = -1;

int32_t LogPair() {
  touchLog.emplace_back(CurrentPairSelf, CurrentPairOther);
  return CurrentPairSelf == stopAtReceiver ? MsgStop : -1;
}

// A scene whose actors' MsgTouch entries set the current pair to
// (receiver, sender) and run an action.
class TouchScene {
 public:
  explicit TouchScene(int32_t n, ActionRoutine action = LogPair, int32_t otherActor = -1,
                      ActionRoutine otherAction = nullptr)
      : f(n) {
    for (int32_t i = 0; i < n; ++i) {
      f.Entry(i, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, -1, TargetSender, MsgSetCurrentPair,
                                   TargetCallAction, i == otherActor ? otherAction : action, MessageListEnd);
    }
  }
  // Actor i in state 0 with one part of class c at (x, y), size w x h, collision on.
  SingleActor* Place(int32_t i, int32_t c, int32_t x, int32_t y, int32_t w = 10, int32_t h = 10) {
    SingleActor* a = f.Give(i, 0, w, h, c, 0, {100});
    a->SetX(x);
    a->SetY(y);
    f.scene->InsertAtRank(i, 0);
    return a;
  }
  int32_t Frame() {
    CollisionGrid::Reset();
    EXPECT_EQ(f.scene->Update(), -1);
    return CollisionGrid::SendTouches();
  }
  SceneFixture f;
};

class CollisionPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touchLog.clear();
    stopAtReceiver = -1;
  }
};

TEST_F(CollisionPassTest, SenderIsClassAAndReceiverClassB) {
  TouchScene s(2);
  s.Place(0, ClassHeroine, 50, 50);   // class B of rule 12
  s.Place(1, ClassBarrier, 55, 55);   // class A
  EXPECT_EQ(s.Frame(), -1);
  EXPECT_EQ(touchLog, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST_F(CollisionPassTest, OnePairTouchesOncePerPassAcrossCells) {
  TouchScene s(2);
  s.Place(0, ClassHeroine, 20, 50, 30, 30);  // columns 0..1, rows 0..1
  s.Place(1, ClassGunk, 25, 55, 30, 30);
  EXPECT_EQ(s.Frame(), -1);
  ASSERT_EQ(touchLog.size(), 1u);
  EXPECT_EQ(touchLog[0], std::make_pair(1, 0));  // the creature receives
  EXPECT_EQ(s.Frame(), -1);                      // and once again next frame
  EXPECT_EQ(touchLog.size(), 2u);
}

TEST_F(CollisionPassTest, RulesRunInTableOrder) {
  TouchScene s(4);
  s.Place(0, ClassHeroine, 10, 10);   // rule 15 with the creature, 12 with the wall
  s.Place(1, ClassGunk, 12, 12);      // rule 1 with the wall
  s.Place(2, ClassBarrier, 14, 14);
  s.Place(3, ClassShot, 16, 16);      // rule 8 with the wall, 9 with the creature
  EXPECT_EQ(s.Frame(), -1);
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {1, 2},  // rule 1: barrier -> creature
      {2, 3},  // rule 8: shot -> barrier
      {1, 3},  // rule 9: shot -> creature
      {0, 2},  // rule 12: barrier -> heroine
      {1, 0},  // rule 15: heroine -> creature
  };
  EXPECT_EQ(touchLog, expected);
}

TEST_F(CollisionPassTest, CellWithOneClassIsSkipped) {
  TouchScene s(5);
  for (int32_t i = 0; i < 5; ++i) s.Place(i, ClassGunk, 10 + i, 10);
  EXPECT_EQ(s.Frame(), -1);
  EXPECT_TRUE(touchLog.empty());
}

TEST_F(CollisionPassTest, FrozenAndCollisionOffActorsNeitherTouchNorAreTouched) {
  for (int variant = 0; variant < 4; ++variant) {
    touchLog.clear();
    TouchScene s(2);
    SingleActor* wall = s.Place(0, ClassBarrier, 10, 10);
    SingleActor* gunk = s.Place(1, ClassGunk, 12, 12);
    CollisionGrid::Reset();
    s.f.scene->Update();
    SingleActor* target = variant % 2 == 0 ? wall : gunk;
    if (variant < 2) target->SetFrozen(1);
    else *target->collisionOffAddress = 1;
    EXPECT_EQ(CollisionGrid::SendTouches(), -1);
    EXPECT_TRUE(touchLog.empty()) << variant;
  }
}

int32_t TurnOffOther() {
  LogPair();
  SingleActor* other = CurrentMultiActor->GetActor(CurrentPairOther);
  *other->collisionOffAddress = 1;
  return -1;
}

TEST_F(CollisionPassTest, ActorTurnedOffByAnEarlierTouchIsSkippedForTheRest) {
  // The creature's touch by the wall switches the wall's collision off.
  TouchScene s(3, LogPair, 1, TurnOffOther);
  s.Place(0, ClassBarrier, 10, 10);
  s.Place(1, ClassGunk, 12, 12);
  s.Place(2, ClassHeroine, 14, 14);
  EXPECT_EQ(s.Frame(), -1);
  // Rule 1 touched the creature; rule 12 (wall -> heroine) found the wall
  // off; rule 15 (heroine -> creature) still ran.
  EXPECT_EQ(touchLog, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 2}}));
}

TEST_F(CollisionPassTest, StopEndsThePassAtOnce) {
  TouchScene s(3);
  s.Place(0, ClassBarrier, 10, 10);
  s.Place(1, ClassGunk, 12, 12);
  s.Place(2, ClassHeroine, 14, 14);
  stopAtReceiver = 1;  // rule 1's touch stops: rules 12 and 15 never run
  EXPECT_EQ(s.Frame(), MsgStop);
  EXPECT_EQ(touchLog.size(), 1u);
}

TEST_F(CollisionPassTest, HeroineVarAIsClearedOnlyWhenThereIsAHeroine) {
  TouchScene s(2);
  SingleActor* h = s.Place(0, ClassHeroine, 10, 10);
  h->SetVarA(1);
  s.f.Actor(1)->SetVarA(1);
  HeroineSlot = kNoHeroine;
  s.Frame();
  EXPECT_EQ(h->VarA, 1);
  HeroineSlot = 0;
  s.Frame();
  EXPECT_EQ(h->VarA, 0);
  EXPECT_EQ(s.f.Actor(1)->VarA, 1);
}

TEST_F(CollisionPassTest, TouchedPairsBeyondTheListAreLeftOut) {
  // 40 barriers and 40 creatures in one cell make 1,600 ordered pairs.
  TouchScene s(80);
  for (int32_t i = 0; i < 40; ++i) s.Place(i, ClassBarrier, 0, 0, 4, 4);
  for (int32_t i = 40; i < 80; ++i) s.Place(i, ClassGunk, 0, 0, 4, 4);
  EXPECT_EQ(s.Frame(), -1);
  EXPECT_EQ(touchLog.size(), static_cast<size_t>(kMaxTouchedPairs));
}

}  // namespace

namespace {

int32_t caughtBy = -1;
int32_t caughtWho = -1;

int32_t CatchHeroine() {
  caughtBy = CurrentPairSelf;
  caughtWho = CurrentPairOther;
  return MsgStop;
}

TEST(CollisionHandshakeTest, HeroineMeetingACreatureEndsTheFrameThroughKindReplies) {
  SceneFixture f(3);  // 0 heroine, 1 creature, 2 wall
  SingleActor* heroine = f.Give(0, 0, 16, 20, ClassHeroine, 0, {50});
  SingleActor* gunk = f.Give(1, 0, 15, 24, ClassGunk, 0, {50});
  SingleActor* wall = f.Give(2, 0, 4, 32, ClassBarrier, 0, {50});
  heroine->SetX(100);
  heroine->SetY(60);
  gunk->SetX(110);
  gunk->SetY(62);
  wall->SetX(200);
  for (int32_t a = 0; a < 3; ++a) f.scene->InsertAtRank(a, 3);
  HeroineSlot = 0;
  // Kind entries in slot 4; the heroine answers a creature with her kind;
  // the creature's entry for the heroine runs its action.
  f.Entry(0, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsHeroine, MessageListEnd);
  f.Entry(0, MsgIsGunk)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsHeroine, MessageListEnd);
  f.Entry(1, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsGunk, MessageListEnd);
  f.Entry(1, MsgIsHeroine)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSender, MsgSetCurrentPair,
                                   TargetCallAction, CatchHeroine, MessageListEnd);
  caughtBy = caughtWho = -1;
  CollisionGrid::Reset();
  ASSERT_EQ(f.scene->Update(), -1);
  EXPECT_EQ(CollisionGrid::SendTouches(), MsgStop);
  EXPECT_EQ(caughtBy, 1);
  EXPECT_EQ(caughtWho, 0);
  // Moved apart: nothing happens.
  gunk->SetX(140);
  caughtBy = -1;
  CollisionGrid::Reset();
  f.scene->Update();
  EXPECT_EQ(CollisionGrid::SendTouches(), -1);
  EXPECT_EQ(caughtBy, -1);
}

}  // namespace
