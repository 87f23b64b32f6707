// The 140 Hz timer: slots, periods, suspension, catch-up, nesting,
// stopwatches, waits and the hand-back of the BIOS clock and the date.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/timer.h"
#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

std::vector<uint32_t> g_calls[kTimerSlotCount];
void Record0() { g_calls[0].push_back(TimerTicks); }
void Record1() { g_calls[1].push_back(TimerTicks); }
void Nothing() {}

void SetBiosTicks(uint32_t t) {
  pc::Regs r;
  r.set_ah(1);
  r.set_cx(uint16_t(t >> 16));
  r.set_dx(uint16_t(t));
  pc::Int86(0x1A, r);
}

void SetDate(int year, int month, int day) {
  pc::Regs r;
  r.set_ah(0x2B);
  r.set_cx(uint16_t(year));
  r.edx = uint32_t(month << 8 | day);
  pc::Int86(0x21, r);
  ASSERT_EQ(r.al(), 0);
}

CalendarDate Today() {
  CalendarDate d;
  d.ReadDate();
  return d;
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    for (auto& c : g_calls) c.clear();
    timer_ = std::make_unique<Timer>();
  }
  void TearDown() override {
    timer_.reset();
    pc::StopMachine();
  }
  std::unique_ptr<Timer> timer_;
};

TEST_F(TimerTest, InstallsItsHandlerAndTheRate) {
  EXPECT_TRUE(TimerInstalled());
  EXPECT_EQ(pc::GetVect(8), &TimerInterrupt);
  EXPECT_EQ(TimerTicks, 0u);
  EXPECT_EQ(std::string(timer_->name), "Timer");
  const uint64_t t0 = pc::Now();
  Timer::Wait(140);
  const double seconds = double(pc::Now() - t0) / 1e9;
  EXPECT_NEAR(seconds, 1.0, 0.01);
}

TEST_F(TimerTest, WaitZeroReturnsAtOnceAndWaitOneAtTheNextTick) {
  const uint64_t t0 = pc::Now();
  Timer::Wait(0);
  EXPECT_EQ(TimerTicks, 0u);
  EXPECT_EQ(pc::Now(), t0);
  Timer::Wait(1);
  EXPECT_EQ(TimerTicks, 1u);
  EXPECT_LT(pc::Now() - t0, 1'000'000'000u / 140 + 1000);
  Timer::Wait(5);
  EXPECT_EQ(TimerTicks, 6u);
}

TEST_F(TimerTest, CallbacksComeEveryPeriodFromRegistration) {
  Timer::Wait(3);
  ASSERT_EQ(Timer::AddCallback(Record0, 6), 0);
  Timer::Wait(20);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{9, 15, 21}));
}

TEST_F(TimerTest, PeriodZeroRunsOnEveryTick) {
  ASSERT_EQ(Timer::AddCallback(Record0, 0), 0);
  Timer::Wait(4);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(TimerTest, SlotAllocationTakesTheLowestFreeSlot) {
  for (int i = 0; i < kTimerSlotCount; ++i) EXPECT_EQ(Timer::AddCallback(Nothing, 5), i);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), -1);
  Timer::RemoveCallback(2);
  Timer::RemoveCallback(4);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), 2);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), 4);
  // Out-of-range numbers do nothing.
  Timer::RemoveCallback(-1);
  Timer::RemoveCallback(6);
  Timer::SuspendCallback(-1);
  Timer::ResumeCallback(7);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), -1);
  // A suspended slot stays taken.
  Timer::SuspendCallback(3);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), -1);
  Timer::RemoveCallback(3);
  EXPECT_EQ(Timer::AddCallback(Nothing, 5), 3);
}

TEST_F(TimerTest, RemovedCallbackIsNotCalled) {
  const int slot = Timer::AddCallback(Record0, 2);
  Timer::Wait(4);
  Timer::RemoveCallback(slot);
  Timer::Wait(10);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{2, 4}));
}

