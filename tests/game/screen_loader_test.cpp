// The two loading passes on screens built in code, with recording builders
// and resets and the synthetic picture archive.
#include "game/screen_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "art/animation_table.h"
#include "elements/characters/player_control.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/single_actor.h"
#include "engine/wave_file_support.h"
#include "engine/weapon_class.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"
#include "game/game_flow_services.h"
#include "game/screen_archive.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/game/loader_test_support.h"

namespace {

using namespace loader_test;

// kWall and kGnkPad are element type ids. kScreen is the screen number most tests load.
constexpr int32_t kWall = 62;
constexpr int32_t kGnkPad = 34;
constexpr int32_t kScreen = 49;

// An animation id with at least four frames whose frame 0 lasts longer than
// one update and differs in duration from frame 2.
int32_t FourFrameAnimation() {
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    const AnimationDefinition& d = AnimationTable[id];
    if (d.frameCount >= 4 && d.frames[0].duration >= 2 && d.frames[2].duration != d.frames[0].duration) {
      return id;
    }
  }
  return -1;
}

// Resets record their calls here: type, slot, x, parameter words.
struct ResetCall {
  int32_t typeId;
  int32_t slot;
  int32_t x;
  std::vector<int32_t> params;
};
// A function-local static, so it exists before any reset runs. SetUp clears it for each test.
std::vector<ResetCall>& ResetCalls() {
  static std::vector<ResetCall> calls;
  return calls;
}
// Records the parameter words the reset sees, copying as many as the type table gives this type.
template <int32_t TypeId>
void RecordingReset(MultiActor&, int32_t slot, const ScreenRecord& record, const int32_t* params) {
  ResetCalls().push_back({TypeId, slot, record.x,
                          std::vector<int32_t>(params, params + FindElementType(TypeId)->parameterWords)});
}

// Counts calls of CreaturePool.none when a test installs RecordNoPool.
int noPoolCalls = 0;
void RecordNoPool() { ++noPoolCalls; }

// A pool builder that makes real creatures: state 1 and state 2, each one
// part of the wall's animation, every one entered in GunkPoolList.
void BuildTestPool(int32_t first, int32_t, int32_t, int8_t layer, const int32_t*) {
  for (int32_t slot = first; slot < first + GunkPoolSize; ++slot) {
    SingleActor* creature = CurrentMultiActor->GetActor(slot);
    for (int8_t state : {int8_t(1), int8_t(2)}) {
      Animation* a = new Animation;
      BuildAnimation(46, a, ScreenLoadBuffer);
      creature->AddStatePart(a, state, 0, 0, 32, 0, 0);
    }
    CurrentMultiActor->InsertAtRank(slot, layer);
    PoolEntry* entry = new PoolEntry;
    entry->actor = slot;
    entry->ready = 1;
    GunkPoolList->Append(entry);
  }
}

class ScreenLoaderTest : public ::testing::Test {
 protected:
  // The image archive is built once from the whole animation table and shared by every test. Each
  // test opens its own stream on it in SetUp.
  static void SetUpTestSuite() {
    images_ = new ImageArchiveBuilder(ImageArchiveBuilder::FromAnimationTable());
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }

  // The global pool list is pointed at this fixture's list, and the call recorders are emptied, so
  // each test counts only its own builds, resets and no-pool calls.
  void SetUp() override {
    InitHeroineSlotCount();
    ImageArchiveFile = images_->OpenStream();
    ASSERT_NE(ImageArchiveFile, nullptr);
    SetGameServices(&services_);
    GunkPoolList = &poolList_;
    ResetCalls().clear();
    noPoolCalls = 0;
  }
  void TearDown() override {
    delete scene_;
    scene_ = nullptr;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    ClearPoolList(&poolList_);
    GunkPoolList = nullptr;
    // Every type's reset is unset, so a RecordingReset installed by one test does not run in the
    // next.
    for (int32_t id = 1; id <= kElementTypeCount; ++id) SetElementReset(id, nullptr);
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    SetGameServices(nullptr);
  }

