/*
 * Tests PlayIntro end to end on the FlowScreenTest fixture. Frame files are built with FrameFile
 * and keys are queued with PressIn. Each run is judged by the songs started, the DAC palette,
 * video memory, the elapsed TimerTicks and which pictures remain in the image cache. Missing or
 * damaged opening files must end the run at once in black. Later stages are probed by when a
 * queued key cuts in, with tick counts measured on earlier runs.
 */
#include "game/introduction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/page_flip.h"
#include "game/palettes.h"
#include "game/scroll_text.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;
using flow_screens::PictureColour;

// One frame to write: position, size and fill colour. Setting `pixels` stores fewer or more bytes
// than width * height, which makes damaged frames.
struct Frame {
  int x, y, width, height;
  uint8_t colour;
  int pixels = -1;  // pixel bytes stored; -1 = width * height
};

// A frame file: byte 1 the promised count, then the frames as given.
std::string FrameFile(int count, const std::vector<Frame>& frames) {
  // A three-byte head with the frame count in byte 1. After it, x and y take one byte each, and
  // width and height take two bytes each, high byte first: 320 gives 0x01, 0x40.
  std::string bytes = {'\x00', char(count), '\x00'};
  for (const Frame& f : frames) {
    bytes += char(f.x);
    bytes += char(f.y);
    bytes += char(f.width >> 8);
    bytes += char(f.width & 0xFF);
    bytes += char(f.height >> 8);
    bytes += char(f.height & 0xFF);
    // For {0, 0, 320, 180, 7, 1000}, only 1000 of the 57,600 pixel bytes are written.
    const int n = f.pixels >= 0 ? f.pixels : f.width * f.height;
    bytes += std::string(size_t(n), char(f.colour));
  }
  return bytes;
}

// 768 zero bytes: the DAC contents expected when the run ends before any fade-in.
const uint8_t kBlack[768] = {};

class IntroductionTest : public FlowScreenTest {
 protected:
  // Stores the ticks PlayIntro took in ticks_ for the timing checks.
  void Run() {
    const uint32_t before = TimerTicks;
    PlayIntro();
    ticks_ = TimerTicks - before;
  }
  static bool PicturesReleased() {
    return ImageCache[141] == nullptr && ImageCache[306] == nullptr && ImageCache[35] == nullptr;
  }
  // Checks all 64,000 bytes of video memory, that is 320 x 200.
  static bool ScreenIs(uint8_t colour) {
    const uint8_t* screen = pc::Linear(pc::kVideoMemory);
    for (int32_t i = 0; i < 64000; ++i)
      if (screen[i] != colour) return false;
    return true;
  }
  // The frame picture stands at (5, 5), 308 x 179.
  static bool FramePictureShown() {
    // (312, 183) is the far corner: 5 + 308 - 1 and 5 + 179 - 1. (160, 100) is a point inside.
    const uint8_t c = PictureColour(141);
    return Screen(5, 5) == c && Screen(312, 183) == c && Screen(160, 100) == c;
  }
  uint32_t ticks_ = 0;
};

// Runs first with no file and then with an empty one. Clearing the calls makes Songs() report only
// the current run.
TEST_F(IntroductionTest, MissingOrEmptyOpeningFileEndsAtOnceInTheDark) {
  for (bool empty : {false, true}) {
    if (empty) WriteFile(IntroFrameFileName, "");
    kit_->calls.clear();
    Run();
    EXPECT_EQ(Songs(), std::vector<int>{kTitleSong}) << empty;
    EXPECT_TRUE(DacHolds(kBlack)) << empty;
    EXPECT_TRUE(ScreenIs(0)) << empty;
    EXPECT_LT(ticks_, 10u) << empty;
    EXPECT_EQ(ImageCache[141], nullptr);
  }
}

TEST_F(IntroductionTest, ShortOrDamagedOpeningFilesEndLikeAMissingOne) {
  // For the frame at row 21, the copy ends at 21 * 320 + 57,600 = 64,320, past 64,000. At row 20
  // it ends at exactly 64,000, which is why the other tests use row 20.
  const std::string files[] = {
      std::string("\x00\x01", 2),  // shorter than its head
      // promises two frames, holds one
      FrameFile(2, {{0, 20, 320, 180, 7}}),
      // pixels run past the end of the file
      FrameFile(1, {{0, 0, 320, 180, 7, 1000}}),
      // a copy that would pass the end of video memory
      FrameFile(1, {{0, 21, 320, 180, 7}}),
      // a small frame whose 57,600-byte copy would read past the buffer
      FrameFile(1, {{0, 0, 10, 10, 7}}),
  };
  for (const std::string& file : files) {
    WriteFile(IntroFrameFileName, file);
    // A valid, frame-less presentation file, so that any damage lies only in the opening file.
    WriteFile(PresentsFrameFileName, FrameFile(0, {}));
    kit_->calls.clear();
    Run();
    EXPECT_EQ(Songs(), std::vector<int>{kTitleSong});
    EXPECT_TRUE(DacHolds(kBlack));
    EXPECT_LT(ticks_, 10u);
  }
}

