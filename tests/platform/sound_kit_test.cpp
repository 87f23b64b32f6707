// The sound kit's resident part, in-process: images, voices and their
// priorities, levels, songs moved only by ticks, and the register interface.
#include "platform/sound_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include <cmath>
#include <future>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/machine.h"
#include "platform/sound_kit_midi.h"
#include "platform/sound_kit_synth.h"
#include "tests/fixtures/font_synth.h"
#include "tests/fixtures/host_needs.h"
#include "platform/sound_kit_wave.h"
#include "tests/fixtures/sound_kit_images.h"

namespace {

using namespace kit_images;
using pc::SoundKit;
using Op = pc::SoundKitFunctionTable;

// Keeps every frame the kit renders.
struct CaptureSink final : pc::AudioSink {
  explicit CaptureSink(std::vector<int16_t>* out, int rate = 8000) : out_(out), rate_(rate) {}
  int SampleRate() const override { return rate_; }
  void Write(const int16_t* samples, size_t frames) override { out_->insert(out_->end(), samples, samples + 2 * frames); }
  std::vector<int16_t>* out_;
  int rate_;
};

// Records what a song sends to the synthesizer.
struct RecordingSynth final : pc::SoundKitSynth {
  struct Sent {
    uint8_t status, d1, d2;
  };
  std::vector<Sent> events;
  int resets = 0;
  void Event(uint8_t s, uint8_t a, uint8_t b) override { events.push_back({s, a, b}); }
  void Reset() override { ++resets; }
  void Render(float* l, float* r, size_t n) override {
    for (size_t i = 0; i < n; ++i) {
      l[i] += 0.5f;
      r[i] += 0.5f;
    }
  }
  int NoteOns() const {
    int n = 0;
    for (const Sent& e : events) n += (e.status & 0xF0) == 0x90 && e.d2 > 0;
    return n;
  }
};

pc::SoundKitHardwareRequest Request(uint16_t port = 0x220) {
  pc::SoundKitHardwareRequest r{};
  r.port = port;
  r.dma = 1;
  r.irq = 7;
  return r;
}

pc::SoundKitSettings Settings(uint16_t voices = 16) {
  pc::SoundKitSettings s{};
  s.useMusic = 1;
  s.useDigitized = 8;
  s.playbackRate = 8000;
  s.maxSounds = voices;
  s.externalTick = 1;
  return s;
}

class SoundKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    synth_ = std::make_shared<RecordingSynth>();
    kit_ = std::make_unique<SoundKit>([this] { return std::make_unique<CaptureSink>(&out_); },
                                      [this](int) { return synth_; });
  }
  void TearDown() override {
    kit_.reset();
    pc::StopMachine();
  }
  void Init(uint16_t port = 0x220, uint16_t voices = 16) {
    pc::SoundKitHardwareDescription d{};
    ASSERT_EQ(kit_->Detect(Request(port), d), 1);
    ASSERT_EQ(kit_->Init(d, Settings(voices)), 1);
  }
  uint16_t Play(const std::vector<uint8_t>& image, uint16_t priority, uint16_t repeat = 1, uint16_t previous = 0) {
    return kit_->PlaySound(image.data(), image.size(), repeat, priority, previous);
  }
  // A long constant sound: never ends within a test.
  static std::vector<uint8_t> Long(int16_t value = 8000) { return Wave(std::vector<int16_t>(8000, value)); }

  std::vector<int16_t> out_;
  std::shared_ptr<RecordingSynth> synth_;
  std::unique_ptr<SoundKit> kit_;
};

// ---- Images -----------------------------------------------------------------

TEST(SoundKitWaveTest, ReadsBothSampleSizesAndSkipsPadding) {
  pc::SoundKitWave w;
  auto img16 = Wave({0, 16384, -16384}, 11025, 16, 200);
  ASSERT_EQ(img16.size(), 200u);
  ASSERT_TRUE(pc::ParseSoundKitWave(img16.data(), img16.size(), w));
  EXPECT_EQ(w.rate, 11025u);
  ASSERT_EQ(w.samples.size(), 3u);
  EXPECT_FLOAT_EQ(w.samples[1], 0.5f);
  EXPECT_FLOAT_EQ(w.samples[2], -0.5f);

  auto img8 = Wave({0, 16384, -16384}, 8000, 8);
  ASSERT_TRUE(pc::ParseSoundKitWave(img8.data(), img8.size(), w));
  ASSERT_EQ(w.samples.size(), 3u);
  EXPECT_FLOAT_EQ(w.samples[0], 0.0f);
  EXPECT_FLOAT_EQ(w.samples[1], 0.5f);
  EXPECT_FLOAT_EQ(w.samples[2], -0.5f);
}

TEST(SoundKitWaveTest, RefusesWhatItCannotPlay) {
  pc::SoundKitWave w;
  auto stereo = Wave({1, 2}, 8000, 16, 0, 2);
  EXPECT_FALSE(pc::ParseSoundKitWave(stereo.data(), stereo.size(), w));
  auto good = Wave({1, 2, 3, 4});
  // Cut inside the data chunk: the chunk runs past the image.
  EXPECT_FALSE(pc::ParseSoundKitWave(good.data(), good.size() - 2, w));
  // Not a RIFF at all.
  std::vector<uint8_t> junk(64, 'x');
  EXPECT_FALSE(pc::ParseSoundKitWave(junk.data(), junk.size(), w));
  // A chunk size near 4 GiB must not wrap the bounds check.
  auto huge = good;
  uint32_t big = 0xFFFFFFF0u;
  std::memcpy(&huge[40], &big, 4);
  EXPECT_FALSE(pc::ParseSoundKitWave(huge.data(), huge.size(), w));
  EXPECT_EQ(w.samples.size(), 0u);
}