  // Puts the screens into the archive stream.
  void UseScreens(const ScreenArchiveBuilder& archive) {
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ScreenDataFile = archive.OpenStream();
    ASSERT_NE(ScreenDataFile, nullptr);
  }
  // Makes the scene of a screen as the challenge start does and loads it.
  MultiActor* Load(int32_t screen) {
    delete scene_;
    scene_ = nullptr;
    ClearAnimationCache();
    scene_ = MakeScreenScene(screen);
    return scene_;
  }
  // The rank-order position of an actor, -1 when it is not in the order.
  int32_t OrderOf(int32_t slot) const {
    for (int32_t i = 0; i < scene_->rankEntries.count; ++i) {
      const DisplayRank* e = scene_->rankEntries[i];
      if (e != nullptr && e->actor == slot) return i;
    }
    return -1;
  }

  static ImageArchiveBuilder* images_;
  ScopedRecordingBuilders builders_;
  ExitingServices services_;
  PoolList poolList_;
  MultiActor* scene_ = nullptr;
};

ImageArchiveBuilder* ScreenLoaderTest::images_ = nullptr;

TEST_F(ScreenLoaderTest, RecordsTakeTheirSlotsInOrder) {
  UseScreens(ScreenArchiveBuilder().Screen(
      kScreen, ScreenBuilder()
                   .Scenery(11, 12, 46, 0, 3)
                   .Object(kTypePela, 40, 100, 0x105, {0x103, 10, 0, 7, 0})
                   .Scenery(13, 14, 46, 0, 2)
                   .Object(kWall, 60, 70, 4, {})));
  Load(kScreen);
  // Only objects reach a builder. The heroine gets slot 1 and layer 5, the low byte of 0x105. The
  // wall comes after the scenery at 58, so it gets slot 59.
  ASSERT_EQ(BuilderCalls().size(), 2u);
  const BuilderCall& heroine = BuilderCalls()[0];
  EXPECT_EQ(heroine.typeId, kTypePela);
  EXPECT_EQ(heroine.slot, 1);
  EXPECT_EQ(heroine.x, 40);
  EXPECT_EQ(heroine.y, 100);
  EXPECT_EQ(heroine.layer, 5);
  EXPECT_EQ(heroine.params, (std::vector<int32_t>{0x103, 10, 0, 7, 0}));
  EXPECT_EQ(BuilderCalls()[1].typeId, kWall);
  EXPECT_EQ(BuilderCalls()[1].slot, 59);

  // The scenery actors at slots 0 and 58 are built by the loader itself: state 0, animation 46, no
  // collision, visible, not frozen, no messages.
  for (int32_t slot : {0, 58}) {
    SingleActor* s = scene_->GetActor(slot);
    EXPECT_EQ(s->GetState(), 0) << slot;
    ASSERT_NE(s->GetAnimation(), nullptr) << slot;
    EXPECT_EQ(s->GetAnimation()->id, 46) << slot;
    EXPECT_EQ(s->CurrentCollisionOff(), 1) << slot;
    EXPECT_EQ(s->hidden, 0) << slot;
    EXPECT_EQ(s->frozen, 0) << slot;
    EXPECT_EQ(scene_->GetMessages(slot), nullptr) << slot;
  }
  EXPECT_EQ(scene_->GetActor(0)->GetX(), 11);
  EXPECT_EQ(scene_->GetActor(58)->GetY(), 14);
  // Rank 2 is drawn before rank 3.
  EXPECT_LT(OrderOf(58), OrderOf(0));
  // The load buffer is released once the screen is loaded.
  EXPECT_EQ(ScreenLoadBuffer, nullptr);
  EXPECT_EQ(noPoolCalls, 0);
}

