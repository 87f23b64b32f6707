/*
 * Drives SoundDevice against a fake sound kit, with archives written into a temporary directory,
 * checking that effects and songs are cut from the right offsets of their two archives, that
 * handles, priorities and repeat flags reach the kit, and that missing, short or switched-off
 * sources send nothing. The offset tables must be built by InitEffectOffsets and InitSongOffsets
 * before any load, which the fixture does in SetUp. The control strings choose what is on: kFmOnly
 * differs from kSoundOn only in its second field, kSoundOff only in its first.
 */
#include "engine/sound_device.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/alert.h"
#include "engine/engine_start.h"
#include "engine/static_init.h"
#include "engine/wave_file_support.h"
#include "platform/headless/script.h"
#include "tests/engine/device_test_support.h"
#include "tests/engine/fake_sound_kit.h"

namespace {

using device_test::FakeSoundKit;
using device_test::MachineInTempDir;
using Op = pc::SoundKitFunctionTable;

constexpr const char* kSoundOn = "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";
constexpr const char* kFmOnly = "2 8 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";
constexpr const char* kSoundOff = "1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";

// An archive whose byte at offset i is a function of i, so a read at the
// wrong place shows.
std::string Archive(size_t size) {
  std::string bytes(size, '\0');
  // The i / 251 term shifts the pattern, so bytes do not repeat every 256 positions as i * 7 alone
  // would; for example byte 1 is 7 and byte 251 is 1758 & 0xFF = 222.
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class SoundFilesTest : public MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    InitEffectOffsets();
    InitSongOffsets();
  }
};

TEST(SoundTables, OffsetsAreTheRunningSumsOfTheSizes) {
  InitEffectOffsets();
  InitSongOffsets();
  EXPECT_EQ(SongOffsets[0], 0);
  EXPECT_EQ(SongOffsets[1], 4611);
  EXPECT_EQ(SongOffsets[2], 15474);
  EXPECT_EQ(SongOffsets[164], 475691);
  // These end sums are the archive sizes the tests below write: 477061 bytes for songs and 241430
  // for effects.
  EXPECT_EQ(SongOffsets[164] + SongSizes[164], 477061);
  EXPECT_EQ(EffectOffsets[1], 4656);
  EXPECT_EQ(EffectOffsets[2], 9040);
  EXPECT_EQ(EffectOffsets[45], 164366);
  EXPECT_EQ(EffectSizes[45], 40894);
  EXPECT_EQ(EffectOffsets[52], 240614);
  EXPECT_EQ(EffectOffsets[52] + EffectSizes[52], 241430);
  int32_t largest = 0;
  for (int32_t size : SongSizes) largest = std::max(largest, size);
  EXPECT_EQ(largest, 21117);
  EXPECT_LE(largest, kSongBufferSize);
}

TEST_F(SoundFilesTest, EffectsLoadFromTheirOffsetsWithTheirPriorities) {
  UseControls(kSoundOn);
  const std::string archive = Archive(241430);
  WriteFile("pukhpukh.pud", archive);
  FakeSoundKit kit(0x60);
  SoundDevice device;
  // Effects loaded in order from 0 take handles equal to their numbers.
  for (int n = 0; n < kEffectCount; ++n) {
    SoundTable[n] = device.LoadEffect(n);
    EXPECT_EQ(SoundTable[n], n);
  }
  EXPECT_EQ(device.effects.count, 60);
  EXPECT_EQ(device.LoadEffect(45), 45);  // already loaded: nothing read
  EXPECT_EQ(device.effects.count, 60);

  // The 10 is the sound number the fake kit hands back, and the image sent is exactly effect 45's
  // slice: offset 164366, length 40894.
  EXPECT_EQ(device.PlayEffect(SoundTable[45]), 10);
  ASSERT_EQ(kit.calls.size(), 1u);
  EXPECT_EQ(kit.calls[0].image, std::vector<uint8_t>(archive.begin() + 164366, archive.begin() + 164366 + 40894));
  pc::SoundKitPlayRequest seen = kit.Seen<pc::SoundKitPlayRequest>(0);
  EXPECT_EQ(seen.priority, 0);  // effect 45 has no priority of its own
  EXPECT_EQ(seen.repeat, 1);
  EXPECT_EQ(seen.previousSound, 0);

  // The loop call gets the next number, 11, with repeat 0 and priority 2000, and carries effect
  // 49's 4318 bytes.
  EXPECT_EQ(device.LoopEffect(SoundTable[49]), 11);
  seen = kit.Seen<decltype(seen)>(1);
  EXPECT_EQ(seen.priority, 2000);
  EXPECT_EQ(seen.repeat, 0);
  EXPECT_EQ(kit.calls[1].image.size(), 4318u);

  device.UnloadAllEffects();
  for (int32_t handle : SoundTable) EXPECT_EQ(handle, -1);
  EXPECT_EQ(device.LoadEffect(7), 0);  // cells are reused from 0
  EXPECT_EQ(device.LoadEffect(7 + 256), 0 + 1);  // low 8 bits: effect 7 again, a fresh copy
}