TEST(SoundKitMidiTest, TimesEventsThroughTheTempoMapAndSkipsPadding) {
  // 96 ticks a quarter; 120 bpm (500,000 us) then 60 bpm from tick 96.
  auto song = Song({Track({Tempo(0, 500000), Tempo(96, 1000000)}),
                    Track({NoteOn(48, 0, 60), NoteOff(96, 0, 60), NoteOn(96, 0, 62)})},
                   96, 1, 500);
  ASSERT_EQ(song.size(), 500u);
  pc::SoundKitSong s;
  ASSERT_TRUE(pc::ParseSoundKitSong(song.data(), song.size(), s));
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_DOUBLE_EQ(s.events[0].timeUs, 250000);    // 48 ticks at 120 bpm
  EXPECT_DOUBLE_EQ(s.events[1].timeUs, 1000000);   // tick 144: 96 at 120 + 48 at 60
  EXPECT_DOUBLE_EQ(s.events[2].timeUs, 2000000);   // tick 240
  EXPECT_DOUBLE_EQ(s.lengthUs, 2000000);
}

TEST(SoundKitMidiTest, RunningStatusAndMalformedFiles) {
  // Running status: the second note-on leaves out its status byte.
  std::vector<uint8_t> body = {0x00, 0x90, 60, 100, 0x10, 64, 100, 0x00, 0xFF, 0x2F, 0x00};
  std::vector<uint8_t> track = {'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(body.size())};
  track.insert(track.end(), body.begin(), body.end());
  auto song = Song({track}, 96, 0);
  pc::SoundKitSong s;
  ASSERT_TRUE(pc::ParseSoundKitSong(song.data(), song.size(), s));
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[1].status, 0x90);
  EXPECT_EQ(s.events[1].data1, 64);

  // A delta time of five bytes, a track longer than the file, a data byte first.
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 1, 1},
                                   std::vector<uint8_t>{0x00, 0x40, 0x40}}) {
    std::vector<uint8_t> t = {'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(bad.size())};
    t.insert(t.end(), bad.begin(), bad.end());
    auto f = Song({t}, 96, 0);
    EXPECT_FALSE(pc::ParseSoundKitSong(f.data(), f.size(), s));
  }
  auto cut = Song({Track({NoteOn(0, 0, 60)})}, 96, 0);
  EXPECT_FALSE(pc::ParseSoundKitSong(cut.data(), cut.size() - 3, s));
}

// ---- Before Init ----------------------------------------------------------------

TEST_F(SoundKitTest, CallsBeforeInitDoNothing) {
  auto img = Long();
  EXPECT_EQ(Play(img, 100), 0);
  EXPECT_EQ(kit_->SetLevel(Op::SetMasterLevel, 10), 0);
  EXPECT_EQ(kit_->GetLevel(Op::GetMasterLevel), 255);
  auto song = Song({Track({NoteOn(0, 0, 60)})});
  EXPECT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 0);
  EXPECT_EQ(kit_->Tick(), 0);
  EXPECT_EQ(kit_->StopAllSounds(), 0);
  EXPECT_EQ(kit_->Shutdown(), 0);
  EXPECT_EQ(kit_->StopTimer(), 0);
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(synth_->events.size(), 0u);
}

TEST_F(SoundKitTest, DetectDescribesTheCardAndInitNeedsItsDescription) {
  pc::SoundKitHardwareDescription d{};
  EXPECT_EQ(kit_->Detect(Request(0), d), 0);
  EXPECT_EQ(kit_->Init(d, Settings()), 0);  // never filled by a detection
  ASSERT_EQ(kit_->Detect(Request(0x388), d), 1);
  EXPECT_EQ(d.capabilities, pc::kSoundKitCanMusic);
  ASSERT_EQ(kit_->Init(d, Settings()), 1);
  // FM-only card: songs yes, digitized sounds no.
  EXPECT_EQ(Play(Long(), 100), 0);
  auto song = Song({Track({NoteOn(0, 0, 60)})});
  EXPECT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
}

// ---- Voices and priorities --------------------------------------------------------

TEST_F(SoundKitTest, SoundNumbersStartAtTenAndEveryPlayStartsANewSound) {
  Init();
  auto img = Long();
  EXPECT_EQ(Play(img, 100), 10);
  EXPECT_EQ(Play(img, 100), 11);
  EXPECT_EQ(kit_->VoicesPlaying(), 2);
  EXPECT_EQ(kit_->StopSound(10), 1);
  EXPECT_EQ(kit_->SoundStatus(10), 0);
  EXPECT_EQ(kit_->SoundStatus(11), 1);
  EXPECT_EQ(Play(img, 100), 12);  // numbers are not reused at once
}