TEST_F(ScreenLoaderTest, SceneryStartsAtItsFrameForFrameZerosDuration) {
  const int32_t id = FourFrameAnimation();
  ASSERT_GE(id, 0);
  const int32_t duration0 = AnimationTable[id].frames[0].duration;
  UseScreens(ScreenArchiveBuilder().Screen(kScreen, ScreenBuilder().Scenery(20, 30, id, 2, 1)));
  Load(kScreen);
  SingleActor* actor = scene_->GetActor(0);
  ASSERT_EQ(actor->GetAnimation()->currentFrame, 2);
  // The countdown starts from frame 0's duration even though the actor starts at frame 2. For
  // example, if frame 0 lasts 5, four updates leave frame 2 showing and the fifth moves to frame
  // 3.
  EXPECT_EQ(actor->GetTicksLeft(), duration0);
  for (int32_t i = 0; i < duration0 - 1; ++i) scene_->Update();
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 2);
  scene_->Update();
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 3);
  EXPECT_EQ(actor->GetTicksLeft(), AnimationTable[id].frames[3].duration);
}

TEST_F(ScreenLoaderTest, SceneryOutsideTheRanksIsBuiltButNeverOrdered) {
  UseScreens(ScreenArchiveBuilder().Screen(
      kScreen, ScreenBuilder().Scenery(0, 0, 46, 0, 12).Scenery(0, 0, 46, 0, 0xFF).Scenery(0, 0, 46, 0, 9)));
  Load(kScreen);
  EXPECT_EQ(scene_->GetActor(0)->GetState(), 0);
  EXPECT_EQ(OrderOf(0), -1);
  EXPECT_EQ(OrderOf(1), -1);
  EXPECT_GE(OrderOf(2), 0);
}

TEST_F(ScreenLoaderTest, HeroineSlotIsClearedExceptForTheInterlude) {
  UseScreens(ScreenArchiveBuilder()
                 .Screen(kScreen, ScreenBuilder().Scenery(0, 0, 46, 0, 1))
                 .Screen(kInterludeScreen, ScreenBuilder().Scenery(0, 0, 46, 0, 1)));
  // The interlude screen keeps the heroine slot. Any other screen sets it to 20000, the no-heroine
  // value.
  HeroineSlot = 7;
  Load(kInterludeScreen);
  EXPECT_EQ(HeroineSlot, 7);
  Load(kScreen);
  EXPECT_EQ(HeroineSlot, 20000);
}

TEST_F(ScreenLoaderTest, SoundTableIsFilledWhateverTheScreenHolds) {
  UseScreens(ScreenArchiveBuilder().Screen(kScreen, ScreenBuilder()));
  // Every entry is seeded with another value, so a -1 afterwards shows the load wrote it.
  for (int32_t e = 0; e < kEffectCount; ++e) SoundTable[e] = 1000 + e;
  Load(kScreen);
  // No sound device: every effect is unavailable, and the screen loads.
  for (int32_t e = 0; e < kEffectCount; ++e) EXPECT_EQ(SoundTable[e], -1) << e;
  EXPECT_EQ(noPoolCalls, 0);
}

TEST_F(ScreenLoaderTest, CreaturePoolFollowsTheLastRecord) {
  CreaturePool.none = &RecordNoPool;
  UseScreens(ScreenArchiveBuilder()
                 .Screen(kScreen, ScreenBuilder()
                                      .Object(kGnkPad, 5, 6, 2, {3, 21, 100, 0})
                                      .Scenery(0, 0, 46, 0, 1)
                                      .Object(kWall, 0, 0, 1, {}))
                 .Screen(1, ScreenBuilder().Object(35, 0, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0})));
  Load(kScreen);
  // Slots: pad 0–1, scenery 2, wall 3, and the pool from slot 4. The pool build is recorded with
  // type id 0. 4 slots for records plus 40 for the pool gives 44 actors in use.
  ASSERT_EQ(BuilderCalls().size(), 3u);
  const BuilderCall& pool = BuilderCalls()[2];
  EXPECT_EQ(pool.typeId, 0);
  EXPECT_EQ(pool.slot, 4);
  EXPECT_EQ(pool.x, 0);
  EXPECT_EQ(pool.y, 0);
  EXPECT_EQ(pool.layer, 5);
  EXPECT_EQ(pool.params, std::vector<int32_t>{5});
  EXPECT_EQ(noPoolCalls, 0);
  EXPECT_EQ(scene_->actorsInUse, 44);

  // A switch pad builds nothing and brings no pool.
  BuilderCalls().clear();
  Load(1);
  EXPECT_TRUE(BuilderCalls().empty());
  EXPECT_EQ(noPoolCalls, 1);
  // Without a pool, slot 0 is never entered in the rank order.
  EXPECT_EQ(OrderOf(0), -1);
}

