// Timer chip channel 0, interrupt 8 delivery and the interrupt flag.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

// Machine time of each call to the interrupt 8 handler; each measurement clears it before it
// starts.
std::vector<uint64_t> g_tickTimes;

void CountingHandler() {
  g_tickTimes.push_back(pc::Now());
  // Port 0x20 with 0x20 is the interrupt controller's end-of-interrupt, which lets the next tick
  // be delivered.
  pc::Out(0x20, 0x20);
}

void ProgramDivisor(uint16_t divisor) {
  // 0x36 sets channel 0 to take its divisor as a low byte, then a high byte, in square-wave mode.
  pc::Out(0x43, 0x36);
  pc::Out(0x40, uint8_t(divisor));
  pc::Out(0x40, uint8_t(divisor >> 8));
}

// Ticks per second of machine time, counted over `seconds`.
double TicksPerSecond(uint16_t divisor, int seconds) {
  ProgramDivisor(divisor);
  g_tickTimes.clear();
  uint64_t start = pc::Now();
  uint64_t end = start + uint64_t(seconds) * 1000000000ull;
  while (pc::Now() < end) pc::Idle();
  size_t n = 0;
  // Idle can step past `end`, so only ticks up to `end` are counted.
  for (uint64_t t : g_tickTimes) n += t <= end;
  return double(n) / seconds;
}

class TimerChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    pc::SetVect(8, CountingHandler);
  }
  void TearDown() override { pc::StopMachine(); }
};

TEST_F(TimerChipTest, DivisorSetsTheTickRate) {
  struct Case {
    uint16_t divisor;
    double perSecond;
  } cases[] = {{8522, 140.0}, {0, 18.0}};
  for (const Case& c : cases) {
    double rate = TicksPerSecond(c.divisor, 100);
    // 1193182 / 8522 ≈ 140.01 ticks per second; divisor 0 counts as 65536, so 1193182 / 65536 ≈
    // 18.2.
    EXPECT_NEAR(rate, c.perSecond + (c.divisor == 8522 ? 0.01 : 0.2), 0.011) << "divisor " << c.divisor;
  }
}

TEST_F(TimerChipTest, TicksArriveOncePerPeriodInOrder) {
  ProgramDivisor(8522);
  g_tickTimes.clear();
  while (g_tickTimes.size() < 50) pc::Idle();
  // The period in nanoseconds is about 7.14 ms.
  const double period = 8522.0 * 1e9 / 1193182.0;
  for (size_t i = 1; i < g_tickTimes.size(); ++i) {
    EXPECT_NEAR(double(g_tickTimes[i] - g_tickTimes[i - 1]), period, 1.0) << i;
  }
}

TEST_F(TimerChipTest, TicksHeldWhileDisabledArriveWhenEnabled) {
  ProgramDivisor(8522);
  g_tickTimes.clear();
  pc::DisableInterrupts();
  // This spans five periods plus 1000 ns, so five ticks fall due while interrupts are off.
  pc::headless::RunUntil(pc::Now() + 5 * 8522ull * 1000000000ull / 1193182ull + 1000);
  EXPECT_TRUE(g_tickTimes.empty());
  pc::EnableInterrupts();
  EXPECT_EQ(g_tickTimes.size(), 5u);
}

TEST_F(TimerChipTest, DefaultHandlerAdvancesBiosTickCount) {
  pc::SetVect(8, pc::DefaultHandler(8));
  pc::Regs r;
  r.set_ah(0x00);
  pc::Int86(0x1A, r);
  uint32_t before = uint32_t(r.cx()) << 16 | r.dx();
  uint64_t until = pc::Now() + 10ull * 1000000000ull;  // 10 s at 18.2 Hz
  while (pc::Now() < until) pc::Idle();
  r = {};
  pc::Int86(0x1A, r);
  uint32_t after = uint32_t(r.cx()) << 16 | r.dx();
  // 10 s at 18.2 Hz is 182 ticks, read from the tick count that INT 1Ah returns in CX:DX.
  EXPECT_EQ(after - before, 182u);
}

}  // namespace