TEST_F(SoundKitTest, AFullMixerGivesAVoiceOnlyToAStrictlyHigherPriority) {
  Init();
  auto img = Long();
  // Sixteen sounds: priorities 100 except one of 50 (started fifth).
  std::vector<uint16_t> numbers;
  for (int i = 0; i < 16; ++i) numbers.push_back(Play(img, i == 4 ? 50 : 100));
  for (uint16_t n : numbers) ASSERT_NE(n, 0);
  EXPECT_EQ(kit_->VoicesPlaying(), 16);

  EXPECT_EQ(Play(img, 50), 0) << "equal priority never takes a voice";
  EXPECT_EQ(Play(img, 10), 0);
  uint16_t a = Play(img, 60);
  ASSERT_NE(a, 0) << "a higher priority takes the lowest voice";
  EXPECT_EQ(kit_->SoundStatus(numbers[4]), 0);
  EXPECT_EQ(kit_->VoicesPlaying(), 16);

  // Now the lowest are the fifteen at 100 and one at 60: 60 goes first.
  uint16_t b = Play(img, 200);
  ASSERT_NE(b, 0);
  EXPECT_EQ(kit_->SoundStatus(a), 0);
  // Next 200 takes the oldest of the 100s.
  ASSERT_NE(Play(img, 200), 0);
  EXPECT_EQ(kit_->SoundStatus(numbers[0]), 0);
  EXPECT_EQ(kit_->SoundStatus(numbers[1]), 1);
  // The priority is unsigned: 65535 beats 2000.
  ASSERT_NE(Play(img, 65535), 0);
}

TEST_F(SoundKitTest, SettingsLimitTheVoicesAndAPreviousNumberReplacesItsSound) {
  Init(0x220, 2);
  auto img = Long();
  uint16_t a = Play(img, 100);
  uint16_t b = Play(img, 100);
  EXPECT_EQ(Play(img, 100), 0);
  uint16_t c = Play(img, 1, 1, a);  // takes a's voice whatever its priority
  EXPECT_NE(c, 0);
  EXPECT_EQ(kit_->SoundStatus(a), 0);
  EXPECT_EQ(kit_->SoundStatus(b), 1);
  EXPECT_EQ(kit_->VoicesPlaying(), 2);
}

TEST_F(SoundKitTest, ASoundPlaysItsRepeatsAndFreesItsVoice) {
  Init();
  // 8000 Hz output (the capture sink), 8000 Hz sound of 100 samples.
  auto img = Wave(std::vector<int16_t>(100, 16384));
  uint16_t once = Play(img, 1, 1);
  uint16_t twice = Play(img, 1, 2);
  uint16_t loop = Play(img, 1, 0);
  std::vector<int16_t> buf(2 * 10000);
  kit_->Mix(buf.data(), 150);
  EXPECT_EQ(kit_->SoundStatus(once), 0);
  EXPECT_EQ(kit_->SoundStatus(twice), 1);
  kit_->Mix(buf.data(), 100);
  EXPECT_EQ(kit_->SoundStatus(twice), 0);
  EXPECT_EQ(kit_->SoundStatus(loop), 1);
  kit_->Mix(buf.data(), 10000);
  EXPECT_EQ(kit_->SoundStatus(loop), 1);
  EXPECT_EQ(kit_->StopAllSounds(), 1);
  EXPECT_EQ(kit_->VoicesPlaying(), 0);
}

// A sound at another rate than the output's takes as many output frames,
// and repeats as often, as its own samples and the two rates say.
TEST_F(SoundKitTest, ASoundAtAnotherRateKeepsItsLengthAndRepeats) {
  std::vector<int16_t> out;
  SoundKit kit([&out] { return std::make_unique<CaptureSink>(&out, 44100); }, [](int) { return nullptr; });
  pc::SoundKitHardwareDescription d{};
  ASSERT_EQ(kit.Detect(Request(), d), 1);
  ASSERT_EQ(kit.Init(d, Settings()), 1);
  // 100 samples at 11025 Hz: 400 frames at 44100 Hz.
  auto img = Wave(std::vector<int16_t>(100, 16384), 11025);
  const uint16_t once = kit.PlaySound(img.data(), img.size(), 1, 1, 0);
  const uint16_t twice = kit.PlaySound(img.data(), img.size(), 2, 1, 0);
  std::vector<int16_t> buf(2 * 800);
  kit.Mix(buf.data(), 400);
  EXPECT_GT(buf[2 * 200], 0);
  EXPECT_EQ(kit.SoundStatus(once), 1);
  kit.Mix(buf.data(), 1);
  EXPECT_EQ(kit.SoundStatus(once), 0);
  kit.Mix(buf.data(), 399);
  EXPECT_GT(buf[2 * 200], 0) << "the second round sounds";
  EXPECT_EQ(kit.SoundStatus(twice), 1);
  kit.Mix(buf.data(), 1);
  EXPECT_EQ(kit.SoundStatus(twice), 0);
}

TEST_F(SoundKitTest, PausedSoundsHoldTheirPlace) {
  Init();
  auto img = Wave(std::vector<int16_t>(100, 16384));
  uint16_t n = Play(img, 1, 1);
  EXPECT_EQ(kit_->PauseSounds(true), 1);
  std::vector<int16_t> buf(2 * 500);
  kit_->Mix(buf.data(), 500);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(kit_->SoundStatus(n), 1);
  EXPECT_EQ(kit_->PauseSounds(false), 1);
  kit_->Mix(buf.data(), 50);
  EXPECT_GT(buf[0], 0);
  EXPECT_EQ(kit_->SoundStatus(n), 1);
}

// ---- Levels -----------------------------------------------------------------------

// What a sound comes out as, a few frames in, at these levels.
int16_t Heard(SoundKit& kit, const std::vector<uint8_t>& img, uint16_t master, uint16_t digitized, uint16_t sound) {
  kit.StopAllSounds();
  kit.SetLevel(Op::SetMasterLevel, master);
  kit.SetLevel(Op::SetDigitizedLevel, digitized);
  kit.SetSoundLevel(kit.PlaySound(img.data(), img.size(), 1, 1, 0), sound);
  std::vector<int16_t> buf(2 * 10);
  kit.Mix(buf.data(), 10);
  EXPECT_EQ(buf[4], buf[5]) << "mono sounds are centred";
  return buf[4];
}