TEST_F(SoundFilesTest, EffectNumbersOutsideTheTableAndStrayHandlesPlayNothing) {
  UseControls(kSoundOn);
  WriteFile("pukhpukh.pud", Archive(241430));
  FakeSoundKit kit(0x60);
  SoundDevice device;
  // 53 + 256 still fails because its low 8 bits give 53, one past the last effect.
  for (int32_t n : {53, 127, 128, 255, -1, 53 + 256}) EXPECT_EQ(device.LoadEffect(n), -1) << n;
  EXPECT_EQ(device.effects.count, 0);
  for (int32_t h : {-1, 0, 5, 1000}) EXPECT_EQ(device.PlayEffect(h), 0) << h;
  const int32_t h = device.LoadEffect(3);
  ASSERT_EQ(h, 0);
  EXPECT_EQ(device.LoopEffect(h + 1), 0);
  EXPECT_TRUE(kit.calls.empty());
}

TEST_F(SoundFilesTest, AMissingOrShortEffectArchiveLoadsNothing) {
  UseControls(kSoundOn);
  SoundDevice device;
  EXPECT_EQ(device.LoadEffect(0), -1);
  WriteFile("pukhpukh.pud", Archive(1000));
  EXPECT_EQ(device.LoadEffect(0), -1);  // 4,656 bytes wanted
  // Effect 52 starts at 240614, far past the 1000 bytes written.
  EXPECT_EQ(device.LoadEffect(52), -1);
  WriteFile("pukhpukh.pud", Archive(241430));
  EXPECT_EQ(device.LoadEffect(52), 0);  // the failed tries left no cell taken
}

TEST_F(SoundFilesTest, EffectsOffLoadsAndPlaysNothingButSongsPlayOnAnFmCard) {
  UseControls(kFmOnly);
  WriteFile("pukhpukh.pud", Archive(241430));
  WriteFile("tunebox.pud", Archive(477061));
  FakeSoundKit kit(0x60);
  SoundDevice device;
  EXPECT_EQ(device.LoadEffect(3), -1);
  EXPECT_EQ(device.PlayEffect(0), 0);
  device.StopAllSounds();
  device.SetVolume(1, 100);
  EXPECT_EQ(device.EffectsLevel, 100);  // stored, not sent
  device.PlaySong(12);
  // Under kFmOnly, StopAllSounds and SetVolume reach no kit call, so both operations seen come
  // from PlaySong.
  EXPECT_EQ(kit.Ops(), (std::vector<uint16_t>{uint16_t(Op::StopMusic), uint16_t(Op::PlayMusic)}));
}

TEST_F(SoundFilesTest, SongsAreReadFromTheirOffsetsAndRepeat) {
  UseControls(kSoundOn);
  const std::string archive = Archive(477061);
  WriteFile("tunebox.pud", archive);
  FakeSoundKit kit(0x60);
  SoundDevice device;
  device.PlaySong(164);
  device.PlaySong(256 + 3);
  // Each PlaySong makes two kit calls; song 164, the last, runs to the archive's end, and 256 + 3
  // plays song 3, whose slice is 3087 bytes.
  ASSERT_EQ(kit.Ops(), (std::vector<uint16_t>{20, 18, 20, 18}));
  EXPECT_EQ(kit.calls[1].image, std::vector<uint8_t>(archive.begin() + 475691, archive.end()));
  EXPECT_EQ(kit.calls[3].image,
            std::vector<uint8_t>(archive.begin() + SongOffsets[3], archive.begin() + SongOffsets[3] + 3087));
  pc::SoundKitMusicRequest seen = kit.Seen<pc::SoundKitMusicRequest>(3);
  EXPECT_EQ(seen.repeat, 0);
  device.PauseSong();
  device.ResumeSong();
  device.StopSong();
  // Pause, resume and stop add one call each to the four earlier ones.
  EXPECT_EQ(kit.calls.size(), 7u);
}

