// The music font cut from the host's General MIDI SoundFont: the data set's
// songs sound through it exactly as through the whole font, it holds no key
// beyond the spans the synthesizer reads back, and a font that does not
// hold together is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "tests/fixtures/read_bytes.h"
#include "platform/sound_font_keys.h"
#include "tests/fixtures/font_synth.h"
#include "tests/fixtures/host_needs.h"
#include "platform/sound_kit_midi.h"
#include "tools/sound/song_book.h"
#include "tools/sound/sound_font_cut.h"

using kdzdata::Bytes;
using kdzsound::KeySpan;
using kdzsound::PresetKey;

namespace {

constexpr int kRate = 22050;

// Up to `seconds` of a song through a synthesizer, events at their frames.
std::vector<float> Play(fixtures::FontSynth& synth, const pc::SoundKitSong& song, double seconds) {
  std::vector<float> out;
  size_t done = 0;
  const size_t last = size_t(seconds * kRate);
  for (const pc::SoundKitMidiEvent& e : song.events) {
    const size_t at = std::min(last, size_t(e.timeUs * kRate / 1e6));
    if (at > done) synth.Render(at - done, out), done = at;
    if (done >= last) break;
    synth.Event(e.status, e.data1, e.data2);
  }
  if (last > done) synth.Render(last - done, out);
  return out;
}

bool Loud(const std::vector<float>& out) {
  for (float s : out)
    if (s > 0.01f || s < -0.01f) return true;
  return false;
}

// The font is cut once for the suite: reading the whole one takes a while.
class MusicFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fixtures::ReadBytes(KDZ_SOUNDFONT, whole_)) return;
    songs_ = kdzsound::MakeAllSongs();
    played_ = kdzsound::PresetsPlayedBy(songs_);
    auto cut = kdzsound::CutSoundFont(whole_, played_, &why_);
    if (!cut) return;
    path_ = ::testing::TempDir() + "kdz_music_" + std::to_string(getpid()) + ".sf2";
    if (!kdzdata::ReplaceWholeFile(path_, *cut)) path_.clear();
    cutSize_ = cut->size();
  }
  static void TearDownTestSuite() {
    if (!path_.empty()) std::remove(path_.c_str());
    whole_ = Bytes();
  }
  void SetUp() override {
    if (whole_.empty()) LACKING_ON_HOST("the General MIDI SoundFont " KDZ_SOUNDFONT " (Debian's fluid-soundfont-gm)");
    ASSERT_FALSE(path_.empty()) << why_;
  }

  static inline Bytes whole_;
  static inline std::vector<Bytes> songs_;
  static inline std::map<PresetKey, KeySpan> played_;
  static inline std::string path_, why_;
  static inline size_t cutSize_ = 0;
};

TEST_F(MusicFontTest, EverySongSoundsThroughItExactlyAsThroughTheWholeFont) {
  EXPECT_LT(cutSize_, whole_.size() / 4);
  int compared = 0;
  for (size_t n = 0; n < songs_.size(); ++n) {
    if (!kdzsound::SongIsPlayed(int(n))) continue;
    pc::SoundKitSong song;
    ASSERT_TRUE(pc::ParseSoundKitSong(songs_[n].data(), songs_[n].size(), song));
    fixtures::FontSynth whole(KDZ_SOUNDFONT, kRate), music(path_, kRate);
    ASSERT_TRUE(whole.Loaded() && music.Loaded());
    const std::vector<float> a = Play(whole, song, 12), b = Play(music, song, 12);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(Loud(a) || song.events.size() < 10) << "song " << n;
    size_t first = 0;
    while (first < a.size() && a[first] == b[first]) ++first;
    EXPECT_EQ(first, a.size()) << "song " << n << " differs from frame " << first / 2;
    ++compared;
  }
  EXPECT_GE(compared, 6);
}