// Each level scales what is heard in proportion, as long as the sum stays
// below the limiter: a quarter-scale sound is mixed with room to spare.
TEST_F(SoundKitTest, LevelsScaleTheOutput) {
  Init();
  auto img = Wave(std::vector<int16_t>(4000, 8192));
  const double top = Heard(*kit_, img, 255, 255, 255);
  EXPECT_GT(top, 0.1 * 32767);
  struct Case {
    uint16_t master, digitized, sound;
    double expected;  // of what every level at the top gives
  } cases[] = {
      {255, 0, 255, 0.0}, {0, 255, 255, 0.0}, {255, 51, 255, 0.2}, {51, 255, 255, 0.2},
      {255, 255, 51, 0.2}, {51, 51, 51, 0.008},
      {300, 255, 255, 1.0},  // above 255 counts as 255
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Heard(*kit_, img, c.master, c.digitized, c.sound) / top, c.expected, 0.003)
        << c.master << " " << c.digitized << " " << c.sound;
  EXPECT_EQ(kit_->GetLevel(Op::GetMasterLevel), 255);
}

TEST_F(SoundKitTest, MusicLevelScalesOnlyTheSong) {
  Init();
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOff(960, 0, 60)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  std::vector<int16_t> buf(2 * 4);
  kit_->Mix(buf.data(), 4);
  const double top = buf[0];  // the fake synth renders a constant
  EXPECT_GT(top, 0.1 * 32767);
  ASSERT_EQ(kit_->SetLevel(Op::SetMusicLevel, 51), 1);
  kit_->Mix(buf.data(), 4);
  EXPECT_NEAR(buf[0] / top, 0.2, 0.003);
  ASSERT_EQ(kit_->SetLevel(Op::SetDigitizedLevel, 0), 1);
  kit_->Mix(buf.data(), 4);
  EXPECT_NEAR(buf[0] / top, 0.2, 0.003);
  ASSERT_EQ(kit_->PauseMusic(true), 1);
  kit_->Mix(buf.data(), 4);
  EXPECT_EQ(buf[0], 0);
}

// However many loud sounds add up, nothing reaches -1 dB of full scale,
// and a sum that passes it is bent down, never cut off or turned over:
// full-scale sounds of one sign stay of that sign.
TEST_F(SoundKitTest, NoSumPassesTheCeilingOrTurnsOver) {
  Init();
  const int ceiling = int(32767 * std::pow(10.0, -1 / 20.0));
  for (int16_t value : {int16_t(32767), int16_t(-32768)}) {
    auto img = Wave(std::vector<int16_t>(8000, value));
    kit_->StopAllSounds();
    for (int v = 0; v < 16; ++v) ASSERT_NE(Play(img, 1), 0);
    std::vector<int16_t> buf(2 * 4000);
    kit_->Mix(buf.data(), 4000);
    for (int16_t s : buf) {
      ASSERT_LE(std::abs(int(s)), ceiling);
      ASSERT_GT(s * value, 0) << "turned over";
    }
  }
}

// Past the limiter the levels keep their order: a louder setting of any of
// the three is never heard quieter, and the master level still scales what
// is heard in proportion.
TEST_F(SoundKitTest, LevelsKeepTheirOrderWhenTheSumIsLimited) {
  Init();
  auto img = Wave(std::vector<int16_t>(8000, 24000));
  for (int v = 0; v < 8; ++v) ASSERT_NE(Play(img, 1, 0), 0);
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOff(960, 0, 60)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  // A frame after the limiter has settled at these levels.
  auto heard = [this](Op which, uint16_t level) {
    for (Op op : {Op::SetMasterLevel, Op::SetMusicLevel, Op::SetDigitizedLevel}) kit_->SetLevel(op, 255);
    kit_->SetLevel(which, level);
    std::vector<int16_t> buf(2 * 8000);
    kit_->Mix(buf.data(), 8000);
    return int(buf.back());
  };
  for (Op which : {Op::SetMusicLevel, Op::SetDigitizedLevel, Op::SetMasterLevel}) {
    int before = 0;
    for (uint16_t level : {0, 32, 64, 128, 192, 255}) {
      const int now = heard(which, level);
      EXPECT_GE(now, before) << int(which) << " at " << level;
      before = now;
    }
  }
  EXPECT_NEAR(heard(Op::SetMasterLevel, 51) / double(heard(Op::SetMasterLevel, 255)), 0.2, 0.003);
}

// ---- Songs and ticks ----------------------------------------------------------------

TEST_F(SoundKitTest, ASongDoesNotAdvanceWithoutTicks) {
  Init();
  // 96 ticks a quarter at 120 bpm: one MIDI tick is 5208 us; a kit tick 7143 us.
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOn(96, 0, 62), NoteOff(96, 0, 62)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 1), 1);
  EXPECT_EQ(synth_->NoteOns(), 0);
  std::vector<int16_t> buf(2 * 8000);
  kit_->Mix(buf.data(), 8000);  // a second of sound, but no tick
  EXPECT_EQ(synth_->NoteOns(), 0);
  EXPECT_EQ(kit_->musicPositionUs(), 0);

  kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 1);
  // The second note is half a second in: 70 ticks of 1/140 s.
  for (int i = 1; i < 69; ++i) kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 1);
  kit_->Tick();
  kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 2);
  EXPECT_EQ(kit_->MusicStatus(), 1);
  // Played once (repeat 1): it ends at one second.
  for (int i = 0; i < 80; ++i) kit_->Tick();
  EXPECT_EQ(kit_->MusicStatus(), 0);
  // Every tick rendered 8000/140 frames on average.
  EXPECT_NEAR(double(out_.size() / 2), 151 * 8000.0 / 140, 1.0);
}