TEST_F(TimerTest, SuspendKeepsTheTicksLeft) {
  Timer::Wait(10);
  const int slot = Timer::AddCallback(Record0, 4);  // due at 14
  Timer::SuspendCallback(slot);
  EXPECT_EQ(TimerSlots[slot].id, -1);
  EXPECT_EQ(TimerSlots[slot].taken, 0);
  Timer::Wait(30);                                  // now 40
  EXPECT_TRUE(g_calls[0].empty());
  Timer::SuspendCallback(slot);                     // already suspended: nothing
  Timer::ResumeCallback(slot);                      // next due at 44
  Timer::ResumeCallback(slot);                      // already active: nothing
  Timer::Wait(9);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{44, 48}));
}

TEST_F(TimerTest, AnOverdueSlotIsDueAtOnceAfterResuming) {
  const int slot = Timer::AddCallback(Record0, 3);
  // A slot suspended after its due tick had passed keeps a wrapped count
  // of ticks left.
  Timer::SuspendAll();
  Timer::Wait(10);
  TimerSlots[slot].due = uint32_t(-2);  // two ticks overdue
  Timer::ResumeCallback(slot);
  Timer::Wait(1);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{11}));
}

TEST_F(TimerTest, SuspendAllAndResumeAll) {
  Timer::AddCallback(Record0, 2);
  Timer::AddCallback(Record1, 3);
  Timer::SuspendAll();
  Timer::Wait(10);
  EXPECT_TRUE(g_calls[0].empty());
  EXPECT_TRUE(g_calls[1].empty());
  Timer::ResumeAll();
  Timer::Wait(3);
  EXPECT_EQ(g_calls[0], (std::vector<uint32_t>{12}));
  EXPECT_EQ(g_calls[1], (std::vector<uint32_t>{13}));
}

TEST(TimerNotInstalledTest, AddCallbackNeedsTheHandler) {
  pc::StartMachine({});
  EXPECT_FALSE(TimerInstalled());
  EXPECT_EQ(Timer::AddCallback(Nothing, 1), -1);
  pc::StopMachine();
}

// ---- Long callbacks and nesting ------------------------------------------------------

int g_active = 0;
int g_maxActive = 0;
std::vector<uint32_t> g_slowCalls;

void SlowOnce() {
  ++g_active;
  g_maxActive = std::max(g_maxActive, g_active);
  g_slowCalls.push_back(TimerTicks);
  if (g_slowCalls.size() == 1) {
    const uint32_t until = TimerTicks + 10;
    while (TimerTicks < until) pc::Idle();
  }
  --g_active;
}

TEST_F(TimerTest, ALongCallbackIsNotReenteredAndCatchesUpOncePerTick) {
  g_active = g_maxActive = 0;
  g_slowCalls.clear();
  ASSERT_EQ(Timer::AddCallback(SlowOnce, 2), 0);
  ASSERT_EQ(Timer::AddCallback(Record1, 1), 1);
  Timer::Wait(30);
  EXPECT_EQ(g_maxActive, 1);
  // First call at 2 runs until 12; due then 4, 6, ... : one call on each
  // tick from 13 until the due tick is ahead again.
  std::vector<uint32_t> expected = {2};
  for (uint32_t t = 13; t <= 22; ++t) expected.push_back(t);
  expected.push_back(24);
  expected.push_back(26);
  expected.push_back(28);
  expected.push_back(30);
  EXPECT_EQ(g_slowCalls, expected);
  // Other slots go on being served by the nested ticks meanwhile.
  for (uint32_t t = 3; t <= 11; ++t) {
    EXPECT_NE(std::find(g_calls[1].begin(), g_calls[1].end(), t), g_calls[1].end()) << t;
  }
}

uint8_t g_maxDepth = 0;
std::vector<uint32_t> g_deepCalls;
int g_nestedEntered = 0;

void WaitFiveTicksOnce() {
  g_maxDepth = std::max(g_maxDepth, TimerNestingDepth());
  if (g_nestedEntered >= 3) return;
  ++g_nestedEntered;
  const uint32_t until = TimerTicks + 5;
  while (TimerTicks < until) pc::Idle();
}

void Deep() {
  g_maxDepth = std::max(g_maxDepth, TimerNestingDepth());
  g_deepCalls.push_back(TimerTicks);
}

