// The call channel between a program that holds the kit and a program that
// shares its real-mode memory: calls cross over and come back, a call to a
// holder that has gone fails instead of hanging, and entries without a
// channel are left to others.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/machine.h"
#include "platform/real_mode_services.h"
#include "platform/sound_kit_resident.h"
#include "tests/platform/kit_holder_support.h"

namespace {

using Op = pc::SoundKitFunctionTable;

class SoundKitChannelTest : public KitHolderTest {
 protected:
  // The holder in another process, and this process's machine on its memory.
  void StartHolder(bool thenExit) {
    SpawnHolder(thenExit);
    pc::StartMachine(Shared());
    pc::ConnectSoundKitChannel();
  }
};

TEST_F(SoundKitChannelTest, CallsCrossToTheHolderAndBack) {
  StartHolder(false);
  EXPECT_EQ(std::memcmp(pc::Linear(pc::FarToLinear(pc::GetRealVector(0x60)) + 2), "STK", 3), 0);
  pc::Regs r = Call(Op::GetVersion);
  EXPECT_EQ(r.cflag, 0u);
  EXPECT_EQ(r.ax(), pc::kSoundKitVersion);
  r = Call(Op::SetMasterLevel, pc::kSoundKitProbeLevel);
  EXPECT_EQ(r.ax(), pc::kSoundKitProbeReply);
  // Not initialised over there: the level is not taken.
  EXPECT_EQ(Call(Op::SetMasterLevel, 10).ax(), 0);
  r.eax = uint16_t(Op::GetVersion);
  r.ebx = 0;  // the guard is checked by the holder
  pc::Int86(0x60, r);
  EXPECT_EQ(r.cflag, 1u);
  // The kit here is untouched: the call went over.
  EXPECT_FALSE(pc::ResidentSoundKit().initialised());
}

TEST_F(SoundKitChannelTest, ACallToAHolderThatHasGoneFails) {
  StartHolder(true);
  auto start = std::chrono::steady_clock::now();
  pc::Regs r = Call(Op::GetVersion);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.cflag, 1u);
  EXPECT_EQ(r.ax(), 0);
  EXPECT_LT(waited, std::chrono::seconds(2));
}

TEST_F(SoundKitChannelTest, EntriesWithoutAChannelAreNotForwarded) {
  pc::StartMachine(Shared());
  // Letters but no channel behind them.
  uint16_t seg = pc::AllocConventional(64);
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), pc::kSoundKitEntryCode, sizeof pc::kSoundKitEntryCode);
  pc::Regs r;
  EXPECT_FALSE(pc::ForwardSoundKitCall(pc::FarPointer(seg, 0), r));
  // This program's own entry is answered here, not forwarded to itself.
  uint32_t entry = pc::InstallSoundKitEntry();
  EXPECT_FALSE(pc::ForwardSoundKitCall(entry, r));
  pc::SetRealVector(0x60, entry);
  EXPECT_EQ(Call(Op::GetVersion).ax(), pc::kSoundKitVersion);
  pc::RemoveSoundKitEntry();
  EXPECT_NE(Call(Op::GetVersion).ax(), pc::kSoundKitVersion) << "nothing answers once the entry is gone";
  // The far end of memory is not read past.
  EXPECT_FALSE(pc::ForwardSoundKitCall(0xFFFF000Fu, r));
}

}  // namespace