TEST_F(MusicFontTest, ItHoldsThePlayedPresetsWithTheirKeySpansAndNothingBeyond) {
  const auto spans = pc::ReadSoundFontKeySpans(path_);
  ASSERT_FALSE(spans.empty());
  for (const auto& [preset, keys] : played_) {
    auto it = spans.find({preset.bank, preset.program});
    ASSERT_NE(it, spans.end()) << preset.bank << ":" << preset.program;
    if (keys.high < keys.low) continue;  // selected, never struck
    EXPECT_EQ(it->second.low, keys.low) << preset.bank << ":" << preset.program;
    EXPECT_EQ(it->second.high, keys.high) << preset.bank << ":" << preset.program;
  }
  EXPECT_EQ(spans.size(), played_.size());

  // A key past the drum kit's span: silent through the music font, not
  // through the whole one (so the synthesizer must know the spans).
  const KeySpan drums = played_.at({128, 0});
  ASSERT_LT(drums.high, 81);
  pc::SoundKitSong triangle;
  triangle.events = {{0, 0x99, 81, 120}};
  fixtures::FontSynth whole(KDZ_SOUNDFONT, kRate), music(path_, kRate);
  EXPECT_TRUE(Loud(Play(whole, triangle, 0.5)));
  EXPECT_FALSE(Loud(Play(music, triangle, 0.5)));
}

// Finds a preset data chunk in a font; its body's offset.
size_t ChunkAt(const Bytes& font, const char* id) {
  for (size_t i = 12; i + 8 <= font.size(); ++i)
    if (std::memcmp(&font[i], id, 4) == 0) return i + 8;
  return 0;
}

TEST_F(MusicFontTest, AFontThatDoesNotHoldTogetherIsRefused) {
  Bytes small;
  ASSERT_TRUE(fixtures::ReadBytes(path_, small));
  struct Case {
    const char* what;
    void (*spoil)(Bytes&);
  };
  const Case cases[] = {
      {"no SoundFont head", [](Bytes& f) { f[8] = 'X'; }},
      {"a RIFF size shorter than its head", [](Bytes& f) { f[4] = 1, f[5] = f[6] = f[7] = 0; }},
      {"cut off", [](Bytes& f) { f.resize(f.size() / 2); }},
      {"a preset names an instrument the font lacks",
       [](Bytes& f) {
         // The first preset zone's generators end with its instrument.
         size_t pgen = ChunkAt(f, "pgen");
         while (f[pgen] != 41) pgen += 4;
         f[pgen + 2] = 0xFF, f[pgen + 3] = 0x7F;
       }},
      {"a sample passes the end of the sample data",
       [](Bytes& f) {
         const size_t shdr = ChunkAt(f, "shdr");
         f[shdr + 24 + 3] = 0x7F;  // the first sample's end
       }},
      {"a preset's zones are out of range",
       [](Bytes& f) {
         const size_t phdr = ChunkAt(f, "phdr");
         f[phdr + 38 + 24] = 0xFF, f[phdr + 38 + 25] = 0x7F;  // the second preset's first zone
       }},
  };
  for (const Case& c : cases) {
    Bytes font = small;
    c.spoil(font);
    std::string why;
    EXPECT_FALSE(kdzsound::CutSoundFont(font, played_, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

}  // namespace

// What songs play: program changes in their banks, keys struck per preset,
// the percussion channel's bank, and the defaults before any change.
TEST(MusicFontPresets, ThePresetsAndKeysASongPlays) {
  const Bytes song = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 34,
                      0, 0x90, 50, 100,        // channel 1 before any change: piano
                      0, 0xB0, 0, 8,           // bank 8 on channel 1
                      0, 0xC0, 4,              // 8:4
                      0, 0x90, 64, 90,         // struck
                      0, 0x90, 70, 0,          // velocity 0: a release, not a strike
                      0, 0x99, 36, 100,        // the drums
                      0, 0xC9, 25,             // another kit, in the percussion bank
                      0, 0x99, 40, 100,        //
                      0, 0xFF, 0x2F, 0};
  const auto played = kdzsound::PresetsPlayedBy({song});
  auto span = [&](int bank, int program) {
    auto it = played.find({bank, program});
    return it == played.end() ? std::pair(-2, -2) : std::pair(it->second.low, it->second.high);
  };
  EXPECT_EQ(span(0, 0), std::pair(50, 50));
  EXPECT_EQ(span(8, 4), std::pair(64, 64));
  EXPECT_EQ(span(128, 0), std::pair(36, 36));
  EXPECT_EQ(span(128, 25), std::pair(40, 40));
  EXPECT_EQ(played.size(), 4u);
}
