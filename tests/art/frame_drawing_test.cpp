// Animations built through the table from a picture archive, and their
// frames drawn by their routines against the engine's blits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "art/animation_table.h"
#include "art/sprite_routines.h"
#include "engine/animation.h"
#include "engine/draw_primitives.h"
#include "engine/graphics_params.h"
#include "engine/pud_archive.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

// One 320 x 200 page of one byte per pixel.
constexpr size_t kPage = 64000;

// Fills a page with a pattern made once: byte i is 0x40 + (i × 7) % 97, so byte 1 is 0x47. No byte
// is 0, so a transparent pixel written as 0 shows up as a difference.
void FillBackground(std::vector<uint8_t>& page) {
  static const std::vector<uint8_t> background = [] {
    std::vector<uint8_t> b(kPage);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x40 + (i * 7) % 97);
    return b;
  }();
  page.assign(background.begin(), background.end());
}

// Build keeps every animation it makes in animations_, so each one outlives the call that made it.
// TearDown releases them before it empties the cache, then closes the archive if one is open.
class FrameDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAnimationCache();
    buffer_.assign(kAnimationLoadBufferSize, 0);
  }
  void TearDown() override {
    animations_.clear();
    ClearAnimationCache();
    // Tests that close the archive themselves set the global to null, so it is not closed twice.
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
  }
  void Open(const ImageArchiveBuilder& archive) {
    ImageArchiveFile = archive.OpenStream();
    ASSERT_NE(ImageArchiveFile, nullptr);
  }
  // Each build fills a fresh Animation from the same load buffer. EXPECT stands in for ASSERT in a
  // function that returns a value.
  Animation* Build(int32_t id) {
    animations_.push_back(std::make_unique<Animation>());
    Animation* a = animations_.back().get();
    EXPECT_EQ(BuildAnimation(id, a, buffer_.data()), a);
    return a;
  }
  // Draws frame k of a at (x, y) by its routine and by the blit and
  // compares the two pages.
  void ExpectSameAsBlit(const Animation* a, int32_t k, int32_t x, int32_t y, bool opaque) {
    const Frame* frame = a->frames[k];
    ASSERT_NE(frame->routine, nullptr);
    ExpectSameAsBlit(*frame->routine, frame->pixels, a->width, a->height, x, y, opaque);
    if (HasFailure()) ADD_FAILURE() << "id " << a->id << " frame " << k;
  }
  // Draws the same pixels onto two identical background pages, one with the routine and one with
  // the blit, and requires the pages to be equal. 0 is the transparent key unless the frame is
  // opaque.
  void ExpectSameAsBlit(const FrameRoutine& routine, uint8_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y,
                        bool opaque) {
    std::vector<uint8_t> byRoutine(kPage), byBlit(kPage);
    FillBackground(byRoutine);
    FillBackground(byBlit);
    // Draw is given the byte at the frame's top-left and does no clipping, so the frame must lie
    // wholly on the page. For (100, 50) that byte is at 50 × 320 + 100 = 16100.
    routine.Draw(pixels, byRoutine.data() + y * 320 + x);
    DrawTarget = byBlit.data();
    if (opaque) {
      BlitOpaqueAt(pixels, x, y, w, h);
    } else {
      BlitKeyedAt(pixels, x, y, w, h, 0);
    }
    ASSERT_EQ(std::memcmp(byRoutine.data(), byBlit.data(), kPage), 0) << w << "x" << h << " at " << x << "," << y;
  }

  // Frame k of a crossing the page's edges at (x, y): DrawClipped draws
  // what the keyed blit draws, or declines (opaque frames) and draws nothing.
  void ExpectClippedSameAsBlit(const Animation* a, int32_t k, int32_t x, int32_t y, bool opaque) {
    const Frame* frame = a->frames[k];
    std::vector<uint8_t> byRoutine(kPage), byBlit(kPage);
    FillBackground(byRoutine);
    FillBackground(byBlit);
    const bool drawn = frame->routine->DrawClipped(frame->pixels, a->width, a->height, byRoutine.data(), x, y);
    EXPECT_EQ(drawn, !opaque) << "id " << a->id;
    DrawTarget = byBlit.data();
    // When DrawClipped declines, the blit is skipped too, so both pages must still hold only the
    // background.
    if (drawn) BlitKeyedAt(frame->pixels, x, y, a->width, a->height, 0);
    ASSERT_EQ(std::memcmp(byRoutine.data(), byBlit.data(), kPage), 0)
        << "id " << a->id << " frame " << k << " at " << x << "," << y;
  }
  // Every way a w x h frame can cross the page's edges: half over each
  // edge, over each corner, one pixel over, and wholly off the page.
  static std::vector<std::pair<int32_t, int32_t>> EdgePositions(int32_t w, int32_t h) {
    const int32_t mx = (320 - w) / 2, my = (200 - h) / 2;
    return {{-w / 2, my},       {320 - w / 2, my},  {mx, -h / 2},      {mx, 200 - h / 2}, {-1, -1},
            {320 - w + 1, 200 - h + 1}, {-w + 1, 200 - 1}, {320 - 1, -h + 1}, {-w, 0},           {320, 0},
            {0, 200},           {0, -h},            {-100000, 5},      {5, 100000}};
  }

  std::vector<uint8_t> buffer_;
  std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace

TEST_F(FrameDrawing, EveryFrameOfEveryIdDrawsLikeTheBlit) {
  Open(ImageArchiveBuilder::FromAnimationTable());
  const int32_t ownBefore = OwnFrameRoutineCount();
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    const AnimationDefinition& d = AnimationTable[id];
    Animation* a = Build(id);
    ASSERT_EQ(a->frameCount, d.frameCount);
    ASSERT_EQ(a->width, d.width);
    ASSERT_EQ(a->height, d.height);
    ASSERT_EQ(a->id, id);
    ASSERT_EQ(a->ticksLeft, d.frames[0].duration);
    // Ids 268 to 273 are compared with the opaque blit, and DrawClipped is expected to decline
    // them.
    const bool opaque = id >= 268 && id <= 273;
    for (int32_t k = 0; k < d.frameCount; ++k) {
      const Frame* frame = a->frames[k];
      EXPECT_EQ(frame->dx, d.frames[k].dx);
      EXPECT_EQ(frame->dy, d.frames[k].dy);
      EXPECT_EQ(frame->duration, d.frames[k].duration);
      // Art that keeps the sharing draws every frame with the table's routine.
      EXPECT_EQ(frame->routine, &SpriteRoutineAt(d.frames[k].routine)) << id << " " << k;
      ExpectSameAsBlit(a, k, 0, 0, opaque);
      if (d.width == 320 && !opaque) {
        // The synthetic layouts of page-wide frames have runs across row ends.
        const auto* routine = static_cast<const SpriteRoutine*>(frame->routine);
        bool crosses = false;
        // A run crosses a row end when its start column plus its length passes 320. For example,
        // source 318 with length 4 covers columns 318 and 319 and then the next row's first two.
        for (const FrameRun& run : routine->Runs()) crosses = crosses || run.source % 320 + run.length > 320;
        EXPECT_TRUE(crosses) << "id " << id;
      }
      // These two positions measure from a height of 180, so they need h ≤ 180 to keep y at 0 or
      // above.
      if (d.height <= 180) {
        ExpectSameAsBlit(a, k, 320 - d.width, 180 - d.height, opaque);
        ExpectSameAsBlit(a, k, (320 - d.width) / 2, (180 - d.height) / 3, opaque);
      }
      for (const auto& [x, y] : EdgePositions(d.width, d.height)) ExpectClippedSameAsBlit(a, k, x, y, opaque);
    }
  }
  // No frame of the untouched art needed a routine of its own.
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore);
}

TEST_F(FrameDrawing, PageWideFramesRunOnAcrossRowEnds) {
  // 320 x 20: rows that end opaque and start opaque join into one run.
  std::vector<uint8_t> frame(320 * 20, 0);
  for (int32_t i = 300; i < 320 * 3 + 5; ++i) frame[i] = static_cast<uint8_t>(1 + i % 200);
  frame[320 * 10 + 7] = 9;
  frame[320 * 20 - 1] = 4;
  SpriteRoutine routine(36, 0, 320, 20);
  routine.Build(frame.data());
  // Runs are {source, destination, length}. For a 320-wide frame the two offsets are equal. Bytes
  // 300 to 964 form one run of 965 - 300 = 665 across two row ends.
  const std::vector<FrameRun> expected = {
      {300, 300, 320 * 3 + 5 - 300}, {320 * 10 + 7, 320 * 10 + 7, 1}, {320 * 20 - 1, 320 * 20 - 1, 1}};
  EXPECT_EQ(routine.Runs(), expected);
  ExpectSameAsBlit(routine, frame.data(), 320, 20, 0, 0, false);
  // At y = 160 the frame's 20 rows end on row 179.
  ExpectSameAsBlit(routine, frame.data(), 320, 20, 0, 160, false);
}

