// The scene: update and draw order, update timing, frame events, frozen and
// hidden actors, the heroine's idle counter and the draw pass's two ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/multi_actor.h"
#include "scene_test_support.h"

namespace {

using scene_test::MakeAnimation;
using scene_test::SceneFixture;

// Actor indices in draw order over the first actorsInUse entries; a free entry gives -1.
std::vector<int32_t> Order(const MultiActor& scene) {
  std::vector<int32_t> order;
  for (int32_t i = 0; i < scene.actorsInUse; ++i) order.push_back(scene.rankEntries[i]->actor);
  return order;
}

TEST(SceneOrderTest, LaterInsertionComesFirstAmongEqualRanks) {
  SceneFixture f(3);
  EXPECT_EQ(f.scene->InsertAtRank(0, 5), 0);
  EXPECT_EQ(f.scene->InsertAtRank(1, 5), 0);
  EXPECT_EQ(f.scene->InsertAtRank(2, 3), 0);
  // Rank 3 comes before rank 5; within rank 5 the later actor 1 comes before actor 0.
  EXPECT_EQ(Order(*f.scene), (std::vector<int32_t>{2, 1, 0}));
}

TEST(SceneOrderTest, RanksOutsideZeroToNineAreRefused) {
  struct Case {
    int8_t rank;
    int32_t result;
  };
  for (const Case& c : {Case{10, 1}, Case{-1, 1}, Case{0, 0}, Case{9, 0}}) {
    SceneFixture f(2);
    f.scene->InsertAtRank(1, 4);
    EXPECT_EQ(f.scene->InsertAtRank(0, c.rank), c.result) << int(c.rank);
    if (c.result == 1) {
      // A refused rank returns 1 and leaves actor 0's entry free, so the order shows -1 after
      // actor 1.
      EXPECT_EQ(Order(*f.scene), (std::vector<int32_t>{1, -1})) << int(c.rank);
    }
  }
}

TEST(SceneOrderTest, LowerRanksFirstWhateverTheInsertionOrder) {
  SceneFixture f(5);
  const int8_t ranks[5] = {9, 0, 4, 0, 9};
  for (int32_t a = 0; a < 5; ++a) f.scene->InsertAtRank(a, ranks[a]);
  // Rank 0 holds actors 3 then 1 (later first), then rank 4 holds actor 2, then rank 9 holds
  // actors 4 then 0.
  EXPECT_EQ(Order(*f.scene), (std::vector<int32_t>{3, 1, 2, 4, 0}));
}

TEST(SceneOrderTest, CreateActorsMakesEmptyActorsAndFreeEntries) {
  SceneFixture f(4);
  EXPECT_EQ(f.scene->actorsInUse, 4);
  for (int32_t i = 0; i < 4; ++i) {
    const SingleActor* a = f.Actor(i);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetState(), -1);
    EXPECT_EQ(f.scene->rankEntries[i]->rank, kFreeRank);
    EXPECT_EQ(f.scene->rankEntries[i]->actor, -1);
  }
  // GetActor returns null for any index outside 0 to 3, whether just past the end, far past it or
  // negative.
  EXPECT_EQ(f.scene->GetActor(4), nullptr);
  EXPECT_EQ(f.scene->GetActor(20000), nullptr);
  EXPECT_EQ(f.scene->GetActor(-1), nullptr);
}