TEST_F(TimerTest, AFourthNestedTickOnlyCounts) {
  g_maxDepth = 0;
  g_nestedEntered = 0;
  g_deepCalls.clear();
  // Slots 0 to 2 each wait inside their first call, so three activations
  // are in progress; slot 3 is due on every tick.
  Timer::AddCallback(WaitFiveTicksOnce, 1);
  Timer::AddCallback(WaitFiveTicksOnce, 1);
  Timer::AddCallback(WaitFiveTicksOnce, 1);
  Timer::AddCallback(Deep, 1);
  Timer::Wait(40);
  EXPECT_EQ(g_maxDepth, 3);
  EXPECT_EQ(g_nestedEntered, 3);
  // Ticks 1 (slot 0 waits), 2 (slot 1), 3 (slot 2) nest three deep; slot 2
  // waits until 8 while ticks 4 to 8 only count. Slot 3 is first served
  // by the third activation once slot 2 returns.
  ASSERT_FALSE(g_deepCalls.empty());
  EXPECT_EQ(g_deepCalls.front(), 8u);
  EXPECT_EQ(TimerTicks, 40u);
}

// ---- Stopwatches ------------------------------------------------------------------

TEST_F(TimerTest, StopwatchesMeasureTicks) {
  timer_->StartStopwatch(0);
  Timer::Wait(7);
  timer_->StartStopwatch(3);
  Timer::Wait(5);
  EXPECT_EQ(timer_->ReadStopwatch(0, 1), 12u);
  EXPECT_EQ(timer_->ReadStopwatch(3, 1), 5u);
  EXPECT_EQ(timer_->ReadStopwatch(1, 1), 12u);  // never started: counts from 0
}

