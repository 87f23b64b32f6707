// Animations: loading through the picture archive, shared frames, release,
// advancing and frame events; damaged archive items.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation.h"
#include "engine/pud_archive.h"
#include "scene_test_support.h"

namespace {

using scene_test::AnimationItem;
using scene_test::RawArchive;
using scene_test::SceneFixture;

class AnimationLoadTest : public ::testing::Test {
 protected:
  // The cache is cleared and the recording services installed before any load. The buffer is
  // filled with 0xCD so that reads into it show.
  void SetUp() override {
    ClearAnimationCache();
    SetGameServices(&services);
    buffer.assign(kAnimationLoadBufferSize, 0xCD);
  }
  // ImageArchiveFile is a global, so it is closed and nulled here to keep the next test from
  // reusing this stream.
  void TearDown() override {
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    ClearAnimationCache();
    SetGameServices(nullptr);
  }
  // Load reads items through the global ImageArchiveFile, so the archive must be opened before any
  // load.
  void Open(const RawArchive& archive) { ImageArchiveFile = archive.Open(); }

  scene_test::RecordingServices services;
  std::vector<uint8_t> buffer;
};

TEST_F(AnimationLoadTest, LoadsFramesFromTheItem) {
  RawArchive archive;
  // Item 7 sits at offset 400 and holds 3 frames of 4 by 2 pixels.
  archive.Put(7, 400, AnimationItem(3, 4, 2));
  Open(archive);
  Animation a;
  EXPECT_EQ(a.Load(7, buffer.data(), 3, 4, 2), 7);
  ASSERT_EQ(a.frames.count, 3);
  EXPECT_EQ(a.frameCount, 3);
  EXPECT_EQ(a.width, 4);
  EXPECT_EQ(a.height, 2);
  for (int32_t k = 0; k < 3; ++k) {
    const Frame* frame = a.frames[k];
    EXPECT_EQ(frame->marker, kFrameMarker);
    EXPECT_EQ(frame->duration, 1);
    // Every pixel of frame k holds k + 1, which shows that each frame was read from its own place
    // in the item.
    for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(frame->pixels[p], k + 1);
  }
  // The cache keeps the first animation holding each id, plus a count of its holders.
  EXPECT_EQ(AnimationCache.firstAnimation[7], &a);
  EXPECT_EQ(AnimationCache.referenceCount[7], 1);
}

TEST_F(AnimationLoadTest, SecondLoadSharesFramesAndReadsNothing) {
  RawArchive archive;
  archive.Put(7, 400, AnimationItem(2, 3, 3));
  Open(archive);
  auto* first = new Animation;
  first->Load(7, buffer.data(), 2, 3, 3);
  first->DefineFrame(0, nullptr, 1, 2, 5);
  // The third argument becomes the frame's dx. The check below finds 3 through the second
  // animation, which shows that the frames are shared and not copied.
  first->DefineFrame(1, nullptr, 3, 4, 6);
  // The stream is moved elsewhere and the buffer marked: a cached load
  // touches neither.
  std::fseek(ImageArchiveFile, 0, SEEK_END);
  const long position = std::ftell(ImageArchiveFile);
  std::vector<uint8_t> untouched(kAnimationLoadBufferSize, 0x5A);
  auto* second = new Animation;
  second->Load(7, untouched.data(), 2, 3, 3);
  EXPECT_EQ(std::ftell(ImageArchiveFile), position);
  for (uint8_t b : untouched) ASSERT_EQ(b, 0x5A);
  EXPECT_EQ(second->frames[0], first->frames[0]);
  EXPECT_EQ(second->frames[1], first->frames[1]);
  EXPECT_EQ(AnimationCache.referenceCount[7], 2);
  EXPECT_EQ(second->frames[1]->dx, 3);

  // Releasing the first leaves the frames with the second.
  first->Release();
  delete first;
  EXPECT_EQ(AnimationCache.referenceCount[7], 1);
  // When the first holder goes, the cache entry passes to the remaining holder, so later loads can
  // still find the frames.
  EXPECT_EQ(AnimationCache.firstAnimation[7], second);
  EXPECT_EQ(second->frames[1]->pixels[0], 2);
  // A third load finds the frames through the remaining holder.
  auto* third = new Animation;
  third->Load(7, buffer.data(), 2, 3, 3);
  EXPECT_EQ(third->frames[0], second->frames[0]);
  third->Release();
  delete third;
  // The last one frees them, and the cache no longer points at it.
  second->Release();
  // The last release frees the frames. It nulls each entry but leaves the count at 2.
  EXPECT_EQ(second->frames.count, 2);
  EXPECT_EQ(second->frames[0], nullptr);
  EXPECT_EQ(AnimationCache.firstAnimation[7], nullptr);
  EXPECT_EQ(AnimationCache.referenceCount[7], 0);
  delete second;
}

TEST_F(AnimationLoadTest, AfterClearingTheCacheTheIdIsReadAgain) {
  RawArchive archive;
  archive.Put(3, 100, AnimationItem(1, 2, 2));
  Open(archive);
  {
    Animation a;
    a.Load(3, buffer.data(), 1, 2, 2);
  }
  ClearAnimationCache();
  buffer.assign(buffer.size(), 0);
  Animation b;
  b.Load(3, buffer.data(), 1, 2, 2);
  // Each item starts with a 7-byte header (entry.length is 7 + frames * w * h). Byte 7 is
  // therefore the first pixel of frame 0, which holds 1.
  EXPECT_EQ(buffer[7], 1);  // read into the buffer again
  EXPECT_EQ(AnimationCache.referenceCount[3], 1);
}

TEST_F(AnimationLoadTest, BigEndianDirectoryWithLargeOffsetsAndLengths) {
  // Item 2: 40 frames of 50 x 40 = 80,007 bytes... too big for the buffer,
  // so a 70,000-byte item: 35 frames of 40 x 50, at an offset above 65,535.
  RawArchive archive;
  // 35 * 40 * 50 = 70,000 pixel bytes plus the 7-byte header. The offset 0x12345 is above 65,535.
  archive.Put(2, 0x12345, AnimationItem(35, 40, 50));
  archive.Put(0, 300, AnimationItem(1, 1, 1));
  Open(archive);
  const std::vector<uint8_t> bytes = archive.Bytes();
  // Bytes 16 to 19 hold the offset 0x12345 of entry 2, most significant byte first.
  EXPECT_EQ(bytes[16], 0x00);
  EXPECT_EQ(bytes[17], 0x01);
  EXPECT_EQ(bytes[18], 0x23);
  EXPECT_EQ(bytes[19], 0x45);
  PudEntry entry;
  ASSERT_TRUE(ReadPudDirectoryEntry(ImageArchiveFile, 2, entry));
  EXPECT_EQ(entry.offset, 0x12345u);
  EXPECT_EQ(entry.length, 7u + 35u * 40u * 50u);
  Animation a;
  a.Load(2, buffer.data(), 35, 40, 50);
  // Frame 34 is the last of 35 and holds 35. Pixel 1999 is its last of 40 * 50 = 2000.
  EXPECT_EQ(a.frames[34]->pixels[1999], 35);
  Animation b;
  // Item 0 still loads correctly after the large item, read from its own offset.
  b.Load(0, buffer.data(), 1, 1, 1);
  EXPECT_EQ(b.frames[0]->pixels[0], 1);
}

TEST_F(AnimationLoadTest, ReadPudEntryLeavesTheStreamAtTheItem) {
  RawArchive archive;
  archive.Put(1, 0x1F0, AnimationItem(1, 300, 300));  // 90,007 bytes
  Open(archive);
  int32_t length = 0;
  // 0 means the entry was found. The length is 7 + 300 * 300 = 90,007.
  EXPECT_EQ(ReadPudEntry(1, &length), 0);
  EXPECT_EQ(length, 90007);
  EXPECT_EQ(std::ftell(ImageArchiveFile), 0x1F0);
  // Id 100000 has no entry within the file, so the call returns 1.
  EXPECT_EQ(ReadPudEntry(100000, &length), 1);  // beyond the file
}

struct DamagedCase {
  const char* name;
  uint32_t offset, length;  // directory entry of id 5
  int32_t frames, w, h;     // what the definition asks for
};

class AnimationDamageTest : public AnimationLoadTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

// The threadsafe style runs the death test in a fresh process. The load must end it with code 255
// and the fatal message.
TEST_P(AnimationDamageTest, EndsTheProgramThroughTheFatalErrorScreen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const DamagedCase& c = GetParam();
  RawArchive archive;
  // Item 4 fills offsets 200 to 90,200, so the file has real data there. Entry 5 is written
  // straight into the directory with no data of its own.
  archive.Put(4, 200, std::vector<uint8_t>(90000, 1));
  archive.Entry(5, c.offset, c.length);
  Open(archive);
  EXPECT_EXIT(
      {
        Animation a;
        a.Load(5, buffer.data(), c.frames, c.w, c.h);
      },
      ::testing::ExitedWithCode(255), "FATAL -1 Error reading PUD file");
}

// ShorterThanFrames has 106 bytes where 1 frame of 10 by 10 needs 7 + 100 = 107. OffsetOutsideFile
// (500,000) and LengthPastEndOfFile (80,000 + 20,000) both reach past item 4's end at 90,200.
// FramesWithoutPixels asks for 100,000,000 frames of 0 by 10. Every case must stop through the
// fatal error screen.
INSTANTIATE_TEST_SUITE_P(
    Items, AnimationDamageTest,
    ::testing::Values(DamagedCase{"LongerThanBuffer", 200, 80001, 1, 10, 10},
                      DamagedCase{"ShorterThanFrames", 200, 7 + 99, 1, 10, 10},
                      DamagedCase{"OffsetOutsideFile", 500000, 107, 1, 10, 10},
                      DamagedCase{"LengthPastEndOfFile", 80000, 20000, 1, 10, 10},
                      DamagedCase{"EmptyItem", 0, 0, 0, 0, 0},
                      DamagedCase{"FramesWithoutPixels", 200, 1000, 100000000, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationLoadTest, IdOutsideTheTableIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Animation a;
        a.Load(338, buffer.data(), 1, 1, 1);
      },
      ::testing::ExitedWithCode(255), "Error reading PUD file");
}

TEST(AnimationTest, DefineFrameZeroSetsTheRemainingTicks) {
  Animation a;
  a.MakeFrames(3);
  // Only frame 0 sets ticksLeft, because the animation starts on that frame. Frame 2's duration is
  // stored but leaves ticksLeft at 5.
  a.DefineFrame(0, nullptr, 0, 0, 5);
  EXPECT_EQ(a.ticksLeft, 5);
  a.DefineFrame(2, nullptr, 0, 0, 9);
  EXPECT_EQ(a.ticksLeft, 5);
  // With 3 frames, index 3 is out of range. The call returns the animation itself and changes
  // nothing.
  EXPECT_EQ(a.DefineFrame(3, nullptr, 0, 0, 9), &a);  // no such frame: nothing
  EXPECT_EQ(a.frames[2]->duration, 9);
}

TEST(AnimationTest, AdvanceWrapsAndTakesTheNewFramesDuration) {
  Animation a;
  a.MakeFrames(3);
  a.DefineFrame(0, nullptr, 0, 0, 4);
  a.DefineFrame(1, nullptr, 0, 0, 5);
  a.DefineFrame(2, nullptr, 0, 0, 6);
  a.currentFrame = 2;
  // Advancing past the last frame wraps to 0, returns -1 and takes frame 0's duration of 4.
  EXPECT_EQ(a.Advance(), -1);
  EXPECT_EQ(a.currentFrame, 0);
  EXPECT_EQ(a.ticksLeft, 4);
  a.Advance();
  EXPECT_EQ(a.currentFrame, 1);
  EXPECT_EQ(a.ticksLeft, 5);
}

TEST(AnimationTest, AdvanceOnAnEmptyAnimationDoesNothing) {
  Animation a;
  // With no frames, Advance returns -1 and the frame stays at 0.
  EXPECT_EQ(a.Advance(), -1);
  EXPECT_EQ(a.currentFrame, 0);
}

TEST(AnimationTest, EventsFireWhenTheFrameIsLeftInTheirOrder) {
  SceneFixture f(4);
  // Four frames, each lasting 1 tick, so every Advance moves one frame.
  Animation* a = scene_test::MakeAnimation(2, 2, {1, 1, 1, 1});
  f.Actor(0)->AddStatePart(a, 0, 0, 0, 0, 0, 1);
  a->AddFrameMessage(3, 1, 0, Compound(MsgMoveRight, 1));
  a->AddFrameMessage(3, 1, 0, Compound(MsgMoveRight, 10));
  a->AddFrameMessage(3, 2, 0, Compound(MsgMoveDown, 2));
  // There is one event list per frame, and frame 3's list holds all three messages.
  EXPECT_EQ(a->eventLists.count, 4);
  EXPECT_EQ(a->eventLists[3]->count, 3);
  for (int i = 0; i < 3; ++i) a->Advance();
  // Three advances only reach frame 3. Its events wait until the frame is left.
  EXPECT_EQ(f.Actor(1)->GetX(), 0);
  EXPECT_EQ(a->Advance(), -1);  // leaves frame 3: wraps to 0
  EXPECT_EQ(a->currentFrame, 0);
  // The moves arrive in the order added: 1 then 10 gives 11, and actor 2 moves down 2.
  EXPECT_EQ(f.Actor(1)->GetX(), 11);
  EXPECT_EQ(f.Actor(2)->GetY(), 2);
}

TEST(AnimationTest, EventReturningStopKeepsTheLaterOnesBack) {
  SceneFixture f(4);
  Animation* a = scene_test::MakeAnimation(2, 2, {1, 1});
  f.Actor(0)->AddStatePart(a, 0, 0, 0, 0, 0, 1);
  // Actor 2 answers MsgTouch with MsgStop.
  f.Entry(2, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSelf, MsgStop,
                               MessageListEnd);
  a->AddFrameMessage(0, 1, 0, Compound(MsgMoveRight, 1));
  a->AddFrameMessage(0, 2, 0, MsgTouch);
  a->AddFrameMessage(0, 3, 0, Compound(MsgMoveRight, 1));
  // The stop ends the list, so actor 3 never moves. The frame has still moved on to 1.
  EXPECT_EQ(a->Advance(), MsgStop);
  EXPECT_EQ(a->currentFrame, 1);
  EXPECT_EQ(f.Actor(1)->GetX(), 1);
  EXPECT_EQ(f.Actor(3)->GetX(), 0);
}

TEST(AnimationTest, OneFrameAnimationSendsItsEventAtEveryWrap) {
  SceneFixture f(2);
  Animation* a = scene_test::MakeAnimation(2, 2, {2});
  f.Actor(0)->AddStatePart(a, 0, 0, 0, 0, 0, 1);
  // Ranking actor 0 in the scene makes Update advance its animation.
  f.scene->InsertAtRank(0, 0);
  a->AddFrameMessage(0, 1, 0, Compound(MsgMoveRight, 1));
  for (int u = 0; u < 6; ++u) f.scene->Update();
  // The single frame lasts 2 ticks, so 6 updates wrap it 3 times, sending 3 moves.
  EXPECT_EQ(f.Actor(1)->GetX(), 3);
}

TEST(AnimationTest, ScreenPictureStaysOutOfTheCache) {
  ClearAnimationCache();
  std::vector<uint8_t> picture(320 * 180, 9);
  auto* a = new Animation;
  // 320 * 180 = 57,600 pixels, so 57,599 is the last one.
  a->MakeScreenPicture(picture.data());
  EXPECT_EQ(a->id, kScreenPictureId);
  EXPECT_EQ(a->frames[0]->pixels[57599], 9);
  a->Release();
  EXPECT_EQ(a->frames[0], nullptr);
  delete a;
  // The screen picture takes no cache slot, so every count is still 0 after its release.
  for (int32_t i = 0; i < kAnimationIdCount; ++i) EXPECT_EQ(AnimationCache.referenceCount[i], 0);
}

TEST(AnimationTest, DeletingAnActorReleasesEachAnimationObjectOnce) {
  ClearAnimationCache();
  RawArchive archive;
  archive.Put(9, 100, AnimationItem(1, 2, 2));
  ImageArchiveFile = archive.Open();
  std::vector<uint8_t> buffer(kAnimationLoadBufferSize);
  auto* shared = new Animation;
  shared->Load(9, buffer.data(), 1, 2, 2);
  auto* other = new Animation;
  // Two loads of id 9 give a reference count of 2.
  other->Load(9, buffer.data(), 1, 2, 2);
  {
    SingleActor actor;
    actor.AddStatePart(shared, 0, 0, 0, 0, 0, 1);
    actor.AddStatePart(shared, 1, 0, 0, 0, 0, 1);  // the same object in two states
  }
  // The actor held the same object in two states but released it once. The count only drops from 2
  // to 1, and the other holder keeps its frames.
  EXPECT_EQ(AnimationCache.referenceCount[9], 1);
  EXPECT_EQ(other->frames[0]->pixels[0], 1);
  other->Release();
  delete other;
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
  ClearAnimationCache();
}

}  // namespace