TEST_F(FrameDrawing, AFrameThatBreaksTheSharingDrawsWithItsOwnRuns) {
  ImageArchiveBuilder archive = ImageArchiveBuilder::FromAnimationTable();
  // Frames 0 to 4 of id 2 share SpriteA2F0; frame 3 gets a foreign layout.
  uint8_t* pixels = archive.FramePixels(2, 3);
  // Every third pixel is transparent and the rest are colour 77. 16 × 24 is id 2's frame size.
  for (int32_t i = 0; i < 16 * 24; ++i) pixels[i] = (i % 3 == 0) ? 0 : 77;
  Open(archive);
  const int32_t ownBefore = OwnFrameRoutineCount();
  Animation* a = Build(2);
  const FrameRoutine* shared = FindSpriteRoutine("SpriteA2F0");
  EXPECT_EQ(a->frames[0]->routine, shared);
  EXPECT_EQ(a->frames[2]->routine, shared);
  EXPECT_NE(a->frames[3]->routine, shared);
  ASSERT_NE(a->frames[3]->routine, nullptr);
  // A routine made for one frame takes its runs straight from that frame's pixels.
  EXPECT_EQ(static_cast<const SpriteRoutine*>(a->frames[3]->routine)->Runs(),
            MakeFrameRuns(a->frames[3]->pixels, 16, 24));
  // Made for the frame, which owns it.
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore + 1);
  EXPECT_EQ(a->frames[3]->ownRoutine, a->frames[3]->routine);
  for (int32_t k = 0; k < 5; ++k) ExpectSameAsBlit(a, k, 100, 50, false);

  // A second animation of the id shares the frames and their routines.
  Animation* b = Build(2);
  // The second animation holds the same Frame object, so no second routine of its own is made.
  EXPECT_EQ(b->frames[3], a->frames[3]);
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore + 1);

  // It goes with the frames; loaded again in a later scene, the frame gets
  // one again.
  animations_.clear();
  ClearAnimationCache();
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore);
  Animation* c = Build(2);
  EXPECT_NE(c->frames[3]->routine, shared);
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore + 1);
  ExpectSameAsBlit(c, 3, 0, 0, false);
}

// Archive after archive, each frame of its own layout: the routines made for
// them go when their animations are released, however many layouts pass.
TEST_F(FrameDrawing, RoutinesMadeForDamagedFramesDoNotOutliveThem) {
  ImageArchiveBuilder archive = ImageArchiveBuilder::FromAnimationTable();
  Open(archive);
  Build(2);  // the shared routines of the id get their runs from the table's art
  animations_.clear();
  ClearAnimationCache();
  std::fclose(ImageArchiveFile);
  // The baseline is taken after one build and release, so only routines made by the loop are
  // counted.
  const int32_t ownBefore = OwnFrameRoutineCount();
  for (int32_t layout = 1; layout <= 40; ++layout) {
    uint8_t* pixels = archive.FramePixels(2, 3);
    // layout + 2 runs from 3 to 42, so each pass spaces the transparent pixels differently.
    for (int32_t i = 0; i < 16 * 24; ++i) pixels[i] = (i % (layout + 2) == 0) ? 0 : 77;
    Open(archive);
    Animation* a = Build(2);
    // Exactly one routine of the frame's own exists on every pass, so the one from the pass before
    // went with its animation.
    EXPECT_EQ(OwnFrameRoutineCount(), ownBefore + 1) << layout;
    ExpectSameAsBlit(a, 3, 10, 10, false);
    animations_.clear();
    ClearAnimationCache();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
  }
  EXPECT_EQ(OwnFrameRoutineCount(), ownBefore);
}

TEST_F(FrameDrawing, TwoFramesThatDifferOnlyInColourShareOneRoutineAndKeepTheirColours) {
  ImageArchiveBuilder archive = ImageArchiveBuilder::FromAnimationTable();
  Open(archive);
  Animation* a = Build(14);  // 28 frames, all SpriteA1F0
  Animation* b = Build(1);
  const FrameRoutine* shared = FindSpriteRoutine("SpriteA1F0");
  EXPECT_EQ(a->frames[5]->routine, shared);
  EXPECT_EQ(b->frames[0]->routine, shared);
  // The two frames must differ in colour for the check to mean anything. Each is then drawn by the
  // shared routine and compared with its own blit.
  ASSERT_NE(std::memcmp(a->frames[5]->pixels, b->frames[0]->pixels, 16 * 20), 0);
  ExpectSameAsBlit(a, 5, 40, 40, false);
  ExpectSameAsBlit(b, 0, 40, 40, false);
}

TEST_F(FrameDrawing, BuildingAnIdAgainLeavesTheRunningAnimationAlone) {
  Open(ImageArchiveBuilder::FromAnimationTable());
  Animation* first = Build(29);
  first->currentFrame = 4;
  first->ticksLeft = 3;
  Frame* frame4 = first->frames[4];
  const FrameRoutine* routine4 = frame4->routine;
  // Rebuilding shares frames with the first animation but must not touch its position in the
  // cycle.
  Animation* second = Build(29);
  EXPECT_EQ(second->frames[4], frame4);
  EXPECT_EQ(frame4->routine, routine4);
  EXPECT_EQ(frame4->duration, 24);
  EXPECT_EQ(first->currentFrame, 4);
  EXPECT_EQ(first->ticksLeft, 3);
  // The new animation starts with frame 0's full duration of 24.
  EXPECT_EQ(second->ticksLeft, 24);
  // Each build of id 29 adds one reference.
  EXPECT_EQ(AnimationCache.referenceCount[29], 2);
}

