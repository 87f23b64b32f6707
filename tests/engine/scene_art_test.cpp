// The draw pass with animations built through the animation table from a
// synthetic picture archive: a frame drawn by its routine inside the play
// area writes exactly what the keyed blit writes for it.
#include <gtest/gtest.h>

#include <vector>

#include "art/animation_table.h"
#include "engine/draw_primitives.h"
#include "engine/pud_archive.h"
#include "scene_test_support.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

// A synthetic archive of every id of the animation table as the picture
// archive, an empty cache and a load buffer.
template <typename Base>
class TableArchiveTest : public Base {
 protected:
  void SetUp() override {
    ClearAnimationCache();
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    buffer.assign(kAnimationLoadBufferSize, 0);
  }
  void TearDown() override {
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    ClearAnimationCache();
  }
  std::vector<uint8_t> buffer;
};

class SceneArtTest : public TableArchiveTest<::testing::TestWithParam<int32_t>> {};

TEST_P(SceneArtTest, RoutineDrawsWhatTheKeyedBlitDraws) {
  const int32_t id = GetParam();
  scene_test::SceneFixture f(1);
  auto* animation = new Animation;
  ASSERT_EQ(BuildAnimation(id, animation, buffer.data()), animation);
  SingleActor* actor = f.Actor(0);
  actor->AddStatePart(animation, 0, 0, 0, 0, 0, 1);
  f.scene->InsertAtRank(0, 0);
  const int32_t x = (320 - animation->width) / 2;
  const int32_t y = (180 - animation->height) / 2;
  for (int32_t k = 0; k < animation->frameCount; ++k) {
    animation->currentFrame = k;
    actor->SetX(x);
    actor->SetY(y);
    std::vector<uint8_t> byRoutine(kPageBytes, 0xAA);
    std::vector<uint8_t> byBlit(kPageBytes, 0xAA);
    DrawTarget = byRoutine.data();
    f.scene->Draw();
    DrawTarget = byBlit.data();
    BlitKeyedAt(animation->frames[k]->pixels, x, y, animation->width, animation->height, 0);
    DrawTarget = nullptr;
    ASSERT_EQ(byRoutine, byBlit) << "id " << id << " frame " << k;
  }
}

// The heroine, creatures, a wall, a walker, shots, clock digits, a prop.
INSTANTIATE_TEST_SUITE_P(Ids, SceneArtTest, ::testing::Values(1, 14, 23, 37, 38, 46, 62, 148, 159, 205, 29, 43));

}  // namespace

namespace {

class SharedFramesTest : public TableArchiveTest<::testing::Test> {
 protected:
  MultiActor* Scene(int32_t creatures, int32_t id) {
    auto* scene = new MultiActor;
    scene->CreateActors(creatures);
    scene->messageTables.Grow(creatures);
    for (int32_t a = 0; a < creatures; ++a) {
      auto* animation = new Animation;
      BuildAnimation(id, animation, buffer.data());
      scene->GetActor(a)->AddStatePart(animation, 0, 0, 0, ClassGunk, 0, 0);
      scene->InsertAtRank(a, 4);
    }
    return scene;
  }
};

TEST_F(SharedFramesTest, FortyCreaturesShareOneSetOfFrames) {
  MultiActor* scene = Scene(40, 38);
  EXPECT_EQ(AnimationCache.referenceCount[38], 40);
  const Frame* first = scene->GetActor(0)->GetAnimation()->frames[0];
  for (int32_t a = 1; a < 40; ++a) EXPECT_EQ(scene->GetActor(a)->GetAnimation()->frames[0], first);
  delete scene;  // the last one frees the frames (the sanitizer checks once)
  EXPECT_EQ(AnimationCache.referenceCount[38], 0);
  EXPECT_EQ(AnimationCache.firstAnimation[38], nullptr);
}

TEST_F(SharedFramesTest, SecondSceneAroundACacheKeptAside) {
  MultiActor* challenge = Scene(3, 38);
  const Frame* challengeFrame = challenge->GetActor(0)->GetAnimation()->frames[5];
  // Keep the cache aside, clear it, play a second scene with the same id.
  const AnimationCacheTables kept = AnimationCache;
  ClearAnimationCache();
  MultiActor* interlude = Scene(2, 38);
  EXPECT_NE(interlude->GetActor(0)->GetAnimation()->frames[5], challengeFrame);
  EXPECT_EQ(AnimationCache.referenceCount[38], 2);
  delete interlude;
  EXPECT_EQ(AnimationCache.firstAnimation[38], nullptr);
  AnimationCache = kept;
  // The challenge's frames are untouched and still shared with new loads.
  EXPECT_EQ(challenge->GetActor(2)->GetAnimation()->frames[5], challengeFrame);
  auto* late = new Animation;
  BuildAnimation(38, late, buffer.data());
  EXPECT_EQ(late->frames[5], challengeFrame);
  late->Release();
  delete late;
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  challenge->Draw();
  DrawTarget = nullptr;
  delete challenge;
  EXPECT_EQ(AnimationCache.referenceCount[38], 0);
}

}  // namespace
