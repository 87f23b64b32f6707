/*
 * Exercises the client side of the sound kit: FindSoundKit scans interrupt vectors for a handler
 * carrying the kit's entry code and answering the probe, and every other call goes through the
 * vector it found, returning 0 when there is none. Arguments and sample images are copied into
 * conventional memory before the call, and each call carries pc::kSoundKitGuard. A found vector is
 * reused without probing again, but the search runs anew once the kit has gone.
 */
#include "engine/sound_kit_client.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/device_test_support.h"
#include "tests/engine/fake_sound_kit.h"

namespace {

using device_test::FakeSoundKit;
using device_test::MachineInTempDir;
using Op = pc::SoundKitFunctionTable;

class SoundKitClientTest : public MachineInTempDir {};

// A handler of some other program: code without the letters.
uint16_t PlaceForeignHandler(int vector) {
  const uint16_t seg = pc::AllocConventional(16);
  const uint8_t code[6] = {0xEB, 0x03, 'S', 'T', 'X', 0xCF};
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), code, sizeof code);
  pc::SetRealVector(vector, pc::FarPointer(seg, 0));
  return seg;
}

TEST_F(SoundKitClientTest, FindsTheKitOnTheFirstLetteredVectorAfterAForeignOne) {
  PlaceForeignHandler(0x60);
  FakeSoundKit kit(0x62);
  // 0x60 holds the foreign code and the kit sits at 0x62, yet only one probe is made, so the
  // foreign vector is turned away without being probed.
  EXPECT_EQ(FindSoundKit(), 0x62);
  EXPECT_EQ(kit.probes, 1);
  EXPECT_EQ(SoundKitStopMusic(), 1);
  ASSERT_EQ(kit.calls.size(), 1u);
  EXPECT_EQ(kit.calls[0].op, uint16_t(Op::StopMusic));
  EXPECT_EQ(kit.calls[0].guard, pc::kSoundKitGuard);
  // Once found the kit is not probed again.
  SoundKitTick();
  EXPECT_EQ(kit.probes, 1);
}

TEST_F(SoundKitClientTest, RefusesAHandlerWithoutTheLetters) {
  PlaceForeignHandler(0x61);
  EXPECT_EQ(FindSoundKit(), 0);
  HardwareRequestRecord request{};
  HardwareDescriptionRecord description{};
  EXPECT_EQ(SoundKitDetect(request, description), 0);
  EXPECT_EQ(SoundKitInit(description, KitSettingsRecord{}), 0);
}

TEST_F(SoundKitClientTest, LettersWithoutTheProbeReplyAreNoKit) {
  // The entry carries the letters but nothing answers behind it: the call
  // returns with the registers as they were, which is not the probe reply.
  const uint16_t seg = pc::AllocConventional(16);
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), pc::kSoundKitEntryCode, sizeof pc::kSoundKitEntryCode);
  pc::SetRealVector(0x60, pc::FarPointer(seg, 0));
  EXPECT_EQ(FindSoundKit(), 0);
  HardwareRequestRecord request{};
  HardwareDescriptionRecord description{};
  EXPECT_EQ(SoundKitDetect(request, description), 0);
}

TEST_F(SoundKitClientTest, WithNoKitEveryOperationDoesNothing) {
  EXPECT_EQ(FindSoundKit(), 0);
  HardwareRequestRecord request{};
  HardwareDescriptionRecord description{};
  EXPECT_EQ(SoundKitDetect(request, description), 0);
  EXPECT_EQ(SoundKitInit(description, KitSettingsRecord{}), 0);
  EXPECT_EQ(SoundKitTick(), 0);
  EXPECT_EQ(SoundKitSetMasterLevel(100), 0);
  uint8_t image[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  PlayRequestRecord play{};
  EXPECT_EQ(SoundKitPlaySound(play, image, sizeof image), 0);
  // soundNumber stays 0 because no kit wrote it back.
  EXPECT_EQ(play.soundNumber, 0);
  MusicRequestRecord music{};
  EXPECT_EQ(SoundKitPlayMusic(music, image, sizeof image), 0);
  EXPECT_EQ(SoundKitShutdown(), 0);
}

TEST_F(SoundKitClientTest, ArgumentsAndImagesReachTheKitThroughConventionalMemory) {
  FakeSoundKit kit(0x60);
  HardwareRequestRecord request{};
  request.port = 0x220;
  request.dma = 1;
  request.irq = 7;
  HardwareDescriptionRecord description{};
  EXPECT_EQ(SoundKitDetect(request, description), 1);
  EXPECT_EQ(description.magic, pc::kSoundKitDescriptionMagic);  // filled by the kit
  KitSettingsRecord settings{};
  settings.useMusic = 1;
  settings.useDigitized = 8;
  settings.playbackRate = 8000;
  EXPECT_EQ(SoundKitInit(description, settings), 1);
  EXPECT_EQ(SoundKitSetDigitizedLevel(150), 1);
  EXPECT_EQ(SoundKitSetMusicLevel(300), 1);  // kept within 0..255

  uint8_t image[100];
  for (int i = 0; i < 100; ++i) image[i] = uint8_t(i * 3);
  PlayRequestRecord play{};
  play.repeat = 1;
  play.priority = 975;
  EXPECT_EQ(SoundKitPlaySound(play, image, sizeof image), 10);
  EXPECT_EQ(play.soundNumber, 10);  // written back by the kit
  EXPECT_EQ(SoundKitStopSound(10), 1);

  // The six operation codes follow the call order above: detect, init, the two levels, play and
  // stop.
  ASSERT_EQ(kit.Ops(), (std::vector<uint16_t>{2, 3, 7, 6, 8, 13}));
  EXPECT_EQ(kit.SeenHardware(0), (std::vector<uint32_t>{0x220, 1, 7}));
  pc::SoundKitSettings seenSettings = kit.Seen<pc::SoundKitSettings>(1);
  EXPECT_EQ(seenSettings.useDigitized, 8);
  EXPECT_EQ(seenSettings.playbackRate, 8000);
  EXPECT_EQ(kit.calls[2].cx, 150);
  EXPECT_EQ(kit.calls[3].cx, 255);
  pc::SoundKitPlayRequest seenPlay = kit.Seen<pc::SoundKitPlayRequest>(4);
  EXPECT_EQ(seenPlay.priority, 975);
  EXPECT_EQ(seenPlay.repeat, 1);
  EXPECT_EQ(seenPlay.imageLength, 100u);
  // The image pointer handed over lies below 0xA0000, the top of conventional memory, and the kit
  // sees the same 100 bytes.
  EXPECT_LT(pc::FarToLinear(seenPlay.image), 0xA0000u);
  EXPECT_EQ(kit.calls[4].image, std::vector<uint8_t>(image, image + 100));
  EXPECT_EQ(kit.calls[5].cx, 10);
  for (const auto& call : kit.calls) EXPECT_EQ(call.guard, pc::kSoundKitGuard);
}

TEST_F(SoundKitClientTest, AKitThatGoesAwayIsSearchedForAgain) {
  {
    FakeSoundKit kit(0x60);
    EXPECT_EQ(FindSoundKit(), 0x60);
  }
  // The first kit is gone once its scope ends, so the next search must not keep using 0x60 and
  // finds the kit at 0x65.
  FakeSoundKit moved(0x65);
  EXPECT_EQ(FindSoundKit(), 0x65);
  EXPECT_EQ(SoundKitPauseMusic(), 1);
  EXPECT_EQ(moved.Ops(), std::vector<uint16_t>{uint16_t(Op::PauseMusic)});
}

}  // namespace
