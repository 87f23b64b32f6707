// The game's sound side against the real resident kit in this process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine_start.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "platform/sound_kit_resident.h"
#include "tests/engine/device_test_support.h"

namespace {

using device_test::MachineInTempDir;

// Writes v little-endian into two bytes at `at`.
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// An 8-bit mono PCM RIFF WAVE image of exactly `size` bytes.
std::string Wave(size_t size) {
  std::string w(size, '\0');
  std::memcpy(&w[0], "RIFF", 4);
  // The RIFF size counts everything after its first 8 bytes.
  Put32(w, 4, uint32_t(size - 8));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  // A 16-byte format block: format 1, one channel, 8000 samples per second, 8000 bytes per second,
  // 1-byte blocks, 8 bits.
  Put32(w, 16, 16);
  Put16(w, 20, 1);
  Put16(w, 22, 1);
  Put32(w, 24, 8000);
  Put32(w, 28, 8000);
  Put16(w, 32, 1);
  Put16(w, 34, 8);
  std::memcpy(&w[36], "data", 4);
  // The data length is everything after the 44-byte header.
  Put32(w, 40, uint32_t(size - 44));
  // A square wave: the bytes switch between 188 and 68 every 8 samples.
  for (size_t i = 44; i < size; ++i) w[i] = char(128 + ((i / 8) % 2 ? 60 : -60));
  return w;
}

class ResidentKitTest : public MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
    const uint32_t entry = pc::InstallSoundKitEntry();
    // An entry of zero means the kit could not be installed, and the test stops there.
    ASSERT_NE(entry, 0u);
    pc::SetRealVector(0x64, entry);
  }
  void TearDown() override {
    // Removes the kit before the static finalisers run, the reverse of SetUp's order.
    pc::RemoveSoundKitEntry();
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }
};

TEST_F(ResidentKitTest, EffectsPlayThroughTheKitAndStopWithTheEngine) {
  // Sound on, a card with digitized sound at 220h.
  WriteFile("dodooby", "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  std::string archive(241430, '\0');
  // The wave is exactly EffectSizes[3] bytes, so its header matches the slot it fills in the
  // zeroed archive.
  const std::string effect = Wave(size_t(EffectSizes[3]));
  archive.replace(size_t(EffectOffsets[3]), effect.size(), effect);
  WriteFile("pukhpukh.pud", archive);

  StartEngine();
  ASSERT_TRUE(pc::ResidentSoundKit().initialised());
  EXPECT_EQ(pc::ResidentSoundKit().GetLevel(pc::SoundKitFunctionTable::GetDigitizedLevel), 150);
  EXPECT_EQ(pc::ResidentSoundKit().GetLevel(pc::SoundKitFunctionTable::GetMusicLevel), 200);
  EXPECT_EQ(pc::ResidentSoundKit().GetLevel(pc::SoundKitFunctionTable::GetMasterLevel), 225);
  SoundTable[3] = EngineSoundDevice->LoadEffect(3);
  ASSERT_EQ(SoundTable[3], 0);
  const int32_t sound = EngineSoundDevice->LoopEffect(SoundTable[3]);
  EXPECT_GE(sound, pc::kSoundKitFirstSoundNumber);
  EXPECT_EQ(pc::ResidentSoundKit().VoicesPlaying(), 1);
  // Waiting 30 ticks shows the looped sound is still playing afterwards.
  Timer::Wait(30);  // the periodic service keeps it going
  EXPECT_EQ(pc::ResidentSoundKit().SoundStatus(uint16_t(sound)), 1);
  EngineSoundDevice->StopSound(sound);
  EXPECT_EQ(pc::ResidentSoundKit().VoicesPlaying(), 0);
  EngineSoundDevice->StopAllSounds();
  EngineSoundDevice->UnloadAllEffects();
  StopEngine();
  EXPECT_FALSE(pc::ResidentSoundKit().initialised());
}

}  // namespace
