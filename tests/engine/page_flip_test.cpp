// The hand-over of finished pages to the screen and the palette fades.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"
#include "game/palettes.h"
#include "platform/machine.h"

namespace {

uint8_t* Video() { return pc::Linear(pc::kVideoMemory); }

// What the screen showed at each copy, and from which page.
std::vector<int> g_shownFrames;
std::vector<int> g_shownPages;

// Wraps FlipPageCallback for the timer. DisplayPage is read first because a copy moves it on, and
// a frame is logged only when FlipCount rose. Row 20 is sampled because the copy leaves rows 0 to
// 19 alone.
void RecordingFlip() {
  const int page = DisplayPage;
  const int before = FlipCount;
  FlipPageCallback();
  if (FlipCount != before) {
    g_shownPages.push_back(page);
    g_shownFrames.push_back(Video()[20 * 320]);
  }
}

class PageFlipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Timer comes after the screen. ResetPageFlags and FlipCount = 0 give each test the
    // starting state checked in ResetStateShowsNothing.
    pc::StartMachine({});
    screen_ = std::make_unique<Mode13>();
    EnterGraphicsMode();
    timer_ = std::make_unique<Timer>();
    ResetPageFlags();
    FlipCount = 0;
    g_shownFrames.clear();
    g_shownPages.clear();
  }
  void TearDown() override {
    // Timer callbacks are suspended before the timer and screen are destroyed, so no flip runs
    // during tear-down.
    Timer::SuspendAll();
    timer_.reset();
    screen_.reset();
    pc::StopMachine();
  }

  // One frame of the loop: draw the page (every byte = frame), hand it
  // over, switch pages and wait while the next one is still owed.
  void DrawFrame(int frame) {
    ASSERT_EQ(SelectPage(DrawingPage), 0);
    // The page about to be drawn is never one that is still to be shown.
    ASSERT_EQ(PageFlags[DrawingPage].shown, 1);
    ASSERT_EQ(PageFlags[DrawingPage].ready, 0);
    ClearPage(uint8_t(frame));
    // The page is marked ready and unshown only once fully drawn, and drawing then moves to the
    // other of pages 1 and 2. The loop idles while that page is still waiting to be shown.
    const int d = DrawingPage;
    PageFlags[d].ready = 1;
    PageFlags[d].shown = 0;
    DrawingPage = d == 1 ? 2 : 1;
    while (PageFlags[DrawingPage].ready == 1) pc::Idle();
  }

  std::unique_ptr<Mode13> screen_;
  std::unique_ptr<Timer> timer_;
};

// After a reset no page is ready, so repeated callbacks copy nothing and count nothing.
TEST_F(PageFlipTest, ResetStateShowsNothing) {
  EXPECT_EQ(DisplayPage, 1);
  EXPECT_EQ(DrawingPage, 1);
  EXPECT_EQ(PageFlags[0].shown, 1);
  EXPECT_EQ(PageFlags[0].ready, 1);
  for (int p : {1, 2}) {
    EXPECT_EQ(PageFlags[p].shown, 1);
    EXPECT_EQ(PageFlags[p].ready, 0);
  }
  std::memset(PageTable[1], 4, kPageBytes);
  std::memset(Video(), 0, kPageBytes);
  for (int i = 0; i < 5; ++i) FlipPageCallback();
  EXPECT_EQ(FlipCount, 0);
  EXPECT_EQ(Video()[30000], 0);
  EXPECT_EQ(DisplayPage, 1);
}

