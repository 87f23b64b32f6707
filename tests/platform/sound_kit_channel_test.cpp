// The call channel between a program that holds the kit and a program that
// shares its real-mode memory: calls cross over and come back, a call to a
// holder that has gone fails instead of hanging, and entries without a
// channel are left to others.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Ticks do not wait for the holder: each is answered at once with what the
// holder's kit answers a tick with, and the holder takes every one of them,
// in order, before the next call that crosses over. A second of ticks at the
// kit's 140 a second is a second of sound in the capture that Shutdown ends.
TEST_F(SoundKitChannelTest, TicksAreAnsweredAtOnceAndTakenInOrderBeforeTheNextCall) {
  namespace fs = std::filesystem;
  const fs::path capture = fs::path(::testing::TempDir()) / ("kdz_posted_ticks_" + std::to_string(getpid()) + ".wav");
  fs::remove(capture);
  const char* before = std::getenv("KDZ_AUDIO_WAV");
  const std::string kept = before ? before : "";
  setenv("KDZ_AUDIO_WAV", capture.c_str(), 1);
  StartHolder(false);  // the holder opens its output from this environment
  if (before) {
    setenv("KDZ_AUDIO_WAV", kept.c_str(), 1);
  } else {
    unsetenv("KDZ_AUDIO_WAV");
  }

  EXPECT_EQ(Call(Op::Tick).ax(), 0) << "not initialised over there";
  const uint16_t seg = pc::AllocConventional(256);
  // The card asked for at 0, its description at 64, the wishes at 128.
  const uint32_t request = pc::SegOff(seg, 0), settings = pc::SegOff(seg, 128);
  pc::SoundKitHardwareRequest card{};
  card.port = 0x220;
  std::memcpy(pc::Linear(request), &card, sizeof card);
  pc::Regs r;
  r.eax = uint16_t(Op::Detect);
  r.ebx = pc::kSoundKitGuard;
  r.ds = seg, r.esi = 0, r.es = seg, r.edi = 64;
  pc::Int86(0x60, r);
  ASSERT_EQ(r.ax(), 1);
  pc::SoundKitSettings wishes{};
  wishes.useMusic = 1, wishes.useDigitized = 1, wishes.maxSounds = 16, wishes.externalTick = 1;
  std::memcpy(pc::Linear(settings), &wishes, sizeof wishes);
  r = pc::Regs{};
  r.eax = uint16_t(Op::Init);
  r.ebx = pc::kSoundKitGuard;
  r.ds = seg, r.esi = 64, r.es = seg, r.edi = 128;
  pc::Int86(0x60, r);
  ASSERT_EQ(r.ax(), 1);

  for (int i = 0; i < 140; ++i) {
    const pc::Regs tick = Call(Op::Tick);
    ASSERT_EQ(tick.cflag, 0u);
    ASSERT_EQ(tick.ax(), 1) << "tick " << i;
  }
  EXPECT_EQ(Call(Op::Shutdown).ax(), 1);
  EXPECT_EQ(Call(Op::Tick).ax(), 0) << "shut down over there";

  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> wav{std::istreambuf_iterator<char>(in), {}};
  fs::remove(capture);
  ASSERT_GE(wav.size(), 44u);
  uint32_t data = 0;
  std::memcpy(&data, wav.data() + 40, 4);
  EXPECT_EQ(data, 44100u * 4) << "every tick before Shutdown was taken: 315 frames each";
  EXPECT_EQ(wav.size(), 44u + data);
}

}  // namespace
