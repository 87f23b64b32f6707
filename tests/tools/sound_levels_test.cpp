// The free data set as a player hears it through the sound kit, at the
// levels a new player starts with: every song a player hears as loud as
// the others, every effect clearly above the music without drowning it,
// no effect with mirror images above its own band, and no sample at full
// scale however many sounds play at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "engine/sound_device.h"
#include "game/challenge_tables.h"
#include "game/introduction.h"
#include "platform/machine.h"
#include "platform/sound_kit.h"
#include "platform/sound_kit_wave.h"
#include "tests/fixtures/host_needs.h"
#include "tests/fixtures/sound_kit_start.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"

namespace {

using Op = pc::SoundKitFunctionTable;
constexpr int kRate = pc::kAudioSinkRate;

struct CaptureSink final : pc::AudioSink {
  explicit CaptureSink(std::vector<int16_t>* out) : out_(out) {}
  int SampleRate() const override { return kRate; }
  void Write(const int16_t* s, size_t frames) override { out_->insert(out_->end(), s, s + 2 * frames); }
  std::vector<int16_t>* out_;
};

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// RMS of interleaved samples, in dB of full scale.
double RmsDb(const std::vector<int16_t>& s, size_t first = 0, size_t count = SIZE_MAX) {
  count = std::min(count, s.size() - first);
  double sum = 0;
  for (size_t i = first; i < first + count; ++i) sum += double(s[i]) * s[i];
  return Db(std::sqrt(sum / double(std::max<size_t>(count, 1))) / 32768.0);
}

// The loudest 100 ms of interleaved samples, RMS in dB of full scale.
double LoudestDb(const std::vector<int16_t>& s) {
  const size_t window = 2 * kRate / 10;
  double loudest = -240;
  for (size_t at = 0; at < s.size(); at += window / 4) loudest = std::max(loudest, RmsDb(s, at, window));
  return loudest;
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * M_PI / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= turn) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// As a spectrogram shows it: the strongest line above `nyquist` Hz over
// the whole sound (Hann windows of 2048 samples, half overlapping), in dB
// below the strongest line anywhere.
double ImagesBelowPeakDb(const std::vector<int16_t>& stereo, double nyquist) {
  constexpr size_t kWindow = 2048;
  std::vector<double> left;
  for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  left.resize(std::max(left.size(), kWindow), 0.0);
  // The first line wholly above the band, clear of its edge by the window's
  // own width.
  const size_t firstImage = size_t(std::ceil(nyquist * kWindow / kRate)) + 2;
  double peak = 0, image = 0;
  for (size_t at = 0; at + kWindow <= left.size(); at += kWindow / 2) {
    std::vector<std::complex<double>> a(kWindow);
    for (size_t i = 0; i < kWindow; ++i) a[i] = left[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kWindow));
    Fft(a);
    for (size_t k = 1; k < kWindow / 2; ++k) {
      peak = std::max(peak, std::abs(a[k]));
      if (k >= firstImage) image = std::max(image, std::abs(a[k]));
    }
  }
  return Db(image / std::max(peak, 1e-12));
}

class DataSetThroughTheKit : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    kit_ = std::make_unique<pc::SoundKit>([this] { return std::make_unique<CaptureSink>(&out_); });
    ASSERT_TRUE(kit_images::StartKit(*kit_));
    const SoundDevice defaults;
    Levels(uint16_t(defaults.MasterLevel), uint16_t(defaults.MusicLevel), uint16_t(defaults.EffectsLevel));
  }
  void TearDown() override {
    kit_.reset();
    pc::StopMachine();
  }
  void Levels(uint16_t master, uint16_t music, uint16_t effects) {
    kit_->SetLevel(Op::SetMasterLevel, master);
    kit_->SetLevel(Op::SetMusicLevel, music);
    kit_->SetLevel(Op::SetDigitizedLevel, effects);
  }
  std::vector<int16_t> Ticks(int ticks) {
    out_.clear();
    for (int t = 0; t < ticks; ++t) kit_->Tick();
    return out_;
  }
  // The first seconds of song n, alone.
  std::vector<int16_t> Song(int n, double seconds) {
    kit_->PlayMusic(songs_[size_t(n)].data(), songs_[size_t(n)].size(), 0);
    std::vector<int16_t> heard = Ticks(int(seconds * 140));
    kit_->StopMusic();
    return heard;
  }
  // Effect n, alone, once through and a little after.
  std::vector<int16_t> Effect(int n) {
    const uint16_t sound = kit_->PlaySound(effects_[size_t(n)].data(), effects_[size_t(n)].size(), 1, 1000, 0);
    EXPECT_NE(sound, 0) << "effect " << n;
    out_.clear();
    while (kit_->SoundStatus(sound) != 0) kit_->Tick();
    for (int t = 0; t < 14; ++t) kit_->Tick();
    return out_;
  }
  // The songs a player hears: the presentation's, the title's and the
  // menus', the five challenges'.
  static std::vector<int> HeardSongs() {
    for (int32_t song : {kPresentsSong, kTitleSong}) EXPECT_TRUE(kdzsound::SongIsPlayed(song)) << song;
    for (int32_t position = 0; position < ChallengesPerGame; ++position)
      EXPECT_TRUE(kdzsound::SongIsPlayed(ChallengeAt(position).song & 0xFF)) << "challenge " << position + 1;
    std::vector<int> heard;
    for (int n = 0; n < kSongCount; ++n)
      if (kdzsound::SongIsPlayed(n)) heard.push_back(n);
    return heard;
  }
  bool HaveSynth() { return access(KDZ_SOUNDFONT, R_OK) == 0; }

  static inline const std::vector<kdzdata::Bytes> songs_ = kdzsound::MakeAllSongs();
  static inline const std::vector<kdzdata::Bytes> effects_ = kdzsound::MakeAllEffects();
  std::vector<int16_t> out_;
  std::unique_ptr<pc::SoundKit> kit_;
};

