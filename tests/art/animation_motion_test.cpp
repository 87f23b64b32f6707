// Animations of the table played in a scene: how far each moves its actor
// per cycle, and which way the draw pass draws a frame near the edges.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "art/animation_table.h"
#include "art/sprite_routines.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/graphics_params.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

// One full cycle of an id as the test expects it. dx and dy are the actor's total displacement
// from where it started, and updates is the number of scene updates the cycle takes.
struct NetMove {
  int32_t dx;
  int32_t dy;
  int32_t updates;
};

// Net move per cycle and updates per cycle of every id whose frames move.
const std::map<int32_t, NetMove> kMovingIds = {
    {10, {0, 0, 117}},    {21, {-40, 0, 1}},    {22, {40, 0, 1}},     {44, {0, 2, 2}},
    {45, {0, -2, 2}},     {66, {0, 40, 40}},    {79, {-30, 0, 3}},    {80, {30, 0, 3}},
    {132, {-22, 12, 19}}, {133, {22, 12, 19}},  {135, {-26, 36, 21}}, {136, {26, 36, 21}},
    {137, {-20, 6, 18}},  {138, {20, 6, 18}},   {148, {-18, 0, 6}},   {149, {18, 0, 6}},
    {152, {-15, -12, 10}}, {153, {15, -12, 10}}, {154, {-17, -36, 17}}, {155, {17, -36, 17}},
    {159, {-20, 0, 1}},   {160, {20, 0, 1}},    {161, {0, 0, 18}},    {162, {0, 0, 18}},
    {164, {0, 2, 2}},     {165, {0, -2, 2}},    {167, {-2, 0, 8}},    {168, {2, 0, 8}},
    {174, {0, 3, 18}},    {176, {2, 0, 8}},     {182, {-2, 0, 8}},    {185, {-7, 0, 22}},
    {186, {7, 0, 22}},    {205, {-24, 0, 8}},   {206, {-24, 0, 8}},   {207, {-24, 0, 8}},
    {208, {24, 0, 8}},    {209, {24, 0, 8}},    {210, {24, 0, 8}},    {215, {0, -36, 28}},
    {216, {0, 36, 22}},   {226, {0, -29, 25}},  {228, {0, -10, 16}},  {230, {0, 35, 32}},
    {231, {0, 12, 8}},    {232, {6, 0, 14}},    {233, {-6, 0, 14}},   {236, {-14, 0, 14}},
    {237, {14, 0, 14}},   {239, {8, 8, 13}},    {250, {0, 2, 2}},     {251, {0, 14, 5}},
    {253, {0, 2, 2}},     {254, {0, 14, 5}},    {255, {0, 7, 11}},    {256, {0, 7, 1}},
    {289, {-80, 0, 2}},   {290, {80, 0, 2}},    {291, {-14, 12, 9}},  {292, {-23, 36, 31}},
    {293, {-9, 6, 3}},    {294, {14, 12, 9}},   {295, {23, 36, 29}},  {296, {9, 6, 3}},
    {297, {-15, -11, 22}}, {298, {-24, -36, 19}}, {299, {-9, -5, 14}},  {300, {15, -11, 22}},
    {301, {24, -36, 19}}, {302, {9, -5, 14}},
};

// This is the start point for the full-cycle test. The checks compare the actor's position with
// it, so only the difference matters.
constexpr int32_t kStartX = 5000;
constexpr int32_t kStartY = 5000;

// SetUp runs before any scene is made. It empties the animation cache, sizes the load buffer and
// opens the synthetic archive as the global ImageArchiveFile. TearDown undoes this in the reverse
// order: it drops the current scene, empties the cache, then closes the file.
class AnimationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting from an empty cache keeps frames and reference counts from an earlier test out of
    // this one.
    ClearAnimationCache();
    buffer_.assign(kAnimationLoadBufferSize, 0);
    // A null stream is a fatal failure in SetUp, so the test body does not run.
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    ASSERT_NE(ImageArchiveFile, nullptr);
    HeroineSlot = kNoHeroine;
  }
  void TearDown() override {
    // SceneOf points this global at each scene it makes. It is cleared before the cache, while
    // nothing still refers to the scene.
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
  }
  // A scene of one actor showing `id` at (x, y).
  std::unique_ptr<MultiActor> SceneOf(int32_t id, int32_t x, int32_t y) {
    auto scene = std::make_unique<MultiActor>();
    // This is set before the actors are made. After several calls it points at the newest scene
    // only.
    CurrentMultiActor = scene.get();
    scene->CreateActors(1);
    SingleActor* actor = scene->GetActor(0);
    Animation* animation = new Animation;
    // EXPECT is used because an ASSERT cannot return from a function that returns a value.
    // BuildAnimation hands back the animation it filled when it succeeds.
    EXPECT_EQ(BuildAnimation(id, animation, buffer_.data()), animation);
    actor->AddStatePart(animation, 0, 0, 0, ClassNone, 0, 1);
    actor->SetX(x);
    actor->SetY(y);
    scene->InsertAtRank(0, 0);
    return scene;
  }
  // Runs n scene updates and resets the collision grid before each one. If an update returns
  // MsgStop, that is a fatal failure.
  void Update(MultiActor& scene, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      CollisionGrid::Reset();
      // An ASSERT here leaves only this helper, not the calling test.
      ASSERT_NE(scene.Update(), MsgStop);
    }
  }

  // The load buffer that BuildAnimation reads frames into. It is kAnimationLoadBufferSize bytes
  // and is reused by every SceneOf call.
  std::vector<uint8_t> buffer_;
};