// Moves of an actor whose one frame moves it 1 pixel right, by update.
std::vector<int32_t> XAfterUpdates(int32_t duration, int32_t updates) {
  SceneFixture f(1);
  SingleActor* a = f.Actor(0);
  // Two frames of the same duration, each moving the actor 1 pixel right when it is reached, so x
  // counts the frame changes.
  a->AddStatePart(MakeAnimation(4, 4, {duration, duration}, {{1, 0}, {1, 0}}), 0, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  std::vector<int32_t> xs;
  for (int32_t u = 0; u < updates; ++u) {
    // Update returns -1 when no frame event stopped the pass.
    EXPECT_EQ(f.scene->Update(), -1);
    xs.push_back(a->GetX());
  }
  return xs;
}

TEST(SceneUpdateTest, CountdownDecidesWhenTheActorMoves) {
  struct Case {
    int32_t duration;
    std::vector<int32_t> xs;
  };
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5, 6}},   // 0 acts as 1: the countdown goes to -1
      {1, {1, 2, 3, 4, 5, 6}},
      {2, {0, 1, 1, 2, 2, 3}},
      {3, {0, 0, 1, 1, 1, 2}},   // moved again only on the third update after a change
  };
  // With duration 2 the frame changes on updates 2, 4 and 6, so x after six updates is 3. With
  // duration 3 it changes on updates 3 and 6.
  for (const Case& c : cases) EXPECT_EQ(XAfterUpdates(c.duration, 6), c.xs) << c.duration;
}