// Seconds of each song measured: a few bars, enough for its loudness.
constexpr double kSongSeconds = 6;

TEST_F(DataSetThroughTheKit, EverySongAPlayerHearsIsAsLoudAsTheOthersAndTheEffectsAbove) {
  if (!HaveSynth()) LACKING_ON_HOST("the General MIDI SoundFont " KDZ_SOUNDFONT " (Debian's fluid-soundfont-gm)");
  double quietest = 0, loudest = -240;
  for (int n : HeardSongs()) {
    const double rms = RmsDb(Song(n, kSongSeconds));
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  EXPECT_LE(loudest - quietest, 3.0) << "the songs lie between " << quietest << " and " << loudest << " dB";

  // An effect's loudness: its loudest tenth of a second. The usual effect
  // stands clearly over the loudest song, and none drowns the quietest.
  std::vector<double> effects;
  for (int n = 0; n < kEffectCount; ++n) {
    effects.push_back(LoudestDb(Effect(n)));
    EXPECT_LE(effects.back() - quietest, 15.0) << "effect " << n;
  }
  std::sort(effects.begin(), effects.end());
  const double median = effects[effects.size() / 2];
  EXPECT_GE(median - loudest, 4.0) << "the usual effect, at " << median << " dB, is lost in the songs";
  EXPECT_LE(median - quietest, 12.0) << "the usual effect, at " << median << " dB, drowns the songs";
}

TEST_F(DataSetThroughTheKit, NoEffectHasImagesAboveItsOwnBand) {
  for (int n = 0; n < kEffectCount; ++n) {
    const std::vector<int16_t> heard = Effect(n);
    ASSERT_GT(LoudestDb(heard), -40.0) << "effect " << n << " is heard";
    EXPECT_LE(ImagesBelowPeakDb(heard, kdzsound::kEffectRate / 2.0), -50.0) << "effect " << n;
  }
}

TEST_F(DataSetThroughTheKit, NoSampleReachesFullScaleHoweverManySoundsPlay) {
  // Every voice busy with the loudest effects, looping, over each song, at
  // the default levels and with every level at its top.
  std::vector<std::pair<double, int>> byLoudness;
  for (int n = 0; n < kEffectCount; ++n) {
    pc::SoundKitWave wave;
    ASSERT_TRUE(pc::ParseSoundKitWave(effects_[size_t(n)].data(), effects_[size_t(n)].size(), wave));
    double sum = 0;
    for (float x : wave.samples) sum += double(x) * x;
    byLoudness.push_back({-sum / double(wave.samples.size()), n});
  }
  std::sort(byLoudness.begin(), byLoudness.end());
  const SoundDevice defaults;
  struct Case {
    const char* what;
    int master, music, effects;
  };
  for (const Case& c : {Case{"the default levels", defaults.MasterLevel, defaults.MusicLevel, defaults.EffectsLevel},
                        Case{"every level at its top", 255, 255, 255}}) {
    Levels(uint16_t(c.master), uint16_t(c.music), uint16_t(c.effects));
    for (int song : HeardSongs()) {
      kit_->PlayMusic(songs_[size_t(song)].data(), songs_[size_t(song)].size(), 0);
      for (int v = 0; v < pc::kSoundKitVoices; ++v) {
        const auto& e = effects_[size_t(byLoudness[size_t(v)].second)];
        ASSERT_NE(kit_->PlaySound(e.data(), e.size(), 0, 1000, 0), 0);
      }
      const std::vector<int16_t> heard = Ticks(210);
      kit_->StopAllSounds();
      int peak = 0, full = 0;
      for (int16_t s : heard) {
        peak = std::max(peak, std::abs(int(s)));
        full += s >= 32767 || s <= -32767;
      }
      EXPECT_LE(Db(peak / 32768.0), -1.0) << c.what << ", song " << song;
      EXPECT_EQ(full, 0) << c.what << ", song " << song;
    }
  }
}

}  // namespace