TEST_F(ScreenLoaderTest, ResetRunsEachTypesResetInRecordOrder) {
  SetElementReset(kTypePelaEnt, &RecordingReset<kTypePelaEnt>);
  SetElementReset(kTypePela, &RecordingReset<kTypePela>);
  SetElementReset(kWall, &RecordingReset<kWall>);
  UseScreens(ScreenArchiveBuilder().Screen(
      kScreen, ScreenBuilder()
                   .Object(kTypePelaEnt, 1, 2, 3, {})
                   .Scenery(5, 6, 46, 0, 1)
                   .Object(kTypePela, 40, 100, 5, {1, 2, 3, 4, 5})
                   .Object(36, 0, 0, 5, {1, 2, 3, 4})
                   .Object(kWall, 9, 9, 1, {})));
  Load(kScreen);
  // Loading runs no resets. They run only in ResetScreenActors.
  EXPECT_TRUE(ResetCalls().empty());
  StopWalkOnRelease = 0;
  HeroineIdleCounter = 500;
  ResetScreenActors(scene_, kScreen);
  // Slots: entrance 0–2, scenery 3, heroine 4–60, type 36 61–62, wall 63. Type 36 and the scenery
  // have no reset set, so three calls come in record order.
  ASSERT_EQ(ResetCalls().size(), 3u);
  EXPECT_EQ(ResetCalls()[0].typeId, kTypePelaEnt);
  EXPECT_EQ(ResetCalls()[0].slot, 0);
  EXPECT_EQ(ResetCalls()[1].typeId, kTypePela);
  EXPECT_EQ(ResetCalls()[1].slot, 4);
  EXPECT_EQ(ResetCalls()[1].x, 40);
  EXPECT_EQ(ResetCalls()[1].params, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ResetCalls()[2].typeId, kWall);
  EXPECT_EQ(ResetCalls()[2].slot, 63);
  EXPECT_EQ(StopWalkOnRelease, 1);
  EXPECT_EQ(HeroineIdleCounter, 0);
}

TEST_F(ScreenLoaderTest, ResetWithoutRecordsOnlyClearsTheWalkAndIdleWords) {
  UseScreens(ScreenArchiveBuilder().Screen(kScreen, ScreenBuilder()));
  Load(kScreen);
  StopWalkOnRelease = 0;
  HeroineIdleCounter = 17;
  HeroineSlot = 3;
  ResetScreenActors(scene_, kScreen);
  EXPECT_EQ(StopWalkOnRelease, 1);
  EXPECT_EQ(HeroineIdleCounter, 0);
  // Unlike Load, the reset leaves HeroineSlot alone.
  EXPECT_EQ(HeroineSlot, 3);
}

// What an actor looks like to the next attempt.
struct ActorSnapshot {
  int8_t state;
  int32_t frame, ticks, x, y;
  uint8_t hidden, frozen;
  int32_t vars[7];
  std::vector<uint8_t> inputs;
  int32_t ready;
  // The defaulted comparison compares every field, so one EXPECT_EQ checks the whole actor.
  bool operator==(const ActorSnapshot&) const = default;
};