TEST_F(SoundKitTest, ARepeatingSongStartsOverAndPauseHoldsIt) {
  Init();
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOff(96, 0, 60)})});  // half a second
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  for (int i = 0; i < 130; ++i) kit_->Tick();  // 0.93 s: the second round has begun
  EXPECT_EQ(synth_->NoteOns(), 2);
  ASSERT_EQ(kit_->PauseMusic(true), 1);
  EXPECT_EQ(kit_->MusicStatus(), 2);
  double at = kit_->musicPositionUs();
  for (int i = 0; i < 140; ++i) kit_->Tick();
  EXPECT_EQ(kit_->musicPositionUs(), at);
  EXPECT_EQ(synth_->NoteOns(), 2);
  ASSERT_EQ(kit_->PauseMusic(false), 1);
  for (int i = 0; i < 20; ++i) kit_->Tick();  // 1.07 s of song time
  EXPECT_EQ(synth_->NoteOns(), 3);
  // A new song stops the old one first and starts from its beginning.
  int resets = synth_->resets;
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  EXPECT_GT(synth_->resets, resets);
  EXPECT_EQ(kit_->musicPositionUs(), 0);
  EXPECT_EQ(kit_->StopMusic(), 1);
  EXPECT_EQ(kit_->MusicStatus(), 0);
}

// The SoundFont loads in the background: Init answers at once, and a song
// asked for before the synthesizer is there counts as playing and starts,
// from its beginning, on the first call that finds it ready.
TEST_F(SoundKitTest, ASongAskedForBeforeTheSynthesizerIsReadyStartsWhenItIs) {
  std::promise<std::shared_ptr<pc::SoundKitSynth>> loading;
  int asked = 0;
  kit_->SetSongsWaitForSynth(false);  // as in real time
  kit_->SetSynthSource([&](int) {
    ++asked;
    return loading.get_future().share();
  });
  Init();
  EXPECT_EQ(asked, 1);
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOn(96, 0, 62), NoteOff(96, 0, 62)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 1), 1);
  EXPECT_EQ(kit_->MusicStatus(), 1);
  for (int i = 0; i < 100; ++i) kit_->Tick();  // beyond the second note's time
  EXPECT_EQ(synth_->NoteOns(), 0);
  EXPECT_EQ(kit_->musicPositionUs(), 0);
  EXPECT_EQ(kit_->PauseMusic(true), 1);
  EXPECT_EQ(kit_->MusicStatus(), 2);
  EXPECT_EQ(kit_->PauseMusic(false), 1);
  const int resets = synth_->resets;
  loading.set_value(synth_);
  kit_->Tick();  // finds it ready: the song starts with this tick
  EXPECT_GT(synth_->resets, resets);
  EXPECT_EQ(synth_->NoteOns(), 1);
  for (int i = 1; i < 69; ++i) kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 1);
  kit_->Tick();
  kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 2);  // half a second after it started, not after it was asked for
  EXPECT_EQ(kit_->MusicStatus(), 1);
}

// On the virtual clock the first tick of a waiting song waits for the
// synthesizer, so the song sounds from the tick after it was asked for, as
// if the synthesizer had been there all along. (A deferred load is never
// ready by itself: it is made when the kit waits for it.)
TEST_F(SoundKitTest, OnTheVirtualClockTheSongsFirstTickWaitsForTheSynthesizer) {
  int made = 0;
  kit_->SetSongsWaitForSynth(true);
  kit_->SetSynthSource([&](int) {
    return std::async(std::launch::deferred, [&]() -> std::shared_ptr<pc::SoundKitSynth> {
             ++made;
             return synth_;
           }).share();
  });
  Init();
  for (int i = 0; i < 5; ++i) kit_->Tick();  // no song: nothing waits
  EXPECT_EQ(made, 0);
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOn(96, 0, 62), NoteOff(96, 0, 62)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 1), 1);
  EXPECT_EQ(made, 0);
  kit_->Tick();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(synth_->NoteOns(), 1);
  for (int i = 1; i < 69; ++i) kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 1);
  kit_->Tick();
  kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 2);
}

// A song stopped, or replaced, while the synthesizer loads does not start
// when it comes.
TEST_F(SoundKitTest, ASongStoppedWhileTheSynthesizerLoadsStaysStopped) {
  std::promise<std::shared_ptr<pc::SoundKitSynth>> loading;
  kit_->SetSongsWaitForSynth(false);
  kit_->SetSynthSource([&](int) { return loading.get_future().share(); });
  Init();
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOff(96, 0, 60)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  ASSERT_EQ(kit_->StopMusic(), 1);
  EXPECT_EQ(kit_->MusicStatus(), 0);
  EXPECT_EQ(kit_->PauseMusic(true), 0);
  loading.set_value(synth_);
  for (int i = 0; i < 10; ++i) kit_->Tick();
  EXPECT_EQ(synth_->NoteOns(), 0);
  EXPECT_EQ(kit_->MusicStatus(), 0);
}

