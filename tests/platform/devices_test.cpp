// Keyboard controller, retrace, DAC, video modes and the BIOS/DOS services.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

// Bytes the keyboard handlers have read from port 60h, in arrival order; the fixture clears it in
// SetUp, and the real-time test clears it itself because it starts its own machine.
std::vector<uint8_t> g_bytes;

// Takes exactly one byte per keyboard interrupt, then sends the end-of-interrupt command (20h to
// port 20h) to the interrupt controller.
void RecordingKeyboard() {
  g_bytes.push_back(pc::In(0x60));
  pc::Out(0x20, 0x20);
}

// Each test gets a freshly started machine with default options, stopped again afterwards.
class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    g_bytes.clear();
  }
  void TearDown() override { pc::StopMachine(); }
};

TEST_F(DevicesTest, KeyboardBytesOnePerInterruptInOrderNoneLost) {
  pc::SetVect(9, RecordingKeyboard);
  const std::vector<uint8_t> sent = {0x1E, 0x9E, 0xE0, 0x48, 0xE0, 0xC8, 0x39};
  // All seven bytes fall due at the same instant, so delivery has to split them over separate
  // interrupts on its own.
  uint64_t at = pc::Now() + 1000;
  for (uint8_t b : sent) pc::headless::KeyByteAt(at, b);
  // Several bytes fall due between two wait points; each gets its own
  // interrupt, and each interrupt sees exactly one new byte.
  size_t interrupts = 0;
  // The bound is one second past that instant (Now counts nanoseconds, as the retrace test shows),
  // so a lost byte makes the test fail instead of hang.
  while (g_bytes.size() < sent.size() && pc::Now() < at + 1000000000ull) {
    size_t before = g_bytes.size();
    pc::Idle();
    interrupts += g_bytes.size() - before;
    EXPECT_LE(g_bytes.size() - before, 1u);
  }
  EXPECT_EQ(g_bytes, sent);
  EXPECT_EQ(interrupts, sent.size());
}

// Real sleeps inside the handler let host time run on while the interrupt is still being serviced;
// bytes that fall due meanwhile must still come one per interrupt.
void SlowKeyboard() {
  std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the host is slow
  g_bytes.push_back(pc::In(0x60));
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  pc::In(0x60);  // reading again is a wait point too
  pc::Out(0x20, 0x20);
}

TEST(KeyboardRealTimeTest, BytesKeepTheirOrderWhenTheHandlerIsSlow) {
  // Real-time mode: the clock follows the host, and all six bytes are due at once; 1000 Idle calls
  // bound the wait.
  pc::StartMachine({.realTime = true});
  pc::SetVect(9, SlowKeyboard);
  g_bytes.clear();
  const std::vector<uint8_t> sent = {0xE0, 0x48, 0xE0, 0xC8, 0x1E, 0x9E};
  for (uint8_t b : sent) pc::headless::KeyByteAt(pc::Now(), b);
  for (int i = 0; i < 1000 && g_bytes.size() < sent.size(); ++i) pc::Idle();
  EXPECT_EQ(g_bytes, sent);
  pc::StopMachine();
}

TEST_F(DevicesTest, KeyboardBytesWaitWhileInterruptsDisabled) {
  pc::SetVect(9, RecordingKeyboard);
  pc::headless::KeyByteAt(pc::Now(), 0x10);
  pc::headless::KeyByteAt(pc::Now(), 0x90);
  // With interrupts off, 200 wait points deliver nothing; both bytes stay pending and arrive in
  // order once interrupts are on again.
  pc::DisableInterrupts();
  for (int i = 0; i < 200; ++i) pc::Idle();
  EXPECT_TRUE(g_bytes.empty());
  pc::EnableInterrupts();
  for (int i = 0; i < 200 && g_bytes.size() < 2; ++i) pc::Idle();
  EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x10, 0x90}));
}

TEST_F(DevicesTest, DefaultKeyboardFillsKeyBufferForUnechoedRead) {
  std::string error;
  // No handler is set on vector 9, so the default keyboard handler fills the key buffer; holding
  // lshift makes b read as 'B', and the up key falls due one time unit later.
  ASSERT_TRUE(pc::headless::LoadScript("0 press a\n0 down lshift\n0 press b\n0 up lshift\n1 press up\n", &error))
      << error;
  EXPECT_EQ(pc::ReadKeyNoEcho(), 'a');
  EXPECT_EQ(pc::ReadKeyNoEcho(), 'B');
  EXPECT_EQ(pc::ReadKeyNoEcho(), 0);     // extended key: 0, then its scan code
  EXPECT_EQ(pc::ReadKeyNoEcho(), 0x48);
}