ActorSnapshot Snap(const MultiActor& scene, int32_t slot) {
  const SingleActor* a = scene.GetActor(slot);
  // The frame is -1 without an animation. ready stays -1 unless the slot has a pool entry.
  ActorSnapshot s{a->GetState(), a->GetAnimation() != nullptr ? a->GetAnimation()->currentFrame : -1,
                  a->GetTicksLeft(), a->GetX(), a->GetY(), a->hidden, a->frozen,
                  {a->VarA, a->VarB, a->VarC, a->VarD, a->VarE, a->VarF, a->VarG}, {}, -1};
  // Input flags of every state that has a row are joined into one list.
  for (int32_t st = 0; st < kStateCount; ++st) {
    const OnOffMovement* row = a->InputRow(st);
    if (row != nullptr) s.inputs.insert(s.inputs.end(), row->flags, row->flags + kInputCount);
  }
  for (int32_t i = 0; GunkPoolList != nullptr && i < GunkPoolList->count; ++i) {
    const PoolEntry* e = (*GunkPoolList)[i];
    if (e != nullptr && e->actor == slot) s.ready = e->ready;
  }
  return s;
}

TEST_F(ScreenLoaderTest, ResetPutsTheScreenBackAndOnlyCarriesOverWhatItLeaves) {
  CreaturePool.build = &BuildTestPool;
  const int32_t id = FourFrameAnimation();
  UseScreens(ScreenArchiveBuilder().Screen(
      kScreen, ScreenBuilder().Scenery(10, 20, id, 1, 1).Object(kGnkPad, 5, 6, 2, {3, 21, 100, 0})));
  Load(kScreen);
  ResetScreenActors(scene_, kScreen);  // the first attempt starts with a reset too
  const int32_t n = scene_->actorsInUse;
  // Scenery at 0, pad at 1–2, and a 40-slot pool from 3: 43 actors.
  ASSERT_EQ(n, 43);
  std::vector<ActorSnapshot> first;
  for (int32_t slot = 0; slot < n; ++slot) first.push_back(Snap(*scene_, slot));

  // The attempt: everything moves, pool creatures are released, the scenery
  // plays on.
  for (int i = 0; i < 7; ++i) scene_->Update();
  for (int32_t slot = 0; slot < n; ++slot) {
    SingleActor* a = scene_->GetActor(slot);
    a->SetX(a->GetX() + 33);
    a->SetY(a->GetY() - 4);
    // Slots 3 and up are the pool creatures.
    if (slot >= 3) {
      a->SetState(2);
      a->SetHidden(0);
      a->SetFrozen(0);
      SetPoolActorReady(GunkPoolList, slot, 0);
    }
  }
  const ActorSnapshot sceneryAfterPlay = Snap(*scene_, 0);
  // The second reset stands for the start of the next attempt.
  ResetScreenActors(scene_, kScreen);

  // Scenery: back at its place, its frame and countdown carried over.
  ActorSnapshot scenery = Snap(*scene_, 0);
  EXPECT_EQ(scenery.x, 10);
  EXPECT_EQ(scenery.y, 20);
  EXPECT_EQ(scenery.frame, sceneryAfterPlay.frame);
  EXPECT_EQ(scenery.ticks, sceneryAfterPlay.ticks);
  // Pool: every creature back in the pool exactly as at the first attempt,
  // except its position, which the pool's reset leaves to the pads.
  for (int32_t slot = 3; slot < n; ++slot) {
    ActorSnapshot s = Snap(*scene_, slot);
    EXPECT_EQ(s.state, 1) << slot;
    EXPECT_EQ(s.hidden, 1) << slot;
    EXPECT_EQ(s.frozen, 1) << slot;
    EXPECT_EQ(s.ready, 1) << slot;
    // Positions are copied from the first snapshot, so the comparison checks everything but them.
    s.x = first[size_t(slot)].x;
    s.y = first[size_t(slot)].y;
    EXPECT_EQ(s, first[size_t(slot)]) << slot;
  }
}

class ScreenLoaderDeathTest : public ScreenLoaderTest {};

