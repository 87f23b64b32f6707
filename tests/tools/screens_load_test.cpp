// The game's own screen reader accepts every screen of the free data set
// and lays it out in exactly the slots our builder counted.
#include <gtest/gtest.h>

#include "tests/fixtures/read_bytes.h"
#include "art/animation_table.h"
#include "art/sprite_routines.h"
#include "engine/animation.h"
#include "engine/pud_archive.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"

using namespace kdzdata;

namespace {

void NoBuild(int32_t, int32_t, int32_t, int8_t, const int32_t*) {}

}  // namespace

TEST(FreeDataSetScreens, TheGameLaysOutEveryPlayedScreen) {
  PrepareElementTypes();
  Bytes archive;
  ASSERT_TRUE(fixtures::ReadBytes(std::string(KDZ_BINARY_DIR) + "/game/scrndata.pud", archive));
  auto dir = ReadPudDirectory(archive, 0, nullptr);
  ASSERT_TRUE(dir);
  // The element modules may not have registered every builder in this test
  // program; stand-ins that build nothing let the layout be checked.
  std::vector<std::pair<int32_t, ElementBuilder>> saved;
  for (int32_t id = 1; id <= 63; ++id)
    if (!ElementTypeBuildable(id) && !ElementTypeBuildsNothing(id)) saved.emplace_back(id, SetElementBuilder(id, NoBuild));
  std::vector<int> screens = {kInterludeScreenNumber};
  for (const PlayedChallenge& c : PlayedChallenges()) screens.push_back(c.screen);
  for (int n : screens) {
    ScreenBlock block;
    Bytes item = PudItemBytes(archive, (*dir)[size_t(n)]);
    ASSERT_TRUE(block.Assign(item.data(), item.size()));
    ScreenLayout layout;
    ASSERT_EQ(LayOutScreenBlock(block.Words(), block.WordCount(), layout), ScreenDataError::kNone) << "screen " << n;
    auto source = DecodeScreenBlock(item, n, nullptr);
    ASSERT_TRUE(source);
    EXPECT_EQ(layout.slotsNeeded, block.SlotCount()) << "screen " << n;
    EXPECT_EQ(layout.slotsNeeded, ScreenSlotsNeeded(*source)) << "screen " << n;
    EXPECT_EQ(layout.heroineRecords, n == kInterludeScreenNumber ? 0 : 1) << "screen " << n;
  }
  for (auto [id, builder] : saved) SetElementBuilder(id, builder);
}

TEST(FreeDataSetPictures, TheGameBuildsEveryAnimationWithTheTablesRoutines) {
  // Every id through the animation table, read by the engine from the free
  // picture archive: every frame fits the routine the table gives it, so no
  // frame needs a routine of its own.
  ImageArchiveFile = std::fopen((std::string(KDZ_BINARY_DIR) + "/game/image.pud").c_str(), "rb");
  ASSERT_NE(ImageArchiveFile, nullptr);
  std::vector<uint8_t> buffer(static_cast<size_t>(kAnimationLoadBufferSize));
  std::vector<Animation*> built;
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    Animation* a = NewAnimation(id, buffer.data());
    ASSERT_NE(a, nullptr) << id;
    ASSERT_EQ(a->GetFrameCount(), AnimationTable[id].frameCount) << id;
    for (int32_t k = 0; k < a->GetFrameCount(); ++k) ASSERT_NE(a->frames[k]->pixels, nullptr) << id << " frame " << k;
    built.push_back(a);
  }
  EXPECT_EQ(OwnFrameRoutineCount(), 0);
  for (Animation* a : built) {
    a->Release();
    delete a;
  }
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
}
