// The screens of the free data set, read by the game's own loader with the
// element builders the game registers at start-up: every challenge screen
// and the interlude lay out, give out exactly their slot count, build and
// reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "elements/characters/all_elements.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/weapon_class.h"
#include "game/challenge_tables.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/game/loader_test_support.h"

namespace {

using namespace loader_test;

const std::string kGameDir = std::string(KDZ_BINARY_DIR) + "/game/";

std::vector<int32_t> DataSetScreens() {
  std::vector<int32_t> screens;
  for (int32_t position = 0; position < 5; ++position) screens.push_back(ChallengeOrder[position]);
  screens.push_back(kInterludeScreen);
  return screens;
}

class DataSetScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenDataFile = std::fopen((kGameDir + "scrndata.pud").c_str(), "rb");
    ImageArchiveFile = std::fopen((kGameDir + "image.pud").c_str(), "rb");
    if (ScreenDataFile == nullptr || ImageArchiveFile == nullptr) {
      GTEST_SKIP() << "the data set is not built in " << kGameDir;
    }
    world_ = std::make_unique<ScopedMainRoadWorld>(&services_);
  }
  void TearDown() override {
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    ScreenDataFile = nullptr;
    ImageArchiveFile = nullptr;
    world_.reset();
  }

  ExitingServices services_;
  std::unique_ptr<ScopedMainRoadWorld> world_;
};

TEST_F(DataSetScreensTest, EveryScreenLaysOutWithExactlyItsSlots) {
  for (int32_t screen : DataSetScreens()) {
    ScreenBlock block;
    ScreenLayout layout;
    ASSERT_EQ(ReadScreenBlock(ScreenDataFile, screen, block), ScreenDataError::kNone) << screen;
    ASSERT_EQ(LayOutScreenBlock(block.Words(), block.WordCount(), layout), ScreenDataError::kNone) << screen;
    EXPECT_EQ(block.SlotCount(), layout.slotsNeeded) << screen;
    if (screen == kInterludeScreen) {
      // Nothing there may set the heroine's, the goal counter's or the pool's globals.
      EXPECT_EQ(layout.heroineRecords, 0);
      EXPECT_FALSE(layout.creaturePad);
      for (const PlacedRecord& r : layout.records) EXPECT_NE(r.record.IsScenery() ? 0 : r.record.id, 28);
    } else {
      EXPECT_EQ(layout.heroineRecords, 1) << screen;
    }
  }
}

TEST_F(DataSetScreensTest, EveryScreenBuildsAndResets) {
  for (int32_t screen : DataSetScreens()) {
    const int32_t count = ReadScreenSlotCount(screen);
    MultiActor* scene = MakeScreenScene(screen);
    if (screen != kInterludeScreen) {
      EXPECT_GE(HeroineSlot, 0) << screen;
      EXPECT_LT(HeroineSlot, count) << screen;
      ResetScreenActors(scene, screen);
      ResetScreenActors(scene, screen);
      // Every actor that a record put into the order stands in a built state.
      for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
        const DisplayRank* e = scene->rankEntries[i];
        if (e == nullptr || e->actor < 0) continue;
        const SingleActor* a = scene->GetActor(e->actor);
        EXPECT_NE(a->CurrentState(), nullptr) << screen << " actor " << e->actor;
      }
    }
    delete scene;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&EngineWeapons[m].poolList);
  }
}

}  // namespace