TEST_F(SoundKitTest, ABadSongStopsTheOldOneAndPlaysNothing) {
  Init();
  auto song = Song({Track({NoteOn(0, 0, 60)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  std::vector<uint8_t> bad(100, 0);
  EXPECT_EQ(kit_->PlayMusic(bad.data(), bad.size(), 0), 0);
  EXPECT_EQ(kit_->MusicStatus(), 0);
}

TEST_F(SoundKitTest, ShutdownStopsEverythingAndClosesTheOutput) {
  Init();
  Play(Long(), 1);
  auto song = Song({Track({NoteOn(0, 0, 60)})});
  kit_->PlayMusic(song.data(), song.size(), 0);
  kit_->Tick();
  size_t rendered = out_.size();
  EXPECT_EQ(kit_->Shutdown(), 1);
  EXPECT_EQ(kit_->VoicesPlaying(), 0);
  EXPECT_EQ(kit_->MusicStatus(), 0);
  EXPECT_EQ(kit_->Shutdown(), 0) << "a second shutdown finds nothing to release";
  EXPECT_EQ(kit_->Tick(), 0);
  EXPECT_EQ(out_.size(), rendered);
}

// ---- The register interface ----------------------------------------------------------

class SoundKitCallTest : public SoundKitTest {
 protected:
  pc::Regs Call(Op op, uint16_t cx = 0, uint16_t ds = 0, uint16_t si = 0, uint16_t es = 0, uint16_t di = 0) {
    pc::Regs r;
    r.eax = uint16_t(op);
    r.ebx = pc::kSoundKitGuard;
    r.ecx = cx;
    r.ds = ds;
    r.esi = si;
    r.es = es;
    r.edi = di;
    kit_->Call(r);
    return r;
  }
  void InitThroughRegisters() {
    uint16_t seg = pc::AllocConventional(256);
    ASSERT_NE(seg, 0);
    auto req = Request();
    std::memcpy(pc::Linear(pc::SegOff(seg, 0)), &req, sizeof req);
    pc::Regs r = Call(Op::Detect, 0, seg, 0, seg, 16);
    ASSERT_EQ(r.ax(), 1);
    auto settings = Settings();
    std::memcpy(pc::Linear(pc::SegOff(seg, 128)), &settings, sizeof settings);
    r = Call(Op::Init, 0, seg, 16, seg, 128);
    ASSERT_EQ(r.ax(), 1);
    pc::FreeConventional(seg);
  }
};

TEST_F(SoundKitCallTest, TheProbeIsToldApartFromTheMasterLevel) {
  pc::Regs r = Call(Op::SetMasterLevel, pc::kSoundKitProbeLevel);
  EXPECT_EQ(r.cflag, 0u);
  EXPECT_EQ(r.ax(), pc::kSoundKitProbeReply);
  InitThroughRegisters();
  r = Call(Op::SetMasterLevel, pc::kSoundKitProbeLevel);
  EXPECT_EQ(r.ax(), pc::kSoundKitProbeReply);
  EXPECT_EQ(kit_->GetLevel(Op::GetMasterLevel), 255) << "the probe changes nothing";
  r = Call(Op::SetMasterLevel, 100);
  EXPECT_EQ(r.ax(), 1);
  EXPECT_NE(r.ax(), pc::kSoundKitProbeReply);
  EXPECT_EQ(Call(Op::GetMasterLevel).ax(), 100);
}

TEST_F(SoundKitCallTest, RefusedCallsSetTheCarry) {
  pc::Regs r;
  r.eax = uint16_t(Op::GetVersion);
  r.ebx = 0x1234;  // wrong guard
  kit_->Call(r);
  EXPECT_EQ(r.cflag, 1u);
  EXPECT_EQ(r.ax(), 0);
  EXPECT_EQ(Call(Op(28)).cflag, 1u);
  EXPECT_EQ(Call(Op::GetVersion).ax(), pc::kSoundKitVersion);
  // An argument block outside conventional memory is refused, not read.
  r = Call(Op::Detect, 0, 0xA000, 0, 0xA000, 0x100);
  EXPECT_EQ(r.cflag, 1u);
  r = Call(Op::PlaySound, 0, 0x9FFF, 0x0008);
  EXPECT_EQ(r.cflag, 1u);
}

TEST_F(SoundKitCallTest, PlaySoundWritesTheNumberBackIntoTheRequest) {
  InitThroughRegisters();
  auto img = Wave(std::vector<int16_t>(400, 1000), 8000, 16, 1275);
  uint16_t seg = pc::AllocConventional(uint32_t(32 + img.size()));
  ASSERT_NE(seg, 0);
  std::memcpy(pc::Linear(pc::SegOff(seg, 32)), img.data(), img.size());
  pc::SoundKitPlayRequest req{};
  req.image = pc::FarPointer(seg, 32);
  req.repeat = 1;
  req.priority = 500;
  req.imageLength = uint32_t(img.size());
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), &req, sizeof req);
  pc::Regs r = Call(Op::PlaySound, 0, seg, 0);
  EXPECT_EQ(r.ax(), 10);
  pc::SoundKitPlayRequest back;
  std::memcpy(&back, pc::Linear(pc::SegOff(seg, 0)), sizeof back);
  EXPECT_EQ(back.soundNumber, 10);
  // The kit keeps its own copy: the image may go at once.
  std::memset(pc::Linear(pc::SegOff(seg, 32)), 0, img.size());
  pc::FreeConventional(seg);
  EXPECT_EQ(Call(Op::SoundStatus, 10).ax(), 1);
  // An image length of 0 means the RIFF header's own size.
  seg = pc::AllocConventional(uint32_t(32 + img.size()));
  std::memcpy(pc::Linear(pc::SegOff(seg, 32)), img.data(), img.size());
  req.imageLength = 0;
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), &req, sizeof req);
  EXPECT_EQ(Call(Op::PlaySound, 0, seg, 0).ax(), 11);
  // An image reaching past conventional memory is refused.
  req.image = pc::FarPointer(0x9FFF, 0);
  req.imageLength = 100;
  std::memcpy(pc::Linear(pc::SegOff(seg, 0)), &req, sizeof req);
  EXPECT_EQ(Call(Op::PlaySound, 0, seg, 0).ax(), 0);
  std::memcpy(&back, pc::Linear(pc::SegOff(seg, 0)), sizeof back);
  EXPECT_EQ(back.soundNumber, 0);
  pc::FreeConventional(seg);
}