// Waits for bit 3 of 3DAh to clear and then to set.
void WaitRetraceStart() {
  // The first loop lets a retrace already in progress finish, so the function returns at the start
  // of a retrace and never partway through one.
  while (pc::In(0x3DA) & 8) {
  }
  while (!(pc::In(0x3DA) & 8)) {
  }
}

TEST_F(DevicesTest, RetraceStartsEverySeventiethOfASecond) {
  WaitRetraceStart();
  uint64_t previous = pc::Now();
  for (int i = 1; i <= 140; ++i) {
    WaitRetraceStart();
    uint64_t t = pc::Now();
    // After the first wait ends at 1/70 s, the i-th further wait ends at (i+1)/70 s in whole
    // nanoseconds, e.g. i = 1 gives 2e9/70 = 28571428.
    EXPECT_EQ(t, uint64_t(i + 1) * 1000000000ull / 70 - 0) << i;  // the start itself
    EXPECT_NEAR(double(t - previous), 1e9 / 70, 1.0);
    previous = t;
  }
}

TEST_F(DevicesTest, DacAutoIncrementReadsBackSixBitValues) {
  // Each three writes to 3C9h fill one entry and move the index on, so the nine values cover
  // entries 250 to 252; reading back through 3C7h gives only the low six bits, so FFh reads 3Fh
  // and 41h reads 01h.
  pc::Out(0x3C8, 250);
  const uint8_t written[] = {0x3F, 0x00, 0x15, 0x2A, 0xFF, 0x41, 0x07, 0x08, 0x09};
  for (uint8_t v : written) pc::Out(0x3C9, v);  // 250, 251, 252
  pc::Out(0x3C7, 250);
  for (uint8_t v : written) EXPECT_EQ(pc::In(0x3C9), v & 0x3F);
  // Index 255 wraps to 0.
  pc::Out(0x3C8, 255);
  // Entry 255 takes 10, 11 and 12, then the index wraps and entry 0 takes 13, 14 and 15, which the
  // read from 0 returns.
  for (int i = 0; i < 6; ++i) pc::Out(0x3C9, uint8_t(10 + i));
  pc::Out(0x3C7, 0);
  EXPECT_EQ(pc::In(0x3C9), 13);
  EXPECT_EQ(pc::In(0x3C9), 14);
  EXPECT_EQ(pc::In(0x3C9), 15);
}

TEST_F(DevicesTest, Mode13ClearsVideoMemoryAndPointsFontVectors) {
  std::memset(pc::Linear(pc::kVideoMemory), 0x5A, 64000);
  pc::Regs r;
  r.set_ax(0x0013);
  pc::Int86(0x10, r);
  const uint8_t* video = pc::Linear(pc::kVideoMemory);
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(video[i], 0) << i;
  r = {};
  r.set_ah(0x0F);
  pc::Int86(0x10, r);
  EXPECT_EQ(r.al(), 0x13);
  // Each vector holds segment:offset, segment in the high word; both font tables use 8 bytes per
  // character, and the 1Fh table starts at character 128.
  uint32_t low = pc::GetRealVector(0x43), high = pc::GetRealVector(0x1F);
  const uint8_t* lowFont = pc::Linear(pc::SegOff(uint16_t(low >> 16), uint16_t(low)));
  const uint8_t* highFont = pc::Linear(pc::SegOff(uint16_t(high >> 16), uint16_t(high)));
  // 'A' has pixels, space has none, full block (219 = 128 + 91) is solid.
  uint64_t a = 0, space = 0, block = 0;
  std::memcpy(&a, lowFont + 'A' * 8, 8);
  std::memcpy(&space, lowFont + ' ' * 8, 8);
  std::memcpy(&block, highFont + (219 - 128) * 8, 8);
  EXPECT_NE(a, 0u);
  EXPECT_EQ(space, 0u);
  EXPECT_EQ(block, ~uint64_t(0));
}

TEST_F(DevicesTest, Mode02ClearsTextMemory) {
  uint8_t* text = pc::Linear(pc::kTextMemory);
  std::memset(text, 'X', 4000);
  pc::Regs r;
  r.set_ax(0x0002);
  pc::Int86(0x10, r);
  // Mode 2 fills all 4000 bytes of 80x25 character/attribute pairs with a space and attribute 07h;
  // AH=03h then reports the cursor at row 0, column 0.
  for (int i = 0; i < 4000; i += 2) {
    ASSERT_EQ(text[i], ' ') << i;
    ASSERT_EQ(text[i + 1], 0x07) << i;
  }
  r = {};
  r.set_ah(0x03);
  pc::Int86(0x10, r);
  EXPECT_EQ(r.dx(), 0);
}