// At least the 375-tick hold plus 64 ticks pass before the missing presentation ends the run.
TEST_F(IntroductionTest, NoFramesFadeInOverABlackScreenThenAMissingPresentation) {
  WriteFile(IntroFrameFileName, FrameFile(0, {}));
  Run();
  EXPECT_EQ(Songs(), std::vector<int>{kTitleSong});
  EXPECT_TRUE(DacHolds(GamePalette));
  EXPECT_TRUE(ScreenIs(0));
  EXPECT_GE(ticks_, 375u + 64u);
  EXPECT_EQ(PaletteShown, 1);
}

TEST_F(IntroductionTest, TheOpeningPictureStaysWhenThePresentationIsMissingShortOrEmpty) {
  // Variant 0 writes no presentation file, 1 an empty one and 2 a head cut to two bytes. The
  // opening picture must stay: row 19 black, and rows 20 to 199 in colour 7.
  for (int variant = 0; variant < 3; ++variant) {
    if (variant == 1) WriteFile(PresentsFrameFileName, "");
    if (variant == 2) WriteFile(PresentsFrameFileName, std::string("\x00\x02", 2));
    WriteFile(IntroFrameFileName, FrameFile(1, {{0, 20, 320, 180, 7}}));
    kit_->calls.clear();
    SelectPage(0);
    ClearPage(0);
    Run();
    EXPECT_EQ(Songs(), std::vector<int>{kTitleSong}) << variant;
    EXPECT_TRUE(DacHolds(GamePalette)) << variant;
    EXPECT_EQ(Screen(0, 19), 0) << variant;
    EXPECT_EQ(Screen(0, 20), 7) << variant;
    EXPECT_EQ(Screen(319, 199), 7) << variant;
  }
}

TEST_F(IntroductionTest, PresentationFramesSitTenRowsHigherClippedAndADamagedFrameEndsIt) {
  WriteFile(IntroFrameFileName, FrameFile(1, {{0, 20, 320, 180, 7}}));
  WriteFile(PresentsFrameFileName,
            FrameFile(3, {{10, 5, 10, 10, 9}, {50, 215, 5, 5, 11}, {0, 0, 100, 100, 12, 50}}));
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  EXPECT_TRUE(DacHolds(GamePalette));
  // The first frame: rows -5 to 4 of which 0 to 4 show; the opening picture was cleared.
  EXPECT_EQ(Screen(10, 0), 9);
  EXPECT_EQ(Screen(19, 4), 9);
  // Row 5 is black, so the opening picture was cleared before the first frame was drawn.
  EXPECT_EQ(Screen(10, 5), 0);
  EXPECT_EQ(Screen(0, 100), 0);
  EXPECT_EQ(RowsWithColour(11, 0, 320), std::vector<int32_t>{});
  EXPECT_EQ(RowsWithColour(12, 0, 320), std::vector<int32_t>{});
  EXPECT_EQ(ImageCache[306], nullptr);
}

// The key at tick 300 falls in the opening hold. The screen ends black and LastScanCode shows the
// key was read.
TEST_F(IntroductionTest, AKeyDuringTheOpeningHoldEndsAtThePresentationsFirstCheck) {
  WriteFile(IntroFrameFileName, FrameFile(1, {{0, 20, 320, 180, 7}}));
  WriteFile(PresentsFrameFileName, FrameFile(1, {{10, 20, 10, 10, 9}}));
  PressIn(300, 0x39);
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  EXPECT_TRUE(ScreenIs(0));
  EXPECT_TRUE(DacHolds(GamePalette));
  EXPECT_NE(LastScanCode, -1);
  EXPECT_EQ(ImageCache[141], nullptr);
}

class IntroductionStagesTest : public IntroductionTest {
 protected:
  // Both frame files hold zero frames, so the stages after them follow quickly.
  void SetUp() override {
    IntroductionTest::SetUp();
    WriteFile(IntroFrameFileName, FrameFile(0, {}));
    WriteFile(PresentsFrameFileName, FrameFile(0, {}));
  }
  // Ticks from the start to the title picture, measured on a run cut at once.
  static constexpr uint32_t kTitleStartsBy = 1000;
};