TEST(SceneUpdateTest, ZeroDurationAdvancesEveryUpdate) {
  SceneFixture f(1);
  SingleActor* a = f.Actor(0);
  a->AddStatePart(MakeAnimation(4, 4, {0, 0, 0}), 0, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  EXPECT_EQ(a->GetTicksLeft(), 0);
  f.scene->Update();
  EXPECT_EQ(a->GetAnimation()->currentFrame, 1);
  f.scene->Update();
  EXPECT_EQ(a->GetAnimation()->currentFrame, 2);
  f.scene->Update();
  // Three zero-duration frames: one step per update, wrapping from 2 back to 0.
  EXPECT_EQ(a->GetAnimation()->currentFrame, 0);
}

TEST(SceneUpdateTest, FrozenActorKeepsFrameAndPositionAndRegistersNoBox) {
  SceneFixture f(1);
  SingleActor* a = f.Give(0, 0, 10, 10, ClassGunk, 0, {1, 1});
  // Frame 1 would move the actor 5 pixels, so a frozen actor that advanced would show it in x.
  a->GetAnimation()->frames[1]->dx = 5;
  f.scene->InsertAtRank(0, 0);
  a->SetFrozen(1);
  const int32_t ticks = a->GetTicksLeft();
  f.scene->Update();
  EXPECT_EQ(a->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(a->GetTicksLeft(), ticks);
  EXPECT_EQ(a->GetX(), 0);
  EXPECT_EQ(CollisionGrid::BoxesInUse(), 0);
}

TEST(SceneUpdateTest, HiddenActorIsUpdatedAndBoxedButNotDrawn) {
  SceneFixture f(1);
  SingleActor* a = f.Give(0, 0, 10, 10, ClassGunk, 0, {1, 1});
  f.scene->InsertAtRank(0, 0);
  a->SetHidden(1);
  a->SetX(5);
  a->SetY(5);
  f.scene->Update();
  EXPECT_EQ(a->GetAnimation()->currentFrame, 1);
  EXPECT_EQ(CollisionGrid::BoxesInUse(), 1);
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  f.scene->Draw();
  // The hidden actor was updated and boxed, yet the page stays all zero after the draw.
  for (uint8_t p : page) ASSERT_EQ(p, 0);
  DrawTarget = nullptr;
}

TEST(SceneUpdateTest, CollisionOffPartRegistersNoBox) {
  SceneFixture f(2);
  f.Give(0, 0, 10, 10, ClassGunk, 1);
  f.Give(1, 0, 10, 10, ClassGunk, 0);
  f.scene->InsertAtRank(0, 0);
  f.scene->InsertAtRank(1, 0);
  f.scene->Update();
  // Two actors are given the same part except for the sixth argument; only one box is registered.
  EXPECT_EQ(CollisionGrid::BoxesInUse(), 1);
}

TEST(SceneUpdateTest, StopFromAFrameEventEndsThePass) {
  SceneFixture f(3);
  // Actor 1 is first in the order; leaving its frame 0 sends a message to
  // actor 2, whose entry stops the chain.
  SingleActor* first = f.Give(1, 0, 4, 4, ClassGunk, 0, {1, 1});
  SingleActor* later = f.Give(0, 0, 4, 4, ClassGunk, 0, {1, 1});
  f.scene->InsertAtRank(0, 5);
  f.scene->InsertAtRank(1, 1);
  first->GetAnimation()->AddFrameMessage(0, 2, 1, MsgTouch);
  // Actor 2's answer to MsgTouch sends MsgStop to itself, which ends the update pass.
  f.Entry(2, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, -1, TargetSelf, MsgStop, MessageListEnd);
  const int32_t ticks = later->GetTicksLeft();
  EXPECT_EQ(f.scene->Update(), MsgStop);
  EXPECT_EQ(first->GetAnimation()->currentFrame, 1);  // it had moved on already
  EXPECT_EQ(later->GetTicksLeft(), ticks);             // not advanced
  EXPECT_EQ(later->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(CollisionGrid::BoxesInUse(), 0);           // and nobody boxed after the stop
}

TEST(SceneUpdateTest, FreeEntriesArePassedBy) {
  SceneFixture f(3);
  SingleActor* a = f.Give(0, 0, 4, 4, 0, 1, {1, 1});
  f.Give(1, 0, 4, 4, 0, 1, {1, 1});
  // Entries for actors 1 and 2 stay free. The update and the draw must pass them by without
  // touching their actors.
  f.scene->InsertAtRank(0, 0);  // actors 1 and 2 never placed
  EXPECT_EQ(f.scene->Update(), -1);
  EXPECT_EQ(a->GetAnimation()->currentFrame, 1);
  EXPECT_EQ(f.Actor(1)->GetAnimation()->currentFrame, 0);
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  f.scene->Draw();
  DrawTarget = nullptr;
}

TEST(SceneIdleTest, HeroineIdleAfter961UpdatesWithoutFrameChange) {
  SceneFixture f(1);
  SingleActor* h = f.Actor(0);
  // Frames of duration 5000 never change here, so every update counts as idle. The heroine starts
  // in state 3; state 10 is the one she switches to.
  h->AddStatePart(MakeAnimation(4, 4, {5000}), 3, 0, 0, 0, 0, 1);
  h->AddStatePart(MakeAnimation(4, 4, {5000}), 10, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  HeroineSlot = 0;
  for (int32_t u = 0; u < 960; ++u) f.scene->Update();
  EXPECT_EQ(HeroineIdleCounter, 960);
  EXPECT_EQ(h->GetState(), 3);
  // Update 961 switches the heroine to state 10 and resets the counter.
  f.scene->Update();
  EXPECT_EQ(h->GetState(), 10);
  EXPECT_EQ(HeroineIdleCounter, 0);
}

TEST(SceneIdleTest, FrameChangesNeitherCountNorReset) {
  SceneFixture f(2);
  SingleActor* h = f.Actor(0);
  h->AddStatePart(MakeAnimation(4, 4, {2, 2}), 1, 0, 0, 0, 0, 1);
  f.Give(1, 0, 4, 4, 0, 1, {1});
  f.scene->InsertAtRank(0, 0);
  f.scene->InsertAtRank(1, 0);
  HeroineSlot = 0;
  HeroineIdleCounter = 500;
  for (int32_t u = 0; u < 10; ++u) f.scene->Update();
  // With two-update frames, 5 of the 10 updates change the frame; only the other 5 add to the
  // counter.
  EXPECT_EQ(HeroineIdleCounter, 505);  // only the 5 updates without a frame change
  // Another actor's updates never count.
  HeroineSlot = kNoHeroine;
  f.scene->Update();
  EXPECT_EQ(HeroineIdleCounter, 505);
}

// Records every call. DrawClipped returns `clips`, so a test chooses whether the clipped path
// draws.
class RecordingRoutine : public FrameRoutine {
 public:
  void Draw(const uint8_t* source, uint8_t* target) const override {
    calls.push_back({source, target});
  }
  bool DrawClipped(const uint8_t*, int32_t width, int32_t height, uint8_t* page, int32_t x,
                   int32_t y) const override {
    clipped.push_back({x, y, width, height, page});
    return clips;
  }
  struct Clipped {
    int32_t x, y, width, height;
    uint8_t* page;
  };
  mutable std::vector<std::pair<const uint8_t*, uint8_t*>> calls;
  mutable std::vector<Clipped> clipped;
  bool clips = false;  // whether DrawClipped says it drew
};

struct DrawCase {
  int32_t x, y;
  bool byRoutine;
};

TEST(SceneDrawTest, RoutineInsidePlayAreaKeyedBlitOtherwise) {
  // A 20 by 20 frame uses the routine only when it fits inside 320 by 180: x 300 ends at 320, x
  // 301 would end at 321.
  const DrawCase cases[] = {
      {300, 0, true}, {301, 0, false}, {0, 160, true}, {0, 161, false},
      {0, 0, true},   {-1, 0, false},  {0, -1, false}, {150, 80, true},
  };
  for (const DrawCase& c : cases) {
    SceneFixture f(1);
    RecordingRoutine routine;
    SingleActor* a = f.Give(0, 0, 20, 20, 0, 1, {1});
    a->GetAnimation()->frames[0]->routine = &routine;
    a->SetX(c.x);
    a->SetY(c.y);
    f.scene->InsertAtRank(0, 0);
    std::vector<uint8_t> page(kPageBytes, 0);
    DrawTarget = page.data();
    f.scene->Draw();
    if (c.byRoutine) {
      ASSERT_EQ(routine.calls.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(routine.calls[0].first, a->GetAnimation()->frames[0]->pixels);
      // The routine gets the page address of the frame's top-left pixel, y * 320 + x, and
      // SpriteTarget holds the same address.
      EXPECT_EQ(routine.calls[0].second, page.data() + c.y * 320 + c.x);
      EXPECT_EQ(SpriteTarget, page.data() + c.y * 320 + c.x);
      EXPECT_TRUE(routine.clipped.empty());
    } else {
      EXPECT_TRUE(routine.calls.empty()) << c.x << "," << c.y;
      // The routine was asked to clip the frame onto the page; it declined,
      // so the keyed blit drew the visible part of the frame (colour 1).
      ASSERT_EQ(routine.clipped.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(routine.clipped[0].x, c.x);
      EXPECT_EQ(routine.clipped[0].y, c.y);
      EXPECT_EQ(routine.clipped[0].width, 20);
      EXPECT_EQ(routine.clipped[0].height, 20);
      EXPECT_EQ(routine.clipped[0].page, page.data());
      // For negative positions the first visible pixel is clamped to row or column 0.
      const int32_t px = c.x < 0 ? 0 : c.x;
      const int32_t py = c.y < 0 ? 0 : c.y;
      EXPECT_EQ(page[static_cast<size_t>(py * 320 + px)], 1) << c.x << "," << c.y;
      // A routine that clips draws it alone.
      routine.clips = true;
      std::fill(page.begin(), page.end(), 0);
      f.scene->Draw();
      EXPECT_EQ(routine.clipped.size(), 2u);
      EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0; }));
    }
    DrawTarget = nullptr;
  }
}

TEST(SceneDrawTest, PartOffsetsAddUp) {
  SceneFixture f(1);
  SingleActor* a = f.Actor(0);
  // Part offsets add up from part to part: parts at +0, +10 and +10 land at x 100, 110 and 120,
  // drawn in colours 1, 2 and 3.
  a->AddStatePart(MakeAnimation(2, 2, {1}, {}, 1), 0, 0, 0, 0, 0, 1);
  a->AddStatePart(MakeAnimation(2, 2, {1}, {}, 2), 0, 10, 0, ClassGunk, 0, 0);
  a->AddStatePart(MakeAnimation(2, 2, {1}, {}, 3), 0, 10, 0, ClassGunk, 0, 0);
  a->SetX(100);
  a->SetY(50);
  f.scene->InsertAtRank(0, 0);
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  f.scene->Draw();
  EXPECT_EQ(page[50 * 320 + 100], 1);
  EXPECT_EQ(page[50 * 320 + 110], 2);
  EXPECT_EQ(page[50 * 320 + 120], 3);
  DrawTarget = nullptr;
  // The update registers the parts' boxes at the same places.
  f.scene->Update();
  // Only the two ClassGunk parts register boxes, at x 110 and 120.
  ASSERT_EQ(CollisionGrid::BoxesInUse(), 2);
  const CollisionBox* box = CollisionGrid::Cell(3).firstBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 110);
  ASSERT_NE(box->next, nullptr);
  EXPECT_EQ(box->next->x, 120);
  EXPECT_EQ(box->height, 3);
}

TEST(SceneDrawTest, FurtherPartsAdvanceButDoNotMoveTheActor) {
  SceneFixture f(1);
  SingleActor* a = f.Actor(0);
  a->AddStatePart(MakeAnimation(2, 2, {100}), 0, 0, 0, 0, 0, 1);
  // The second part advances its frame each update, but its frame moves of (7, 7) never move the
  // actor.
  a->AddStatePart(MakeAnimation(2, 2, {1, 1}, {{7, 7}, {7, 7}}), 0, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  f.scene->Update();
  EXPECT_EQ(a->CurrentState()->animation[1]->currentFrame, 1);
  EXPECT_EQ(a->GetX(), 0);
  EXPECT_EQ(a->GetY(), 0);
}

}  // namespace

namespace {

TEST(CollisionCellsDrawTest, BordersInColour102) {
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  CollisionGrid::DrawCells();
  DrawTarget = nullptr;
  // Border pixels at columns 32, 64 and 288 on rows 0 and 179, and at rows 64, 128 and 192 on
  // columns 0 and 200; the pixel at (10, 10) stays clear.
  for (int32_t x : {32, 64, 288}) {
    EXPECT_EQ(page[static_cast<size_t>(x)], 102) << x;
    EXPECT_EQ(page[static_cast<size_t>(179 * 320 + x)], 102) << x;
  }
  for (int32_t y : {64, 128, 192}) {
    EXPECT_EQ(page[static_cast<size_t>(y * 320)], 102) << y;
    EXPECT_EQ(page[static_cast<size_t>(y * 320 + 200)], 102) << y;
  }
  EXPECT_EQ(page[static_cast<size_t>(10 * 320 + 10)], 0);
}

}  // namespace

namespace {

TEST(SceneMoveTest, TheReachedFramesMoveApplies) {
  SceneFixture f(1);
  SingleActor* a = f.Actor(0);
  a->AddStatePart(MakeAnimation(4, 4, {1, 1, 1}, {{1, 0}, {10, 0}, {0, 100}}), 0, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  struct Step {
    int32_t x, y;
  };
  // Starting at frame 0 applies nothing; then frames 1, 2, 0, 1 are reached.
  const Step steps[] = {{10, 0}, {10, 100}, {11, 100}, {21, 100}};
  for (const Step& s : steps) {
    f.scene->Update();
    EXPECT_EQ(a->GetX(), s.x);
    EXPECT_EQ(a->GetY(), s.y);
  }
}

}  // namespace

namespace {

// Positions near the 32-bit limits: the page test of the draw pass must not
// overflow into "inside" (the routine would write far outside the page), and
// neither the frame moves, the parts' offsets nor the move messages may wrap.
TEST(ScenePositionLimitTest, FarPositionsDrawNothingAndNeverSendTheRoutine) {
  const std::pair<int32_t, int32_t> places[] = {
      {INT32_MAX, 0}, {INT32_MAX - 10, 10}, {0, INT32_MAX - 5}, {INT32_MIN, 0},
      {10, INT32_MIN}, {INT32_MAX, INT32_MAX}, {kActorPositionLimit, -kActorPositionLimit}};
  for (const auto& [x, y] : places) {
    SceneFixture f(1);
    RecordingRoutine routine;
    SingleActor* a = f.Actor(0);
    a->AddStatePart(MakeAnimation(20, 20, {1}), 0, 0, 0, 0, 0, 1);
    // The second part sits at offset (300, 170), so a wrapped sum could also land on the page.
    a->AddStatePart(MakeAnimation(20, 20, {1}), 0, 300, 170, 0, 0, 1);
    a->GetAnimation()->frames[0]->routine = &routine;
    a->CurrentState()->animation[1]->frames[0]->routine = &routine;
    a->SetX(x);
    a->SetY(y);
    f.scene->InsertAtRank(0, 0);
    std::vector<uint8_t> page(kPageBytes, 0);
    DrawTarget = page.data();
    f.scene->Draw();
    DrawTarget = nullptr;
    EXPECT_TRUE(routine.calls.empty()) << x << "," << y;
    // Every byte of the page is still 0.
    EXPECT_EQ(std::count(page.begin(), page.end(), 0), kPageBytes) << x << "," << y;
  }
}

TEST(ScenePositionLimitTest, MovesStopAtTheLimitInsteadOfWrapping) {
  SceneFixture f(2);
  SingleActor* walker = f.Actor(0);
  walker->AddStatePart(MakeAnimation(4, 4, {0}, {{1000, -1000}}), 0, 0, 0, 0, 0, 1);
  walker->AddStatePart(MakeAnimation(4, 4, {0}), 0, 2000, -2000, ClassGunk, 0, 0);
  // Starting 2500 inside the limit, moves of +1000 x and -1000 y reach -500 from it after two
  // updates. The third would pass the limit, so x and y stop there.
  walker->SetX(kActorPositionLimit - 2500);
  walker->SetY(-kActorPositionLimit + 2500);
  f.scene->InsertAtRank(0, 0);
  for (int32_t u = 0; u < 5; ++u) f.scene->Update();
  EXPECT_EQ(walker->GetX(), kActorPositionLimit);
  EXPECT_EQ(walker->GetY(), -kActorPositionLimit);
  // The part's collision box stops there too.
  CollisionGrid::Reset();
  f.scene->Update();
  // The part's offset of 2000 reaches beyond the limit, yet its one box is still registered.
  ASSERT_EQ(CollisionGrid::BoxesInUse(), 1);

  // The move messages and the words added to a position.
  SingleActor* pushed = f.Actor(1);
  f.Give(1, 0, 4, 4);
  pushed->SetX(kActorPositionLimit - 1);
  pushed->SetY(-kActorPositionLimit + 1);
  for (int32_t k = 0; k < 3; ++k) {
    // Three pushes of 0x7FFF from one pixel inside the limit stop at the limit.
    DispatchMessage(1, 1, Compound(MsgMoveRight, 0x7FFF));
    DispatchMessage(1, 1, Compound(MsgMoveUp, 0x7FFF));
  }
  EXPECT_EQ(pushed->GetX(), kActorPositionLimit);
  EXPECT_EQ(pushed->GetY(), -kActorPositionLimit);
  pushed->VarD = INT32_MIN;
  pushed->VarC = INT32_MAX;
  // Adding INT32_MIN to x at the limit clamps to -limit; adding INT32_MAX to y at -limit clamps to
  // +limit.
  DispatchMessage(1, 1, MsgAddVarDToX);
  DispatchMessage(1, 1, MsgAddVarCToY);
  EXPECT_EQ(pushed->GetX(), -kActorPositionLimit);
  EXPECT_EQ(pushed->GetY(), kActorPositionLimit);
  pushed->VarD = INT32_MAX;
  pushed->VarC = INT32_MIN;
  // Setting a position from a variable also clamps, so INT32_MAX becomes the limit.
  DispatchMessage(1, 1, MsgSetXFromVarD);
  DispatchMessage(1, 1, MsgSetYFromVarC);
  EXPECT_EQ(pushed->GetX(), kActorPositionLimit);
  EXPECT_EQ(pushed->GetY(), -kActorPositionLimit);
  // Ordinary moves are exact.
  pushed->SetX(100);
  DispatchMessage(1, 1, Compound(MsgMoveLeft, 7));
  EXPECT_EQ(pushed->GetX(), 93);
}

}  // namespace