TEST_F(SoundFilesTest, AMissingSongArchiveIsReportedAndTheSongGoesOn) {
  UseControls(kSoundOn);
  FakeSoundKit kit(0x60);
  SoundDevice device;
  Alert alert;
  EngineAlert = &alert;
  InitKeyboardStatics();  // the boxes wait for a key through the hook
  const uint64_t now = pc::Now();
  // Two key bytes, the second being the first plus 128, are scheduled ahead on the headless clock;
  // the elapsed-time check below shows PlaySong stayed in its alert boxes until the second one.
  pc::headless::KeyByteAt(now + 100 * 1000000ull, 57);
  pc::headless::KeyByteAt(now + 120 * 1000000ull, 57 + 128);
  device.PlaySong(5);
  EXPECT_GE(pc::Now() - now, 120 * 1000000ull);  // the boxes waited for the key
  EXPECT_EQ(alert.count, 0);
  EXPECT_TRUE(kit.calls.empty());  // the song that plays was not stopped

  WriteFile("tunebox.pud", Archive(1000));  // too short for song 5
  pc::headless::KeyByteAt(pc::Now() + 10 * 1000000ull, 57);
  pc::headless::KeyByteAt(pc::Now() + 20 * 1000000ull, 57 + 128);
  // With a short archive the playing song is stopped but nothing new is played, unlike the missing
  // archive above.
  device.PlaySong(5);
  EXPECT_EQ(kit.Ops(), std::vector<uint16_t>{uint16_t(Op::StopMusic)});
  EngineAlert = nullptr;
  ReleaseKeyboardStatics();
}

TEST_F(SoundFilesTest, SongNumbersBeyondTheTablePlayNothing) {
  UseControls(kSoundOn);
  WriteFile("tunebox.pud", Archive(477061));
  FakeSoundKit kit(0x60);
  SoundDevice device;
  // 165 is one past the last song, and 511 gives 255 in its low 8 bits, still past 164.
  for (int32_t n : {165, 200, 255, 511}) device.PlaySong(n);
  EXPECT_TRUE(kit.calls.empty());
}

TEST_F(SoundFilesTest, WithMusicOffSongsDoNotOpenTheArchive) {
  UseControls(kSoundOff);
  FakeSoundKit kit(0x60);
  SoundDevice device;
  device.PlaySong(0);  // the archive is missing, and nothing is reported
  device.StopSong();
  EXPECT_TRUE(kit.calls.empty());
}

struct VolumeCase {
  int32_t kind;
  int32_t level;
  int32_t effects, music, master;
};

class SoundVolume : public SoundFilesTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundVolume, LevelsAreKeptWithinRange) {
  UseControls(kSoundOn);
  FakeSoundKit kit(0x60);
  SoundDevice device;
  const VolumeCase& c = GetParam();
  device.SetVolume(c.kind, c.level);
  EXPECT_EQ(device.GetVolume1(), c.effects);
  EXPECT_EQ(device.GetVolume2(), c.music);
  EXPECT_EQ(device.GetVolume3(), c.master);
  if (c.kind >= 1 && c.kind <= 3) {
    ASSERT_EQ(kit.calls.size(), 1u);
    EXPECT_EQ(kit.calls[0].op, 8 - c.kind);  // 7 digitized, 6 music, 5 master
    EXPECT_LE(kit.calls[0].cx, 255);
  } else {
    EXPECT_TRUE(kit.calls.empty());
  }
}

// The starting levels are effects 150, music 200 and master 225, as the untouched columns show;
// levels out of range, including INT32_MIN and INT32_MAX, end at 0 or 255, and kind 4 changes
// nothing and sends nothing.
INSTANTIATE_TEST_SUITE_P(Table, SoundVolume,
                         ::testing::Values(VolumeCase{2, 300, 150, 255, 225}, VolumeCase{1, -5, 0, 200, 225},
                                           VolumeCase{3, 17, 150, 200, 17}, VolumeCase{4, 100, 150, 200, 225},
                                           VolumeCase{1, INT32_MIN, 0, 200, 225},
                                           VolumeCase{3, INT32_MAX, 150, 200, 255}));

}  // namespace