TEST_F(IntroductionStagesTest, InputOnTheTitleSkipsStoryAndScrollText) {
  WriteFile(ScrollTextFileName, Shifted("CLine\n", true));
  PressIn(kTitleStartsBy, 0x39);
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  EXPECT_TRUE(DacHolds(TitlePalette));
  EXPECT_TRUE(FramePictureShown());
  EXPECT_EQ(Screen(0, 0), PictureColour(306));
  EXPECT_TRUE(PicturesReleased());
  EXPECT_NE(LastScanCode, -1);
  EXPECT_LT(ticks_, kTitleStartsBy + 10u);
}

TEST_F(IntroductionStagesTest, AKeyDuringTheHoldAfterTheAnimationSkipsTheTitlesWait) {
  // A first run without the presentation gives the opening stage's length:
  // its fade and its 375-tick hold; the fade-out of the second stage takes
  // as long as that fade.
  std::remove(PresentsFrameFileName);
  Run();
  const uint32_t opening = ticks_;
  // The opening is its fade plus 375 ticks. If opening is 439, then fade is 64 and titleAt is 439
  // + 64 + 6 + 140 = 649.
  const uint32_t fade = opening - 375;
  const uint32_t titleAt = opening + fade + 6 + 140;
  WriteFile(PresentsFrameFileName, FrameFile(1, {{10, 20, 10, 10, 9}}));
  kit_->calls.clear();
  SelectPage(0);
  ClearPage(0);
  // Halfway through the 140-tick hold after the last frame.
  PressIn(titleAt - 70, 0x39);
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  EXPECT_TRUE(DacHolds(TitlePalette));
  EXPECT_EQ(Screen(0, 0), PictureColour(306));
  EXPECT_TRUE(FramePictureShown());
  // The title comes within 10 ticks of titleAt either way.
  EXPECT_GE(ticks_ + 10, titleAt);
  EXPECT_LE(ticks_, titleAt + 10);
}

TEST_F(IntroductionStagesTest, InputOnTheStoryDrawsTheFrameOverIt) {
  // This key is queued 1500 ticks past the title bound, so it lands in the story. Return (0x1C) is
  // used here instead of 0x39.
  PressIn(kTitleStartsBy + 1500, 0x1C);
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  EXPECT_TRUE(DacHolds(GamePalette));
  EXPECT_TRUE(FramePictureShown());
  EXPECT_EQ(Screen(0, 0), PictureColour(35));
  // The story's last line shows below the frame picture, over its shadow.
  const std::vector<int32_t> rows = RowsWithColour(108, 0, 320);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), 187);
  EXPECT_TRUE(PicturesReleased());
  EXPECT_LT(ticks_, kTitleStartsBy + 1510u);
}

TEST_F(IntroductionStagesTest, AStoryLeftStandingRunsTheScrollTextAndEndsInTheGamePalette) {
  WriteFile(ScrollTextFileName, Shifted("CLine\nLOther\n", true));
  Run();
  EXPECT_EQ(Songs(), (std::vector<int>{kPresentsSong, kTitleSong}));
  // Lower bound of 375 + 140 + 450 + 4200 + 120 = 5285 ticks, the last term being 20 * 6.
  EXPECT_GE(ticks_, 375u + 140u + 450u + 4200u + 20u * 6u);
  EXPECT_TRUE(DacHolds(GamePalette));
  EXPECT_EQ(GetPage(), 0);
  EXPECT_TRUE(FramePictureShown());
  EXPECT_EQ(Screen(0, 0), 0);
  EXPECT_EQ(Screen(319, 199), 0);
  EXPECT_TRUE(PicturesReleased());
  // No timer slot may be left holding FlipFullPageCallback while its `taken` is 0.
  for (const TimerSlot& slot : TimerSlots)
    EXPECT_FALSE(slot.taken == 0 && slot.callback == &FlipFullPageCallback);
}

TEST_F(IntroductionStagesTest, AMissingScrollTextAfterTheStoryEndsTheSameWay) {
  Run();
  EXPECT_TRUE(DacHolds(GamePalette));
  EXPECT_TRUE(FramePictureShown());
  EXPECT_EQ(Screen(0, 0), 0);
  // Same bound as with a scroll text, but without the 20 * 6 ticks.
  EXPECT_GE(ticks_, 375u + 140u + 450u + 4200u);
}

}  // namespace