TEST_F(TimerTest, StopwatchNumbersAboveThree) {
  timer_->StartStopwatch(4);
  timer_->StartStopwatch(255);
  EXPECT_EQ(timer_->stopwatches[0], 0u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(timer_->ReadStopwatch(4, 0), 2u);
  EXPECT_EQ(timer_->ReadStopwatch(200, 1), 2u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TimerTest, StopwatchReportInTextMode) {
  GraphicsMode = 0;
  timer_->StartStopwatch(2);
  Timer::Wait(280);
  testing::internal::CaptureStdout();
  EXPECT_EQ(timer_->ReadStopwatch(2, 0), 280u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Timer 2:     280 timer ticks\n          "
            "  2000 milliseconds\n");
}

std::vector<uint8_t> g_screenDuringReport;
void SnapshotScreen() {
  if (g_screenDuringReport.empty()) {
    const uint8_t* video = pc::Linear(pc::kVideoMemory);
    g_screenDuringReport.assign(video, video + kPageBytes);
  }
}

int CountColour(const std::vector<uint8_t>& page, int x, int y, int w, int h, uint8_t colour) {
  int n = 0;
  for (int r = y; r < y + h; ++r) {
    for (int c = x; c < x + w; ++c) n += page[r * 320 + c] == colour;
  }
  return n;
}

TEST(StopwatchReportTest, GraphicsModeShowsThreeBoxesUntilAnInput) {
  pc::StartMachine({});
  {
    Mode13 screen;
    EnterGraphicsMode();
    ASSERT_EQ(SelectPage(0), 0);
    uint8_t* video = pc::Linear(pc::kVideoMemory);
    for (int i = 0; i < kPageBytes; ++i) video[i] = uint8_t(i % 7);
    const std::vector<uint8_t> before(video, video + kPageBytes);
    KeyboardHook hook;
    Timer timer;
    timer.StartStopwatch(1);
    Timer::Wait(140);
    g_screenDuringReport.clear();
    const int slot = Timer::AddCallback(SnapshotScreen, 7);
    pc::headless::KeyByteAt(pc::Now() + 200'000'000, 0x39);
    pc::headless::KeyByteAt(pc::Now() + 300'000'000, 0xB9);
    testing::internal::CaptureStdout();
    EXPECT_EQ(timer.ReadStopwatch(1, 0), 140u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Timer::RemoveCallback(slot);
    ASSERT_FALSE(g_screenDuringReport.empty());
    // "Timer 1:  ...": 28 characters at (30, 42); the milliseconds line at
    // (30, 82); "<ANY INPUT>" at (200, 170); text in colour 90 on face 15.
    EXPECT_GT(CountColour(g_screenDuringReport, 30, 42, 274, 28, 90), 100);
    EXPECT_GT(CountColour(g_screenDuringReport, 30, 82, 266, 28, 90), 50);
    EXPECT_GT(CountColour(g_screenDuringReport, 200, 170, 103, 20, 90), 50);
    EXPECT_GT(CountColour(g_screenDuringReport, 30, 42, 274, 28, 15), 1000);
    // Nothing outside the boxes changed, and closing put everything back.
    EXPECT_EQ(CountColour(g_screenDuringReport, 0, 0, 320, 40, 90), 0);
    EXPECT_EQ(std::vector<uint8_t>(video, video + kPageBytes), before);
  }
  pc::StopMachine();
}

// ---- Removal -----------------------------------------------------------------------

// The last timer's removal: the BIOS tick count and the DOS date brought
// forward from the tick count at installation by ticks * 10 / 77.
struct RemovalCase {
  const char* name;
  uint32_t biosStart;
  int year, month, day;  // the date at installation
  uint32_t ticks;        // the timer's ticks at removal
  uint32_t biosAfter;
  int yearAfter, monthAfter, dayAfter;
};

class TimerRemovalRule : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(TimerRemovalRule, BringsTheBiosClockAndTheDateForward) {
  const RemovalCase c = GetParam();
  pc::StartMachine({});
  SetBiosTicks(c.biosStart);
  SetDate(c.year, c.month, c.day);
  {
    Timer timer;
    TimerTicks = c.ticks;
  }
  EXPECT_FALSE(TimerInstalled());
  EXPECT_NE(pc::GetVect(8), &TimerInterrupt);
  EXPECT_EQ(Timer::ReadBiosTicks(), c.biosAfter);
  const CalendarDate today = Today();
  EXPECT_EQ(today.year, c.yearAfter);
  EXPECT_EQ(today.month, c.monthAfter);
  EXPECT_EQ(today.day, c.dayAfter);
  pc::StopMachine();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerRemovalRule,
    ::testing::Values(
        // 10,000 * 10 / 77 = 1,298: 1,573,298 is one day of 1,573,064 and 234.
        RemovalCase{"OneDayIntoALeapDay", 1'572'000, 2024, 2, 28, 10'000, 235, 2024, 2, 29},
        RemovalCase{"WithinOneDayOnlyTheTicksMove", 1000, 2023, 12, 31, 770, 1000 + 100 + 1, 2023,
                    12, 31},
        // 500,000,000 * 10 / 77 = 64,935,064 = 41 days of 1,573,064 and
        // 439,440: the product is not wrapped at 32 bits.
        RemovalCase{"ALongRunDoesNotWrapTheProduct", 0, 2023, 1, 1, 500'000'000, 439'441, 2023, 2,
                    11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerRemovalTest, TheRuleAppliedToAGivenStart) {
  pc::StartMachine({});
  Timer timer;
  timer.year = 2023;
  timer.month = 12;
  timer.day = 31;
  // Exactly one day of 1,573,064 ticks: the next day, tick count 1.
  timer.SetClockFrom(0, 12'112'593);  // 12,112,593 * 10 / 77 = 1,573,064
  EXPECT_EQ(Timer::ReadBiosTicks(), 1u);
  EXPECT_EQ(timer.year, 2024);
  EXPECT_EQ(timer.month, 1);
  EXPECT_EQ(timer.day, 1);
  EXPECT_EQ(Today().year, 2024);
  // Short of a day: only the tick count moves.
  timer.SetClockFrom(1'573'000, 0);
  EXPECT_EQ(Timer::ReadBiosTicks(), 1'573'001u);
  EXPECT_EQ(timer.day, 1);
  pc::StopMachine();
}

TEST(TimerRemovalTest, HandlerOffAndOnAgainKeepsTheSlots) {
  pc::StartMachine({});
  for (auto& c : g_calls) c.clear();
  SetBiosTicks(5000);
  {
    Timer timer;
    ASSERT_EQ(Timer::AddCallback(Record0, 2), 0);
    Timer::Wait(770);
    timer.RemoveHandler();
    EXPECT_EQ(pc::GetVect(8), pc::DefaultHandler(8));
    EXPECT_EQ(Timer::ReadBiosTicks(), 5000u + 100u + 1u);
    EXPECT_TRUE(TimerInstalled());
    EXPECT_EQ(TimerSlots[0].id, 0);
    // The chip runs at the standard rate now: about 18.2 BIOS ticks a second.
    const uint64_t t0 = pc::Now();
    const uint32_t bios0 = Timer::ReadBiosTicks();
    while (pc::Now() - t0 < 1'000'000'000u) pc::Idle();
    EXPECT_NEAR(double(Timer::ReadBiosTicks() - bios0), 18.2, 1.0);
    // Hooked again without reprogramming: the slow rate stays until the
    // chip is set, and the slot goes on from its due tick.
    Timer::ProgramChannel0(kTimerDivisor);
    timer.InstallHandler();
    timer.InstallHandler();  // twice: the saved handler is still the BIOS one
    EXPECT_EQ(TimerTicks, 0u);
    g_calls[0].clear();
    Timer::Wait(TimerSlots[0].due + 1);
    EXPECT_FALSE(g_calls[0].empty());
  }
  EXPECT_EQ(pc::GetVect(8), pc::DefaultHandler(8));
  pc::StopMachine();
}

TEST(TimerRemovalTest, OnlyTheLastTimerRemovesTheHandler) {
  pc::StartMachine({});
  auto first = std::make_unique<Timer>();
  auto second = std::make_unique<Timer>();
  Timer::Wait(3);
  first.reset();
  EXPECT_TRUE(TimerInstalled());
  Timer::Wait(3);
  EXPECT_EQ(TimerTicks, 6u);
  second.reset();
  EXPECT_FALSE(TimerInstalled());
  pc::StopMachine();
}

// ---- Calendar ------------------------------------------------------------------------

struct DayCase {
  int year, month, day;
  uint32_t days;
  int toYear, toMonth, toDay;
};

class AddDaysTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(AddDaysTest, Advances) {
  const DayCase c = GetParam();
  CalendarDate d;
  d.year = uint16_t(c.year);
  d.month = uint8_t(c.month);
  d.day = uint8_t(c.day);
  d.AdvanceDays(c.days);
  EXPECT_EQ(d.year, c.toYear);
  EXPECT_EQ(d.month, c.toMonth);
  EXPECT_EQ(d.day, c.toDay);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, AddDaysTest,
    ::testing::Values(DayCase{2024, 2, 28, 1, 2024, 2, 29}, DayCase{2023, 2, 28, 1, 2023, 3, 1},
                      DayCase{2024, 2, 29, 1, 2024, 3, 1}, DayCase{2000, 2, 28, 1, 2000, 2, 29},
                      DayCase{1900, 2, 28, 1, 1900, 3, 1}, DayCase{2100, 2, 28, 1, 2100, 3, 1},
                      DayCase{2023, 12, 31, 1, 2024, 1, 1}, DayCase{2023, 4, 30, 1, 2023, 5, 1},
                      DayCase{2023, 1, 31, 1, 2023, 2, 1}, DayCase{2023, 5, 15, 0, 2023, 5, 15},
                      DayCase{2023, 1, 1, 365, 2024, 1, 1}, DayCase{2024, 1, 1, 366, 2025, 1, 1},
                      DayCase{2023, 12, 31, 60, 2024, 2, 29}));

TEST(AddDaysDosTest, SetsTheDosDate) {
  pc::StartMachine({});
  CalendarDate d;
  d.year = 2023;
  d.month = 12;
  d.day = 30;
  d.AddDays(3);
  const CalendarDate today = Today();
  EXPECT_EQ(today.year, 2024);
  EXPECT_EQ(today.month, 1);
  EXPECT_EQ(today.day, 2);
  pc::StopMachine();
}

}  // namespace