TEST_F(DevicesTest, DisplayCombinationIsVgaWithColourDisplay) {
  pc::Regs r;
  r.set_ax(0x1A00);
  pc::Int86(0x10, r);
  EXPECT_EQ(r.al(), 0x1A);
  EXPECT_EQ(r.bl(), 0x08);
}

TEST_F(DevicesTest, DateRoundTripsAndStartsFromTheMachinesOwnDay) {
  pc::Regs r;
  r.set_ah(0x2A);
  // AH=2Ah returns year in CX, month in DH, day in DL and weekday in AL; AH=2Bh returns AL=0 when
  // the date is accepted and FFh when refused, as 29 February 2001 is.
  pc::Int86(0x21, r);
  EXPECT_EQ(r.cx(), 1994);  // virtual machines start on a fixed day
  EXPECT_EQ(r.dh(), 6);
  EXPECT_EQ(r.dl(), 1);
  r = {};
  r.set_ah(0x2B);
  r.set_cx(2000);
  r.edx = 2 << 8 | 29;
  pc::Int86(0x21, r);
  EXPECT_EQ(r.al(), 0);
  r = {};
  r.set_ah(0x2A);
  pc::Int86(0x21, r);
  EXPECT_EQ(r.cx(), 2000);
  EXPECT_EQ(r.dh(), 2);
  EXPECT_EQ(r.dl(), 29);
  EXPECT_EQ(r.al(), 2);  // a Tuesday
  r = {};
  r.set_ah(0x2B);
  r.set_cx(2001);
  r.edx = 2 << 8 | 29;  // no such day
  pc::Int86(0x21, r);
  EXPECT_EQ(r.al(), 0xFF);
}

TEST_F(DevicesTest, EveryVirtualMachineStartsFromTheSameDayAndTime) {
  pc::Regs r;
  r.set_ah(0x2B);
  r.set_cx(2020);
  r.edx = 1 << 8 | 1;
  pc::Int86(0x21, r);
  r = {};
  r.set_ah(0x01);
  r.set_dx(1234);
  pc::Int86(0x1A, r);
  pc::StopMachine();
  // The date and tick count set above must not survive a restart: a new machine starts again on 1
  // June 1994 at 0x1800B0/2 ticks, half a day.
  pc::StartMachine({});
  r = {};
  r.set_ah(0x2A);
  pc::Int86(0x21, r);
  EXPECT_EQ(r.cx(), 1994);
  EXPECT_EQ(r.dh() << 8 | r.dl(), 6 << 8 | 1);
  r = {};
  pc::Int86(0x1A, r);
  EXPECT_EQ(uint32_t(r.cx()) << 16 | r.dx(), 0x1800B0u / 2);  // noon
}

TEST_F(DevicesTest, TickCountRoundTripsAndMidnightAdvancesTheDate) {
  pc::Regs r;
  r.set_ah(0x01);
  // CX:DX = 0x1800AF, one tick short of a day's 0x1800B0; once it changes it wraps to 0, AL flags
  // the passed midnight, and the day moves from 1 to 2.
  r.set_cx(0x0018);
  r.set_dx(0x00AF);  // one tick before midnight
  pc::Int86(0x1A, r);
  r = {};
  pc::Int86(0x1A, r);
  EXPECT_EQ(r.cx(), 0x0018);
  EXPECT_EQ(r.dx(), 0x00AF);
  while (true) {
    pc::Idle();
    r = {};
    pc::Int86(0x1A, r);
    if (r.dx() != 0x00AF) break;
  }
  EXPECT_EQ(r.cx(), 0);
  EXPECT_EQ(r.dx(), 0);
  EXPECT_EQ(r.al(), 1);  // midnight passed
  r = {};
  r.set_ah(0x2A);
  pc::Int86(0x21, r);
  EXPECT_EQ(r.dl(), 2);
}