TEST_F(FrameDrawing, IdsOutsideTheTableBuildNothing) {
  Open(ImageArchiveBuilder::FromAnimationTable());
  Animation a;
  for (int32_t id : {-1, 338, 1000, INT32_MIN}) {
    EXPECT_EQ(BuildAnimation(id, &a, buffer_.data()), nullptr) << id;
    EXPECT_EQ(NewAnimation(id, buffer_.data()), nullptr) << id;
  }
  // Failed builds leave the animation empty and add no reference to any id.
  EXPECT_EQ(a.frameCount, 0);
  EXPECT_EQ(a.frames.count, 0);
  EXPECT_EQ(a.holdsFrames, 0);
  EXPECT_EQ(BuildAnimation(5, nullptr, buffer_.data()), nullptr);
  EXPECT_EQ(BuildAnimation(5, &a, nullptr), nullptr);
  EXPECT_EQ(a.frames.count, 0);
  for (int32_t id = 0; id < kAnimationTableSize; ++id) EXPECT_EQ(AnimationCache.referenceCount[id], 0);

  // NewAnimation makes the animation itself. The unique_ptr deletes it at the end of the test.
  std::unique_ptr<Animation> made(NewAnimation(7, buffer_.data()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->frameCount, 4);
  EXPECT_EQ(made->width, 54);
}

TEST_F(FrameDrawing, ARoutineDeclinesToClipAFrameOfAnotherSize) {
  Open(ImageArchiveBuilder::FromAnimationTable());
  Animation* a = Build(4);
  const FrameRoutine& routine = *a->frames[0]->routine;
  std::vector<uint8_t> page(kPage, 0xEE);
  // A size other than the routine's own is refused, and the page keeps every 0xEE byte.
  EXPECT_FALSE(routine.DrawClipped(a->frames[0]->pixels, a->width - 1, a->height, page.data(), -3, 0));
  EXPECT_FALSE(routine.DrawClipped(a->frames[0]->pixels, a->width, a->height + 1, page.data(), -3, 0));
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0xEE; }));
  // At its own size, with three columns over the left edge, the routine clips and draws.
  EXPECT_TRUE(routine.DrawClipped(a->frames[0]->pixels, a->width, a->height, page.data(), -3, 0));
}

TEST_F(FrameDrawing, FramesLoadedAtAnotherSizeAreLeftToTheBlit) {
  Open(ImageArchiveBuilder::FromAnimationTable());
  // Id 4 (24 x 50) first loaded at a smaller size, not through the table.
  Animation odd;
  // The frames cached by this load are reused by the Build below, whose width comes out as 10
  // rather than the table's 24. Such frames get no routine.
  odd.Load(4, buffer_.data(), 4, 10, 10);
  Animation* a = Build(4);
  EXPECT_EQ(a->width, 10);
  for (int32_t k = 0; k < a->frames.count; ++k) EXPECT_EQ(a->frames[k]->routine, nullptr);
  // Releases the built animation here, while odd still exists, instead of in TearDown after odd
  // has gone.
  animations_.clear();
}

TEST_F(FrameDrawing, TheFullScreenCopyReplacesEveryByteOfItsArea) {
  std::vector<uint8_t> picture(320 * 180);
  // Every fifth byte is 0, so the copy must write zeros as well.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : i % 251);
  std::vector<uint8_t> page(kPage, 0xEE);
  // Row 10 starts at byte 3200, and the 180 rows copied end before row 190.
  uint8_t* target = page.data() + 320 * 10;
  FrameSource = picture.data();
  FrameDestination = target;
  SpriteA268F0();
  EXPECT_EQ(FrameSource, picture.data());
  EXPECT_EQ(FrameDestination, target);
  EXPECT_EQ(std::memcmp(page.data() + 320 * 10, picture.data(), picture.size()), 0);
  for (size_t i = 0; i < 320 * 10; ++i) ASSERT_EQ(page[i], 0xEE);
  for (size_t i = 320 * 190; i < kPage; ++i) ASSERT_EQ(page[i], 0xEE);
  EXPECT_EQ(FullScreenRoutine().Runs().size(), 1u);
  std::fill(page.begin(), page.end(), 0xEE);
  // With a null source the routine writes nothing, not even at its destination.
  FrameSource = nullptr;
  SpriteA268F0();
  EXPECT_EQ(page, std::vector<uint8_t>(kPage, 0xEE));
  // 57600 = 320 × 180, one byte for each pixel of the copied area.
  EXPECT_EQ(FullScreenRoutine().BytesCopied(), 57600u);
}
