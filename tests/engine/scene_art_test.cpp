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

class SceneArtTest : public ::testing::TestWithParam<int32_t> {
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
    GraphicsParams.x = x;
    GraphicsParams.y = y;
    GraphicsParams.width = animation->width;
    GraphicsParams.height = animation->height;
    GraphicsParams.pixels = animation->frames[k]->pixels;
    GraphicsParams.colour = 0;
    BlitKeyed();
    DrawTarget = nullptr;
    ASSERT_EQ(byRoutine, byBlit) << "id " << id << " frame " << k;
  }
}

// The heroine, creatures, a wall, a walker, shots, clock digits, a prop.
INSTANTIATE_TEST_SUITE_P(Ids, SceneArtTest, ::testing::Values(1, 14, 23, 37, 38, 46, 62, 148, 159, 205, 29, 43));

}  // namespace