TEST_F(DevicesTest, MouseDriverRangesAndPosition) {
  pc::Regs r;
  // AX=0 resets the driver; AX=FFFFh means installed, BX the button count. AX=7 sets the
  // horizontal range 0 to 638, and AX=4 with x = 2000 is clamped to that range's top.
  pc::Int86(0x33, r);
  EXPECT_EQ(r.ax(), 0xFFFF);
  EXPECT_EQ(r.bx(), 2);
  r = {};
  r.set_ax(7);
  r.set_cx(0);
  r.set_dx(638);
  pc::Int86(0x33, r);
  pc::headless::MouseAt(pc::Now(), 319, 199);
  pc::headless::MouseButtonsAt(pc::Now(), 1);
  pc::Idle();
  r = {};
  r.set_ax(3);
  pc::Int86(0x33, r);
  EXPECT_EQ(r.bx(), 1);
  EXPECT_EQ(r.cx(), 637);
  EXPECT_EQ(r.dx(), 199);
  r = {};
  r.set_ax(4);
  r.set_cx(2000);
  r.set_dx(50);
  pc::Int86(0x33, r);
  r = {};
  r.set_ax(3);
  pc::Int86(0x33, r);
  EXPECT_EQ(r.cx(), 638);  // clamped to the range
  EXPECT_EQ(r.dx(), 50);
}

TEST_F(DevicesTest, NoMouseDriverWithoutPointer) {
  pc::headless::SetPointerPresent(false);
  pc::Regs r;
  pc::Int86(0x33, r);
  EXPECT_EQ(r.ax(), 0);
}

int AxisReads(int bit) {
  // Writing to 201h starts the axis timers; the count is the number of reads while the axis bit
  // stays set, capped at 100000, with interrupts off so nothing runs between reads.
  pc::DisableInterrupts();
  pc::Out(0x201, 0);
  int count = 0;
  while ((pc::In(0x201) & bit) && count < 100000) ++count;
  pc::EnableInterrupts();
  return count;
}

TEST_F(DevicesTest, GamePortTimesAxesByPositionAndReadsButtonsActiveLow) {
  pc::headless::SetStickPresent(true);
  pc::headless::StickAt(pc::Now(), 0, -1.0, 1.0);
  pc::headless::StickButtonAt(pc::Now(), 0, true);
  pc::Idle();
  // Stick 0 is at x = -1 (left) and y = +1 (down): the x bit clears within 40 reads, the y bit
  // holds past 1000; buttons read active low, so 20h means button 1 down and button 2 up.
  int left = AxisReads(1), down = AxisReads(2);
  EXPECT_LT(left, 40);
  EXPECT_GT(down, 1000);
  EXPECT_EQ(pc::In(0x201) & 0x30, 0x20);  // button 1 pressed, button 2 up
  pc::headless::StickAt(pc::Now(), 0, 0.0, 0.0);
  pc::Idle();
  int centre = AxisReads(1);
  EXPECT_GT(centre, left + 400);
  EXPECT_LT(centre, down - 400);
}

TEST_F(DevicesTest, GamePortWithoutStickNeverTimesOut) {
  // Without a stick the axis bit never clears, so the count reaches its cap, and all four button
  // bits read as released.
  EXPECT_EQ(AxisReads(1), 100000);
  EXPECT_EQ(pc::In(0x201) & 0xF0, 0xF0);
}

TEST_F(DevicesTest, CursorThroughCrtController) {
  pc::Regs r;
  r.set_ah(0x02);
  r.edx = 5 << 8 | 10;
  pc::Int86(0x10, r);
  pc::Out(0x3D4, 0x0E);
  uint8_t high = pc::In(0x3D5);
  pc::Out(0x3D4, 0x0F);
  uint8_t low = pc::In(0x3D5);
  // CRTC registers 0Eh and 0Fh give the cursor's linear position, high byte first: row 5, column
  // 10 is 5 * 80 + 10 = 410.
  EXPECT_EQ(high << 8 | low, 5 * 80 + 10);
}

TEST_F(DevicesTest, ConventionalBlocksDoNotOverlapAndAreReused) {
  uint16_t a = pc::AllocConventional(1000);
  uint16_t b = pc::AllocConventional(64);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  // Sizes are in bytes and results are segments: 1000 bytes round up to 63 paragraphs, so b lies
  // at least 63 past a.
  EXPECT_GE(b, a + (1000 + 15) / 16);
  pc::FreeConventional(a);
  EXPECT_EQ(pc::AllocConventional(500), a);
  EXPECT_EQ(pc::AllocConventional(0x100000), 0);
  pc::FreeConventional(a + 1);  // not a block: ignored
  pc::FreeConventional(b);
  pc::FreeConventional(b);      // twice: ignored
  pc::FreeConventional(a);
  // Everything free again and merged: the largest block fits once more.
  uint16_t big = pc::AllocConventional(500 * 1024);
  EXPECT_EQ(big, a);
  EXPECT_EQ(pc::AllocConventional(100 * 1024), 0);
}

}  // namespace
