// A challenge with a creature pad and an edge, played on the running game:
// a pool creature walking out at the edge goes back to the pool and the pad
// lets it out again, in the first attempt and after a lost attempt whose
// interlude loaded a screen of its own (without a pool) in between.
#include <gtest/gtest.h>

#include <cstdio>

#include "elements/characters/all_elements.h"
#include "elements/characters/gunk_pool.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/emessage.h"
#include "engine/engine_start.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/game_flow_services.h"
#include "game/lost_attempt.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/engine/device_test_support.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"

namespace {

constexpr int32_t kChallenge = 45;
constexpr int32_t kPadX = 30;

class EdgePoolAfterInterludeTest : public device_test::MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
    InstallGameFlowServices();
    RegisterAllElements();
    StartEngine();
    FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
    Timer::SuspendCallback(FlipTimerSlot);
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    // The pad lets out two creatures walking left, 150 updates apart; the
    // left edge takes walkers out. The interlude has creatures of its own
    // and no pad.
    ScreenBuilder challenge;
    challenge.Object(kTypeGnkPad, kPadX, 148, 2, {2, 8, 1, 150}).Object(kTypeEdgeLr1, 0, 144, 4, {1, 5000});
    ScreenBuilder interlude;
    interlude.Object(kTypeGunk, 100, 143, 4, {1}).Object(kTypeGunk, 200, 143, 4, {2});
    ScreenDataFile =
        ScreenArchiveBuilder().Screen(kChallenge, challenge).Screen(kInterludeScreen, interlude).OpenStream();
    scene_ = MakeScreenScene(kChallenge);
    AttemptCount = 0;
  }
  void TearDown() override {
    delete CurrentMultiActor;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    GunkPoolFirst = -1;
    GunkPoolLast = -1;
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    StopEngine();
    SetGameServices(nullptr);
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }

  // One frame of play: the update and the collision pass.
  void Frame() {
    CollisionGrid::Reset();
    ASSERT_EQ(scene_->Update(), -1);
    ASSERT_EQ(CollisionGrid::SendTouches(), -1);
  }
  template <typename F>
  int32_t FramesUntil(F done, int32_t limit) {
    for (int32_t n = 0; n < limit; ++n) {
      if (done()) return n;
      Frame();
    }
    return limit;
  }
  uint8_t Ready(int32_t k) const { return (*GunkPoolList)[k]->ready; }

  // The pool's first creature comes out, walks out at the left edge, is
  // stopped and handed back, and the pad's second release takes it again.
  void PlayAnAttempt() {
    ResetScreenActors(scene_, kChallenge);
    SingleActor* first = scene_->GetActor(GunkPoolFirst);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(FramesUntil([&] { return Ready(0) == 0; }, 20), 20);
    EXPECT_LT(FramesUntil([&] { return first->frozen == 1; }, 140), 140);
    EXPECT_EQ(first->GetX(), -19);
    EXPECT_EQ(Ready(0), 1);
    EXPECT_LT(FramesUntil([&] { return Ready(0) == 0; }, 150), 150);
    EXPECT_EQ(first->GetState(), kGunkComingOut);
    EXPECT_EQ(first->GetX(), kPadX);
    EXPECT_EQ(first->frozen, 0);
    EXPECT_EQ(Ready(1), 1) << "the second release took the returned creature, not the next";
  }

  MultiActor* scene_ = nullptr;
};

TEST_F(EdgePoolAfterInterludeTest, WalkOutsGoBackToThePoolAfterAnInterlude) {
  const int32_t poolFirst = GunkPoolFirst;
  ASSERT_GE(poolFirst, 0);
  PlayAnAttempt();
  // The loss plays the interlude, whose own load has no pool.
  EXPECT_EQ(LoseAttempt(0), MsgStop);
  EXPECT_EQ(AttemptCount, 1);
  EXPECT_EQ(CurrentMultiActor, scene_);
  EXPECT_EQ(GunkPoolFirst, poolFirst);
  PlayAnAttempt();
}

}  // namespace