TEST_F(PageFlipTest, AStalledLoopShowsItsPageOnce) {
  std::memset(Video(), 0xEE, kPageBytes);
  std::memset(PageTable[1], 4, kPageBytes);
  PageFlags[1].ready = 1;
  PageFlags[1].shown = 0;
  DrawingPage = 2;
  // Only page 1 is ready. One call copies it to rows 20 to 199, marks it shown and moves
  // DisplayPage to 2. A page already shown is not copied again, even after its buffer changes.
  FlipPageCallback();
  EXPECT_EQ(FlipCount, 1);
  EXPECT_EQ(Video()[19 * 320 + 319], 0xEE);  // status bar untouched
  EXPECT_EQ(Video()[20 * 320], 4);
  EXPECT_EQ(Video()[63999], 4);
  EXPECT_EQ(PageFlags[1].shown, 1);
  EXPECT_EQ(PageFlags[1].ready, 0);
  EXPECT_EQ(DisplayPage, 2);
  // Later calls find page 2 unfinished and leave the picture alone.
  std::memset(PageTable[1], 5, kPageBytes);
  for (int i = 0; i < 10; ++i) FlipPageCallback();
  EXPECT_EQ(FlipCount, 1);
  EXPECT_EQ(Video()[20 * 320], 4);
  EXPECT_EQ(DisplayPage, 2);
}

TEST_F(PageFlipTest, AFastLoopShowsEveryFrameOnceInOrder) {
  // The flip runs every 6 timer ticks and frames alternate between pages 1 and 2. The 12 shows
  // span 11 gaps of at least 6 ticks, hence 66. Timer::Wait(30) gives the last page time to be
  // shown.
  const int slot = Timer::AddCallback(RecordingFlip, 6);
  ASSERT_GE(slot, 0);
  const uint32_t start = TimerTicks;
  for (int frame = 1; frame <= 12; ++frame) DrawFrame(frame);
  Timer::Wait(30);
  std::vector<int> frames, pages;
  for (int f = 1; f <= 12; ++f) {
    frames.push_back(f);
    pages.push_back(f % 2 == 1 ? 1 : 2);
  }
  EXPECT_EQ(g_shownFrames, frames);
  EXPECT_EQ(g_shownPages, pages);
  EXPECT_EQ(FlipCount, 12);
  // Paced by the callback: no faster than one page every 6 ticks.
  EXPECT_GE(TimerTicks - start, 11u * 6u);
}

TEST_F(PageFlipTest, ASlowLoopKeepsTheLastPageOnTheScreen) {
  // Waiting 20 ticks after each frame, longer than the 6-tick callback, shows each frame once and
  // keeps it on screen until the next one.
  ASSERT_GE(Timer::AddCallback(RecordingFlip, 6), 0);
  for (int frame = 1; frame <= 5; ++frame) {
    DrawFrame(frame);
    Timer::Wait(20);
    EXPECT_EQ(Video()[100 * 320], frame);
  }
  EXPECT_EQ(g_shownFrames, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(FlipCount, 5);
}

TEST_F(PageFlipTest, FullPageFlipCopiesWholePagesWithoutCounting) {
  std::memset(Video(), 0xEE, kPageBytes);
  std::memset(PageTable[1], 1, kPageBytes);
  std::memset(PageTable[2], 2, kPageBytes);
  PageFlags[1] = {0, 1};
  PageFlags[2] = {0, 1};
  // The full-page callback copies all 64000 bytes, row 0 included, taking page 1 and then page 2,
  // and leaves FlipCount at 0. A third call finds page 1 already shown and leaves the screen
  // alone.
  FlipFullPageCallback();
  EXPECT_EQ(Video()[0], 1);
  EXPECT_EQ(Video()[63999], 1);
  FlipFullPageCallback();
  EXPECT_EQ(Video()[0], 2);
  FlipFullPageCallback();  // page 1 already shown
  EXPECT_EQ(Video()[0], 2);
  EXPECT_EQ(FlipCount, 0);
  EXPECT_EQ(DisplayPage, 1);
}

struct RateCase {
  int32_t flips;
  uint32_t ticks;
  int32_t shown;
};

class FrameRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, Value) {
  const RateCase c = GetParam();
  EXPECT_EQ(FrameRateValue(c.flips, c.ticks), c.shown);
}

// Each case is (flips, ticks, shown). No flips give 0, and 1000 flips in 0 ticks give 23, the same
// as 10 flips in 48 ticks.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRateTest,
                         ::testing::Values(RateCase{0, 100, 0}, RateCase{1, 98, 5},
                                           RateCase{10, 489, 10}, RateCase{20, 99, 98},
                                           RateCase{10, 48, 23}, RateCase{1000, 0, 23}));

// ---- Fades ------------------------------------------------------------------------

