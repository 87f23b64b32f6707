// Services behind real-mode vectors, DOS vector calls, the timer chip's
// count read-back and the key-buffer wait.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/real_mode_services.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::StartMachine({}); }
  void TearDown() override { pc::StopMachine(); }
};

TEST_F(ServicesTest, SoftwareInterruptCallsTheServiceItsVectorNames) {
  // The entry is segment 0800h, offset 0010h in high:low form, the same far address the DOS call
  // below stores from DS:DX, so vector 62h ends up naming this service.
  const uint32_t entry = 0x08000010;
  int calls = 0;
  pc::RegisterRealModeService(entry, [&calls](pc::Regs& r) {
    ++calls;
    r.set_ax(uint16_t(r.ax() + 1));
  });
  pc::Regs r;
  r.set_ax(41);
  pc::Int86(0x62, r);  // vector still empty: nothing happens
  EXPECT_EQ(r.ax(), 41);
  pc::Regs set;
  set.set_ax(0x2562);  // DOS: set vector 62h to DS:DX
  set.ds = 0x0800;
  set.set_dx(0x0010);
  pc::Int86(0x21, set);
  pc::Int86(0x62, r);
  EXPECT_EQ(r.ax(), 42);
  EXPECT_EQ(calls, 1);
  pc::Regs get;
  get.set_ax(0x3562);  // DOS: get vector 62h into ES:BX
  pc::Int86(0x21, get);
  EXPECT_EQ(get.es, 0x0800);
  EXPECT_EQ(get.bx(), 0x0010);
  // The vector still holds the entry after this, but nothing is registered there any more, so the
  // next call leaves AX at 42.
  pc::UnregisterRealModeService(entry);
  pc::Int86(0x62, r);
  EXPECT_EQ(r.ax(), 42);
}

TEST_F(ServicesTest, ForwarderAnswersEntriesOfAnotherProcess) {
  // No service is registered at 0900h:0000h, so the call on vector 65h falls to the forwarder,
  // which receives the far address and fills in the registers.
  pc::SetRealVector(0x65, 0x09000000);
  uint32_t asked = 0;
  pc::SetRealModeForwarder([&asked](uint32_t segoff, pc::Regs& r) {
    asked = segoff;
    r.set_bx(7);
    return true;
  });
  pc::Regs r;
  pc::Int86(0x65, r);
  EXPECT_EQ(asked, 0x09000000u);
  EXPECT_EQ(r.bx(), 7);
}

TEST_F(ServicesTest, RegistrationsEndWithTheMachine) {
  int calls = 0;
  pc::RegisterRealModeService(0x08000000, [&calls](pc::Regs&) { ++calls; });
  // Restarting the machine drops the earlier registration, so the same entry set on vector 60h
  // reaches nothing.
  pc::StopMachine();
  pc::StartMachine({});
  pc::SetRealVector(0x60, 0x08000000);
  pc::Regs r;
  pc::Int86(0x60, r);
  EXPECT_EQ(calls, 0);
}

TEST_F(ServicesTest, FreshMachineHasUserVectorsEmptyAndOthersOnAnIret) {
  for (int n = 0x60; n <= 0x66; ++n) EXPECT_EQ(pc::GetRealVector(n), 0u) << n;
  uint32_t v = pc::GetRealVector(0x16);
  // The vector holds segment in its high 16 bits and offset in its low 16; 0xCF is the x86 IRET
  // opcode.
  EXPECT_EQ(*pc::Linear(pc::SegOff(uint16_t(v >> 16), uint16_t(v))), 0xCF);
}

TEST_F(ServicesTest, TimerCountReadsBackThroughTheLatch) {
  // Control word 36h selects channel 0, low byte then high byte, mode 3; the two writes load
  // 214Ah, which is 8522.
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0x4A);
  pc::Out(0x40, 0x21);  // 8522
  pc::Out(0x43, 0x00);  // latch channel 0
  uint16_t first = uint16_t(pc::In(0x40) | pc::In(0x40) << 8);
  EXPECT_EQ(first, 8522);  // nothing has elapsed yet
  // One million of Now's units is 1 ms, and the 1.193182 MHz timer clock gives about 1193 counts
  // in that time.
  pc::headless::RunUntil(pc::Now() + 1000000);  // 1 ms: 1193 clocks
  pc::Out(0x43, 0x00);
  uint16_t later = uint16_t(pc::In(0x40) | pc::In(0x40) << 8);
  EXPECT_NEAR(double(later), 8522.0 - 1193.0, 1.0);
}

TEST_F(ServicesTest, KeyAvailableIsAWaitPoint) {
  pc::headless::LoadScript("3 press x\n");
  int polls = 0;
  while (!pc::KeyAvailable() && polls < 1000) ++polls;
  EXPECT_LT(polls, 1000);
  EXPECT_EQ(pc::ReadKeyNoEcho(), 'x');
  EXPECT_GE(pc::Now(), pc::headless::TickTime(3));
}

TEST_F(ServicesTest, TeletypeWritesAtTheCursorAndScrolls) {
  pc::Regs r;
  r.set_ax(0x0003);
  pc::Int86(0x10, r);
  // Twenty-five lines of "x" fill rows 0 to 24 and the 26th line scrolls once, so "last" lands on
  // row 24 with the cursor after it at column 4.
  for (int line = 0; line < 26; ++line) {
    for (const char* p = line == 25 ? "last" : "x\r\n"; *p; ++p) {
      pc::Regs t;
      t.set_ah(0x0E);
      t.set_al(uint8_t(*p));
      pc::Int86(0x10, t);
    }
  }
  const uint8_t* text = pc::Linear(pc::kTextMemory);
  // Each cell is a character byte and an attribute byte (07h here), which makes a row 160 bytes.
  EXPECT_EQ(std::memcmp(text + 24 * 160, "l\x07" "a\x07" "s\x07" "t\x07", 8), 0);
  EXPECT_EQ(text[23 * 160], 'x');
  pc::Regs c;
  c.set_ah(0x03);
  pc::Int86(0x10, c);
  EXPECT_EQ(c.dh(), 24);
  EXPECT_EQ(c.dl(), 4);
}

}  // namespace
