// The free data set as the kit plays it: every effect of the effect archive
// and every song of the music archive, cut out by the game's own size
// tables, is an image the kit accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "platform/sound_kit_midi.h"
#include "platform/sound_kit_wave.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

const std::string kGameFolder = std::string(KDZ_BINARY_DIR) + "/game/";

TEST(SoundKitDataSetTest, EveryEffectIsAPlayableWave) {
  auto archive = ReadAll(kGameFolder + "pukhpukh.pud");
  ASSERT_FALSE(archive.empty()) << "the data set is built with the rest of the tree";
  size_t at = 0;
  for (int n = 0; n < kEffectCount; ++n) {
    ASSERT_LE(at + size_t(EffectSizes[n]), archive.size());
    pc::SoundKitWave wave;
    EXPECT_TRUE(pc::ParseSoundKitWave(&archive[at], size_t(EffectSizes[n]), wave)) << "effect " << n;
    EXPECT_FALSE(wave.samples.empty()) << "effect " << n;
    at += size_t(EffectSizes[n]);
  }
  EXPECT_EQ(at, archive.size());
}

TEST(SoundKitDataSetTest, EverySongIsAPlayableMidiFile) {
  auto archive = ReadAll(kGameFolder + "tunebox.pud");
  ASSERT_FALSE(archive.empty()) << "the data set is built with the rest of the tree";
  size_t at = 0;
  for (int n = 0; n < kSongCount; ++n) {
    ASSERT_LE(at + size_t(SongSizes[n]), archive.size());
    pc::SoundKitSong song;
    EXPECT_TRUE(pc::ParseSoundKitSong(&archive[at], size_t(SongSizes[n]), song)) << "song " << n;
    EXPECT_GT(song.lengthUs, 0) << "song " << n;
    at += size_t(SongSizes[n]);
  }
  EXPECT_EQ(at, archive.size());
}

}  // namespace