// ---- The kit's own timer -------------------------------------------------------------

TEST_F(SoundKitTest, TheKitsOwnTimerTicksTheSongAndGivesTheVectorBack) {
  Init();
  pc::InterruptHandler before = pc::GetVect(8);
  auto song = Song({Track({NoteOn(0, 0, 60), NoteOn(96, 0, 62), NoteOff(96, 0, 62)})});
  ASSERT_EQ(kit_->PlayMusic(song.data(), song.size(), 0), 1);
  EXPECT_EQ(kit_->StartTimer(10), 0) << "too slow for the timer chip";
  ASSERT_EQ(kit_->StartTimer(140), 1);
  EXPECT_NE(pc::GetVect(8), before);
  uint64_t start = pc::Now();
  while (pc::Now() - start < 600000000ull) pc::Idle();  // 0.6 s of machine time
  EXPECT_EQ(synth_->NoteOns(), 2);
  EXPECT_EQ(kit_->StopTimer(), 1);
  EXPECT_EQ(pc::GetVect(8), before);
  EXPECT_EQ(kit_->StopTimer(), 0);
}

}  // namespace

// ---- The General MIDI synthesizer --------------------------------------------------

namespace {

TEST(SoundKitSynthTest, ASongSoundsThroughTheSoundFontOnlyWhenTicked) {
  pc::StartMachine({});
  std::vector<int16_t> out;
  {
    SoundKit kit([&out] { return std::make_unique<CaptureSink>(&out, 22050); });
    pc::SoundKitHardwareDescription d{};
    ASSERT_EQ(kit.Detect(Request(), d), 1);
    ASSERT_EQ(kit.Init(d, Settings()), 1);
    kit.WaitForSynth();  // the SoundFont loads in the background
    kit.SetLevel(Op::SetMasterLevel, 255);
    kit.SetLevel(Op::SetMusicLevel, 255);
    auto song = Song({Track({{0, {0xC0, 0}}, NoteOn(0, 0, 60, 120), NoteOff(192, 0, 60)})});
    ASSERT_EQ(kit.PlayMusic(song.data(), song.size(), 0), 1);
    std::vector<int16_t> quiet(2 * 22050);
    kit.Mix(quiet.data(), 22050);  // no tick yet: the note has not been struck
    int loudBefore = 0;
    for (int16_t s : quiet) loudBefore += s > 300 || s < -300;
    EXPECT_EQ(loudBefore, 0);
    for (int i = 0; i < 70; ++i) kit.Tick();
    int loud = 0;
    for (int16_t s : out) loud += s > 300 || s < -300;
    if (pc::OpenSoundKitSynth(22050) == nullptr) LACKING_ON_HOST("the General MIDI SoundFont " KDZ_SOUNDFONT " (Debian's fluid-soundfont-gm)");
    EXPECT_GT(loud, 1000);
  }
  pc::StopMachine();
}

// Half a second of `events` through the whole host font with the kit's
// settings: what the kit's synthesizer should play for them (left channel).
std::vector<float> ThroughTheWholeFont(int rate, const std::vector<std::array<uint8_t, 3>>& events) {
  fixtures::FontSynth synth(KDZ_SOUNDFONT, rate);
  std::vector<float> both, left;
  for (const auto& e : events) synth.Event(e[0], e[1], e[2]);
  synth.Render(size_t(rate) / 2, both);
  for (size_t i = 0; i < both.size(); i += 2) left.push_back(both[i]);
  return left;
}

// The music font beside the synthesizer holds only what the data set's songs
// play; a song asking for more is played from the whole font, as the whole
// font plays it. Each case has a synthesizer of its own (one per rate),
// since the whole font, once loaded, stays.
TEST(SoundKitSynthTest, WhatTheMusicFontLacksSoundsAsTheWholeFontPlaysIt) {
  if (access(KDZ_SOUNDFONT, R_OK) != 0) LACKING_ON_HOST("the General MIDI SoundFont " KDZ_SOUNDFONT " (Debian's fluid-soundfont-gm)");
  struct Case {
    const char* what;
    int rate;
    std::vector<std::array<uint8_t, 3>> events;
  };
  const Case cases[] = {
      {"a program no song selects", 16000, {{0xC0, 40, 0}, {0x90, 60, 110}}},
      {"a drum no song strikes", 11025, {{0x99, 81, 120}}},
      {"a key above any song's on the default piano", 8000, {{0x90, 84, 120}}},
  };
  for (const Case& c : cases) {
    auto synth = pc::OpenSoundKitSynth(c.rate);
    ASSERT_NE(synth, nullptr);
    for (const auto& e : c.events) synth->Event(e[0], e[1], e[2]);
    std::vector<float> left(size_t(c.rate) / 2), right(size_t(c.rate) / 2);
    synth->Render(left.data(), right.data(), left.size());
    const std::vector<float> expected = ThroughTheWholeFont(c.rate, c.events);
    float peak = 0, off = 0;
    for (size_t i = 0; i < left.size(); ++i) {
      peak = std::max(peak, std::abs(expected[i]));
      off = std::max(off, std::abs(left[i] - expected[i]));
    }
    EXPECT_GT(peak, 0.01f) << c.what;
    EXPECT_LT(off, 1e-6f) << c.what;
  }
}

}  // namespace

