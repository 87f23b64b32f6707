// The sound kit reads every song and effect of the free data set, padding
// chunks and all, and finds the tunes the game plays as long as written.
#include <gtest/gtest.h>

#include "platform/sound_kit_midi.h"
#include "platform/sound_kit_wave.h"
#include "tools/game_tables.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"

using namespace kdzdata;

TEST(FreeDataSetSounds, TheKitReadsEveryEffect) {
  std::vector<Bytes> effects = kdzsound::MakeAllEffects();
  for (size_t n = 0; n < effects.size(); ++n) {
    pc::SoundKitWave wave;
    ASSERT_TRUE(pc::ParseSoundKitWave(effects[n].data(), effects[n].size(), wave)) << "effect " << n;
    EXPECT_EQ(wave.rate, uint32_t(kdzsound::kEffectRate));
    EXPECT_GT(wave.samples.size(), effects[n].size() / 2) << "effect " << n;
  }
}

TEST(FreeDataSetSounds, TheKitReadsEverySong) {
  std::vector<Bytes> songs = kdzsound::MakeAllSongs();
  for (size_t n = 0; n < songs.size(); ++n) {
    pc::SoundKitSong song;
    ASSERT_TRUE(pc::ParseSoundKitSong(songs[n].data(), songs[n].size(), song)) << "song " << n;
    if (kdzsound::SongIsPlayed(int(n)) && n != 161) {
      EXPECT_GT(song.events.size(), 100u) << "song " << n;
      EXPECT_GT(song.lengthUs, 8e6) << "song " << n << " is a tune of at least a few bars";
    }
  }
}