// Spies on the routine calls of the draw pass.
class CountingRoutine final : public FrameRoutine {
 public:
  explicit CountingRoutine(const FrameRoutine* inner) : inner_(inner) {}
  void Draw(const uint8_t* source, uint8_t* target) const override {
    ++calls;
    inner_->Draw(source, target);
  }
  // mutable because Draw is const. The test sets it back to 0 before each draw it checks.
  mutable int32_t calls = 0;

 private:
  // The frame's real routine. It is what actually draws, while the frame points at the spy.
  const FrameRoutine* inner_;
};

}  // namespace

// Checks every id in the table. Ids not in kMovingIds must end their cycle where they started. Ids
// in it must move by their entry, after as many updates as their durations add up to.
TEST_F(AnimationScene, EveryIdMovesItsActorByItsNetMoveOncePerCycle) {
  int32_t moving = 0;
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    const AnimationDefinition& d = AnimationTable[id];
    NetMove expected{0, 0, 0};
    // A duration of 0 still takes one update, so it counts as 1. For example, frames lasting 0, 3
    // and 1 make a cycle of 5 updates.
    for (int32_t k = 0; k < d.frameCount; ++k) expected.updates += d.frames[k].duration > 0 ? d.frames[k].duration : 1;
    if (auto it = kMovingIds.find(id); it != kMovingIds.end()) {
      // The entry's update count is checked against the durations before it replaces the
      // expectation, so the map cannot drift from the table.
      ASSERT_EQ(it->second.updates, expected.updates) << "id " << id;
      expected = it->second;
      ++moving;
    }
    auto scene = SceneOf(id, kStartX, kStartY);
    SingleActor* actor = scene->GetActor(0);
    // For a one-update cycle such as id 21 this runs no updates, and the single frame 0 is the
    // last frame.
    Update(*scene, expected.updates - 1);
    // One update before the cycle ends the last frame is showing.
    EXPECT_EQ(actor->GetAnimation()->currentFrame, d.frameCount - 1) << "id " << id;
    Update(*scene, 1);
    EXPECT_EQ(actor->GetAnimation()->currentFrame, 0) << "id " << id;
    EXPECT_EQ(actor->GetX() - kStartX, expected.dx) << "id " << id;
    EXPECT_EQ(actor->GetY() - kStartY, expected.dy) << "id " << id;
    // The scene is dropped and the cache emptied so that the next id starts with nothing left
    // over. The global is cleared so it does not point at the freed scene.
    scene.reset();
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
  }
  // 70 is the number of entries in kMovingIds. So every key must be an id below
  // kAnimationTableSize that the loop reached.
  EXPECT_EQ(moving, 70);
}

TEST_F(AnimationScene, FastAndSteadyMovers) {
  auto scene = SceneOf(21, 1000, 50);
  Update(*scene, 8);
  // Id 21's cycle is one update that moves -40, so 8 updates move the actor 8 × -40 = -320.
  EXPECT_EQ(scene->GetActor(0)->GetX(), 1000 - 320);
  scene = SceneOf(66, 0, 0);
  // Id 66 covers its 40 pixels over 40 updates, one pixel each update, rather than in one jump at
  // the end of the cycle.
  for (int32_t i = 1; i <= 40; ++i) {
    Update(*scene, 1);
    ASSERT_EQ(scene->GetActor(0)->GetY(), i);
  }
  scene = SceneOf(0, 7, 7);  // one frame of duration 0: advances every update, never moves
  for (int32_t i = 0; i < 5; ++i) {
    Update(*scene, 1);
    EXPECT_EQ(scene->GetActor(0)->GetAnimation()->currentFrame, 0);
  }
  EXPECT_EQ(scene->GetActor(0)->GetX(), 7);
}

TEST_F(AnimationScene, AStartFrameShowsForFrameZerosDurationThenGoesOn) {
  // Id 2: frame 0 lasts 80 updates, the others 1.
  auto scene = SceneOf(2, 0, 0);
  SingleActor* actor = scene->GetActor(0);
  // The count for frame 2 is not reloaded from its own duration of 1. After 79 updates frame 2
  // still shows, and only the 80th update moves it on.
  actor->SetCurrentFrame(2);
  Update(*scene, 79);
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 2);
  Update(*scene, 1);
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 3);
  Update(*scene, 1);
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 4);
}

// Id 1 is 16 x 20. So x up to 304 = 320 - 16 and y up to 160 = 180 - 20 keep the frame whole. One
// pixel further right or down, or -1 on either axis, must draw without calling the routine.
TEST_F(AnimationScene, OnlyWholeFramesInsideThePlayAreaAreDrawnByTheirRoutine) {
  auto scene = SceneOf(1, 0, 0);  // 16 x 20
  Animation* animation = scene->GetActor(0)->GetAnimation();
  Frame* frame = animation->frames[0];
  // The spy forwards to the frame's own routine so the page is still drawn. Its count shows
  // whether the draw pass used the routine.
  CountingRoutine spy(frame->routine);
  frame->routine = &spy;
  // One 320 x 200 page, installed as the global draw target.
  std::vector<uint8_t> page(64000, 0);
  DrawTarget = page.data();
  struct At {
    int32_t x, y;
    int32_t calls;
  };
  for (const At& at : {At{304, 160, 1}, At{305, 160, 0}, At{304, 161, 0}, At{0, 0, 1}, At{-1, 0, 0}, At{0, -1, 0}}) {
    spy.calls = 0;
    DrawAnimationFrame(animation, at.x, at.y);
    EXPECT_EQ(spy.calls, at.calls) << at.x << "," << at.y;
  }
}