void SetEntry(int i, uint8_t r, uint8_t g, uint8_t b) {
  GraphicsParams.index = uint8_t(i);
  GraphicsParams.red = r;
  GraphicsParams.green = g;
  GraphicsParams.blue = b;
  SetDacEntry();
}

std::vector<uint8_t> ReadDac() {
  // Port 0x3C7 sets the VGA DAC read index, and each read of 0x3C9 returns the next component. So
  // 768 reads give red, green and blue for entries 0 to 255.
  std::vector<uint8_t> dac(768);
  pc::Out(0x3C7, 0);
  for (auto& c : dac) c = pc::In(0x3C9);
  return dac;
}

std::vector<int> g_watched;
// Runs every timer tick and logs entry 7's red value whenever it differs from the last one logged.
// g_watched thus lists the distinct values it passed through.
void WatchEntry7() {
  pc::Out(0x3C7, 7);
  const int red = pc::In(0x3C9);
  if (g_watched.empty() || g_watched.back() != red) g_watched.push_back(red);
}

TEST_F(PageFlipTest, FadeOutStepsOneUnitAtATimeAndRunsAllSteps) {
  // Entry 7 starts at 20 and no component is above 20. Seeing each value from 20 down to 0 shows
  // red never dropped by more than one between ticks.
  for (int i = 0; i < 256; ++i) SetEntry(i, uint8_t(i % 21), uint8_t(i % 7), 20);
  SetEntry(7, 20, 20, 20);
  g_watched.assign(1, 20);
  PaletteShown = 1;
  ASSERT_GE(Timer::AddCallback(WatchEntry7, 1), 0);
  const uint32_t start = TimerTicks;
  FadeOut();
  std::vector<int> expected;
  for (int v = 20; v >= 0; --v) expected.push_back(v);
  EXPECT_EQ(g_watched, expected);
  EXPECT_EQ(ReadDac(), std::vector<uint8_t>(768, 0));
  EXPECT_EQ(PaletteShown, 0);
  // 64 steps, each a retrace wait then a tick.
  EXPECT_GE(TimerTicks - start, 64u);
  EXPECT_LE(TimerTicks - start, 64u * 4u);
}

TEST_F(PageFlipTest, FadeInReachesThePaletteAndKeepsHigherComponents) {
  // Entry 9's red is set to 63. Entry 5's red starts at 60, above its target (15 * 7) % 64 = 41 at
  // offset 15, and the fade leaves it at 60 while every other component reaches the palette.
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 7) % 64);
  palette[3 * 9] = 63;
  for (int i = 0; i < 256; ++i) SetEntry(i, 0, 0, 0);
  SetEntry(5, 60, 0, 0);  // above its target
  PaletteShown = 0;
  FadeInTo(palette.data());
  std::vector<uint8_t> expected = palette;
  expected[15] = 60;
  EXPECT_EQ(ReadDac(), expected);
  EXPECT_EQ(PaletteShown, 1);
}

TEST_F(PageFlipTest, FadeInReachesTheGamePalette) {
  for (int i = 0; i < 256; ++i) SetEntry(i, 0, 0, 0);
  PaletteShown = 0;
  // FadeIn's target is GamePalette.
  FadeIn();
  EXPECT_EQ(ReadDac(), std::vector<uint8_t>(GamePalette, GamePalette + 768));
  EXPECT_EQ(PaletteShown, 1);
}

TEST_F(PageFlipTest, FadeInFromBlackRaisesOneUnitPerStep) {
  std::vector<uint8_t> palette(768, 10);
  // Entry 7's red target is 63, the largest, so the watcher must see every value from 0 to 63 in
  // turn.
  palette[3 * 7] = 63;
  for (int i = 0; i < 256; ++i) SetEntry(i, 0, 0, 0);
  g_watched.assign(1, 0);
  ASSERT_GE(Timer::AddCallback(WatchEntry7, 1), 0);
  FadeInTo(palette.data());
  std::vector<int> expected;
  for (int v = 0; v <= 63; ++v) expected.push_back(v);
  EXPECT_EQ(g_watched, expected);
  EXPECT_EQ(ReadDac(), palette);
}

}  // namespace
