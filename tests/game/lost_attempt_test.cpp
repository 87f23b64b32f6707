// The lost attempt on a running engine: the attempts counted up to the cap,
// the interlude on the first loss and every third, and the challenge's
// scene, animation cache, sounds, heroine, goal counter and creature pool
// as they were once the interlude's own scene, played without a heroine,
// has gone.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/animation.h"
#include "engine/emessage.h"
#include "engine/engine_start.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/game_flow_services.h"
#include "game/lost_attempt.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "tests/engine/device_test_support.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"

namespace {

int InterludeLoads = 0;
// The heroine slot the interlude's first builder found.
int32_t InterludeHeroineSlot = 0;

// Stand-ins for the interlude's builders that set the globals a screen load
// may change.
void SetsGoalCounter(int32_t slot, int32_t, int32_t, int8_t, const int32_t*) {
  GoalCounterSlot = slot;
  InterludeHeroineSlot = HeroineSlot;
  ++InterludeLoads;
}
void SetsHeroine(int32_t slot, int32_t, int32_t, int8_t, const int32_t*) { HeroineSlot = slot; }
void BuildsNothing(int32_t, int32_t, int32_t, int8_t, const int32_t*) {}
void FillsPool(int32_t slot, int32_t, int32_t, int8_t, const int32_t*) {
  ClearPoolList(GunkPoolList);
  GunkPoolList->Append(new PoolEntry{slot, 1});
  GunkPoolFirst = slot;
  GunkPoolLast = slot + 39;
}

class LostAttemptTest : public device_test::MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
    InstallGameFlowServices();
    StartEngine();
    FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
    Timer::SuspendCallback(FlipTimerSlot);
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    ScreenBuilder interlude;
    interlude.Object(kTypeKiller, 0, 0, 4, {3}).Object(kTypeFinish, 0, 0, 4, {1}).Object(kTypeGnkPad, 10, 140, 4, {0, 0, 0, 0});
    ScreenDataFile = ScreenArchiveBuilder().Screen(kInterludeScreen, interlude).OpenStream();
    savedKiller_ = SetElementBuilder(kTypeKiller, &SetsGoalCounter);
    savedFinish_ = SetElementBuilder(kTypeFinish, &SetsHeroine);
    savedPad_ = SetElementBuilder(kTypeGnkPad, &BuildsNothing);
    savedPool_ = CreaturePool;
    CreaturePool.build = &FillsPool;
    InterludeLoads = 0;

    // The challenge's own state.
    scene_ = new MultiActor;
    scene_->CreateActors(3);
    scene_->messageTables.Grow(3);
    CurrentMultiActor = scene_;
    HeroineSlot = 7;
    GoalCounterSlot = 5;
    GunkPoolFirst = 60;
    GunkPoolLast = 99;
    InterludeHeroineSlot = 0;
    GunkPoolList->Append(new PoolEntry{0, 1});
    GunkPoolList->Append(new PoolEntry{2, 0});
    SoundTable[5] = 4;
  }
  void TearDown() override {
    SetElementBuilder(kTypeKiller, savedKiller_);
    SetElementBuilder(kTypeFinish, savedFinish_);
    SetElementBuilder(kTypeGnkPad, savedPad_);
    CreaturePool = savedPool_;
    GunkPoolFirst = -1;
    GunkPoolLast = -1;
    delete CurrentMultiActor;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    SoundTable[5] = -1;
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    StopEngine();
    SetGameServices(nullptr);
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }

  void ExpectChallengeStateKept() {
    EXPECT_EQ(CurrentMultiActor, scene_);
    EXPECT_EQ(HeroineSlot, 7);
    EXPECT_EQ(GoalCounterSlot, 5);
    // Pool creatures walking out at an edge go back to the challenge's pool.
    EXPECT_EQ(GunkPoolFirst, 60);
    EXPECT_EQ(GunkPoolLast, 99);
    ASSERT_GE(GunkPoolList->count, 2);
    EXPECT_EQ((*GunkPoolList)[0]->actor, 0);
    EXPECT_EQ((*GunkPoolList)[0]->ready, 1);
    EXPECT_EQ((*GunkPoolList)[1]->actor, 2);
    EXPECT_EQ((*GunkPoolList)[1]->ready, 0);
    EXPECT_EQ(SoundTable[5], 4);
    for (int32_t id = 0; id < kAnimationIdCount; ++id) {
      ASSERT_EQ(AnimationCache.referenceCount[id], 0) << id;
      ASSERT_EQ(AnimationCache.firstAnimation[id], nullptr) << id;
    }
  }

  MultiActor* scene_ = nullptr;
  ElementBuilder savedKiller_ = nullptr;
  ElementBuilder savedFinish_ = nullptr;
  ElementBuilder savedPad_ = nullptr;
  CreaturePoolHooks savedPool_;
};

TEST_F(LostAttemptTest, TheFirstLossPlaysTheInterludeAndPutsTheChallengeBack) {
  AttemptCount = 0;
  EXPECT_EQ(LoseAttempt(0), MsgStop);
  EXPECT_EQ(AttemptCount, 1);
  EXPECT_EQ(InterludeLoads, 1);
  // The interlude is played without a heroine: the challenge's slot would
  // name one of its own objects.
  EXPECT_EQ(InterludeHeroineSlot, kNoHeroine);
  ExpectChallengeStateKept();
  EXPECT_EQ(TimerSlots[FlipTimerSlot].id, -1) << "the flip slot is left suspended";
}

TEST_F(LostAttemptTest, EveryThirdLossPlaysIt) {
  const int32_t before[] = {1, 2, 3, 4, 5, 6};
  const int32_t loads[] = {0, 0, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) {
    AttemptCount = before[i];
    EXPECT_EQ(LoseAttempt(1), MsgStop);
    EXPECT_EQ(AttemptCount, before[i] + 1);
    EXPECT_EQ(InterludeLoads, loads[i]) << "after a loss at " << before[i];
  }
  ExpectChallengeStateKept();
}

TEST_F(LostAttemptTest, TheCountStopsAt99AndEveryLossThereShowsTheInterlude) {
  AttemptCount = 99;
  EXPECT_EQ(LoseAttempt(0), MsgStop);
  EXPECT_EQ(AttemptCount, 99);
  EXPECT_EQ(LoseAttempt(0), MsgStop);
  EXPECT_EQ(InterludeLoads, 2);
  ExpectChallengeStateKept();
}

}  // namespace