// ---- Capture of the output ----------------------------------------------------------

namespace {

TEST(SoundKitCaptureTest, TheWavCaptureHoldsTheFramesWithItsSizesFilledIn) {
  std::string path = ::testing::TempDir() + "kit_capture_test.wav";
  {
    auto sink = pc::OpenWavCaptureSink(path, 22050);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->SampleRate(), 22050);
    const int16_t frames[] = {1, -1, 300, -300, 32767, -32768};
    sink->Write(frames, 3);
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t b[64] = {};
  size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  std::remove(path.c_str());
  ASSERT_EQ(n, 44u + 12u);
  auto le32 = [&b](int at) { return uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24)); };
  auto le16 = [&b](int at) { return uint16_t(b[at] | (b[at + 1] << 8)); };
  EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
  EXPECT_EQ(le32(4), 36u + 12u);
  EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(le16(20), 1);  // PCM
  EXPECT_EQ(le16(22), 2);  // stereo
  EXPECT_EQ(le32(24), 22050u);
  EXPECT_EQ(le32(28), 22050u * 4);
  EXPECT_EQ(le16(34), 16);
  EXPECT_EQ(le32(40), 12u);
  EXPECT_EQ(int16_t(le16(44)), 1);
  EXPECT_EQ(int16_t(le16(46)), -1);
  EXPECT_EQ(int16_t(le16(54)), -32768);
  EXPECT_EQ(pc::OpenWavCaptureSink("/nonexistent-folder/x.wav"), nullptr);
}

// Where the sound goes: a capture file whenever one is named, else the
// sound device with the window: asked for by KDZ_BACKEND, or in a launcher
// of the game when the game takes its window by default (no backend named,
// no script), so that a player's run is heard.
TEST(SoundOutputChoice, SoundGoesWhereThePictureGoes) {
  struct Case {
    const char* wav;
    const char* backend;
    const char* script;
    bool launcherOfTheGame;
    bool wanted;
  };
  const Case cases[] = {
      {"out.wav", "headless", "s.txt", false, true}, {nullptr, "sdl", "s.txt", false, true},
      {nullptr, "headless", nullptr, true, false},   {nullptr, nullptr, nullptr, false, false},
      {nullptr, nullptr, nullptr, true, true},       {nullptr, nullptr, "s.txt", true, false},
      {"", nullptr, "s.txt", true, false},
  };
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
  for (const char* name : {"KDZ_AUDIO_WAV", "KDZ_BACKEND", "KDZ_SCRIPT"}) {
    const char* v = std::getenv(name);
    kept.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("KDZ_AUDIO_WAV", c.wav);
    set("KDZ_BACKEND", c.backend);
    set("KDZ_SCRIPT", c.script);
    pc::SetSoundFollowsGameWindow(c.launcherOfTheGame);
    EXPECT_EQ(pc::AudioSinkWanted(), c.wanted) << (c.wav ? c.wav : "-") << " " << (c.backend ? c.backend : "-")
                                               << " " << (c.script ? c.script : "-") << " " << c.launcherOfTheGame;
  }
  pc::SetSoundFollowsGameWindow(false);
  for (const auto& [name, value] : kept) set(name.c_str(), value ? value->c_str() : nullptr);
}

// An output that plays on its own schedule and asks for sound first: the
// kit hands it the feed given, and a feed that comes while another thread
// is inside the kit (here: writing to this very output) gives up at once
// instead of waiting for it.
TEST(SoundKitFeedTest, AnOutputThatAsksForSoundGetsTheFeedWhichNeverWaitsForTheKit) {
  struct FeedingSink final : pc::AudioSink {
    std::function<void()> feed;
    std::promise<void> writing;
    std::shared_future<void> release;
    int writes = 0;
    int SampleRate() const override { return 8000; }
    void Write(const int16_t*, size_t) override {
      if (++writes == 1) {
        writing.set_value();
        release.wait();
      }
    }
    bool FeedWhenWanted(std::function<void()> f) override {
      feed = std::move(f);
      return true;
    }
  };
  pc::StartMachine({});
  FeedingSink* sink = nullptr;
  std::promise<void> go;
  SoundKit kit([&sink, &go] {
    auto made = std::make_unique<FeedingSink>();
    made->release = go.get_future().share();
    sink = made.get();
    return made;
  });
  int fed = 0, tookTick = 0;
  kit.SetOutputFeed([&kit, &fed, &tookTick] {
    ++fed;
    tookTick += kit.TryTick();
  });
  EXPECT_FALSE(kit.OutputFeeds());
  pc::SoundKitHardwareDescription d{};
  ASSERT_EQ(kit.Detect(Request(), d), 1);
  ASSERT_EQ(kit.Init(d, Settings()), 1);
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(kit.OutputFeeds());
  ASSERT_TRUE(sink->feed);

  // A tick stuck inside the output, the kit held meanwhile.
  std::thread ticking([&kit] { kit.Tick(); });
  sink->writing.get_future().wait();
  sink->feed();
  EXPECT_EQ(fed, 1);
  EXPECT_EQ(tookTick, 0) << "the feed waited for the kit";
  go.set_value();
  ticking.join();
  sink->feed();
  EXPECT_EQ(tookTick, 1);
  EXPECT_EQ(sink->writes, 2);

  EXPECT_EQ(kit.Shutdown(), 1);
  EXPECT_FALSE(kit.OutputFeeds());
  pc::StopMachine();
}

}  // namespace