TEST_F(ScreenLoaderDeathTest, SceneSmallerThanTheRecordsIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseScreens(ScreenArchiveBuilder().Screen(kScreen, ScreenBuilder().Scenery(0, 0, 46, 0, 1).Scenery(0, 0, 46, 0, 1)));
  // One actor for two scenery records is refused.
  auto small = [] {
    MultiActor scene;
    CurrentMultiActor = &scene;
    scene.CreateActors(1);
    scene.messageTables.Grow(1);
    init_Screen_actors(&scene, kScreen);
  };
  EXPECT_EXIT(small(), ::testing::ExitedWithCode(255), "Error reading PUD file");
  // Two actors but no message tables is refused too: the first pass needs both for every slot.
  auto noTables = [] {
    MultiActor scene;
    CurrentMultiActor = &scene;
    scene.CreateActors(2);
    init_Screen_actors(&scene, kScreen);
  };
  EXPECT_EXIT(noTables(), ::testing::ExitedWithCode(255), "Error reading PUD file");
}

TEST_F(ScreenLoaderDeathTest, DamagedScreensEndBothPasses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  builders_.Unregister(kWall);
  // Screen 1 has a wall without a builder. Screen 2 has an entrance without a heroine. Screen 3
  // declares 13 elevator words and supplies none. Screen 4 is seven bytes, not whole words. Screen
  // 5 has no entry.
  UseScreens(ScreenArchiveBuilder()
                 .Screen(1, ScreenBuilder().Object(kWall, 0, 0, 1, {}).SlotCount(5))
                 .Screen(2, ScreenBuilder().Object(kTypePelaEnt, 0, 0, 1, {}).SlotCount(5))
                 .Screen(3, ScreenBuilder().ObjectWithCount(kTypeElevator, 0, 0, 1, 13, {}).SlotCount(5))
                 .ScreenBytes(4, {1, 0, 0, 0, 0, 0, 0}));
  for (int32_t screen : {1, 2, 3, 4, 5}) {
    auto first = [screen] {
      MultiActor scene;
      CurrentMultiActor = &scene;
      scene.CreateActors(5);
      scene.messageTables.Grow(5);
      init_Screen_actors(&scene, screen);
    };
    EXPECT_EXIT(first(), ::testing::ExitedWithCode(255), "Error reading PUD file") << screen;
    // The second pass runs with no current scene set and must still refuse each screen.
    auto second = [screen] {
      MultiActor scene;
      scene.CreateActors(5);
      scene.messageTables.Grow(5);
      ResetScreenActors(&scene, screen);
    };
    EXPECT_EXIT(second(), ::testing::ExitedWithCode(255), "Error reading PUD file") << screen;
  }
}

TEST_F(ScreenLoaderDeathTest, TheGamesFatalErrorScreenEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Type 64 is outside the type table, so screen 1 is refused in every pass.
  UseScreens(ScreenArchiveBuilder()
                 .Screen(kScreen, ScreenBuilder().Scenery(0, 0, 46, 0, 1))
                 .Screen(1, ScreenBuilder().Object(64, 0, 0, 1, {})));
  // The screen goes to the standard output, the run time's last words to the
  // console: both are read here.
  const char* screen =
      "Error reading PUD file\n.*A major \\*ERROR\\* has occurred!.*ABNORMAL TERMINATION";
  auto slotCount = [] {
    // The game's own services print the error screen to standard output. Pointing standard output
    // at stderr lets EXPECT_EXIT match the screen and the run time's message together.
    dup2(2, 1);
    InstallGameFlowServices();
    ReadScreenSlotCount(1);
  };
  EXPECT_EXIT(slotCount(), ::testing::ExitedWithCode(255), screen);
  auto firstPass = [] {
    dup2(2, 1);
    InstallGameFlowServices();
    MultiActor scene;
    CurrentMultiActor = &scene;
    scene.CreateActors(5);
    scene.messageTables.Grow(5);
    init_Screen_actors(&scene, 1);
  };
  EXPECT_EXIT(firstPass(), ::testing::ExitedWithCode(255), screen);
  // The valid screen is loaded first, so only the reset with screen 1 fails.
  auto secondPass = [this] {
    Load(kScreen);
    dup2(2, 1);
    InstallGameFlowServices();
    ResetScreenActors(scene_, 1);
  };
  EXPECT_EXIT(secondPass(), ::testing::ExitedWithCode(255), screen);
}

}  // namespace
