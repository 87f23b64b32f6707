// The kit's song sequencer under songs that would flood the synthesizer:
// what one tick sends stays bounded, and a song shorter than a tick plays
// at most once a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/sound_kit_midi.h"
#include "tests/fixtures/sound_kit_images.h"

namespace {

using namespace kit_images;

constexpr double kTickUs = 1e6 / 140;

// Counts what reaches the synthesizer.
struct CountingSynth final : pc::SoundKitSynth {
  int events = 0;
  int noteOns = 0;
  void Event(uint8_t status, uint8_t, uint8_t velocity) override {
    ++events;
    if ((status & 0xF0) == 0x90 && velocity > 0) ++noteOns;
  }
  void Reset() override {}
  void Render(float*, float*, size_t) override {}
};

// Notes at the song's start and, after `pause` MIDI ticks (5,208 us each at
// the default tempo and 96 a quarter), one more note; the song ends `tail`
// MIDI ticks after that.
std::vector<uint8_t> Notes(int atStart, uint32_t pause, uint32_t tail) {
  std::vector<Ev> events;
  for (int i = 0; i < atStart; ++i) events.push_back(NoteOn(0, uint8_t(i % 16), uint8_t(20 + i % 100)));
  if (pause > 0 || tail > 0) {
    events.push_back(NoteOn(pause, 0, 60));
    events.push_back(NoteOff(tail, 0, 60));
  }
  return Song({Track(events)});
}

struct Case {
  const char* name;
  std::vector<uint8_t> song;
  uint16_t repeat;
  int steps;
  std::vector<int> noteOnsAfter;  // the running count of note-ons after each of the first steps
  int noteOnsAtEnd;
  bool playingAtEnd;
  int noteOnsBeforeLastStep = -1;  // checked when not -1
};

TEST(SoundKitSequencerTest, NoSongSendsMoreThanTheCapInOneTickOrStartsOverWithinIt) {
  constexpr int kCap = int(pc::kSoundKitMaxEventsPerAdvance);
  static_assert(6271 % kCap != 0 && kCap < 1000 / 3, "the cases below take a cap that splits their bursts");
  constexpr int kRound = 6271 / kCap + 1;
  const Case cases[] = {
      // 6,271 notes at tick 0 and nothing after: a song of no length. Each
      // round takes kRound ticks (full shares, then the rest): two rounds
      // and ten shares in 2 * kRound + 10 ticks.
      {"a song of no length sends its notes a capped share a tick and starts over once they are out",
       Notes(6271, 0, 0), 0, 2 * kRound + 10, {kCap, 2 * kCap, 3 * kCap}, 2 * 6271 + 10 * kCap, true},
      // A note-on at 0 and its note-off one MIDI tick later: 5,208 us, less than one kit tick.
      {"a song shorter than a tick plays once a tick", Notes(0, 0, 1), 0, 40, {1, 2, 3}, 40, true},
      {"and ends after as many ticks as its repeat count", Notes(0, 0, 1), 3, 10, {1, 2, 3}, 3, false},
      // 1,000 notes at 0, one more half a second in (70 kit ticks), then a long rest.
      {"a burst above the cap is spread over the ticks after it and the song keeps its time",
       Notes(1000, 96, 960), 0, 70, {kCap, 2 * kCap, 3 * kCap}, 1001, true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::SoundKitSong song;
    ASSERT_TRUE(pc::ParseSoundKitSong(c.song.data(), c.song.size(), song));
    pc::SoundKitSequencer sequencer;
    CountingSynth synth;
    sequencer.Start(song, c.repeat, synth);
    std::vector<int> running;
    int most = 0;
    for (int step = 0; step < c.steps; ++step) {
      const int before = synth.events;
      sequencer.Advance(kTickUs, synth);
      most = std::max(most, synth.events - before);
      running.push_back(synth.noteOns);
      if (step + 2 == c.steps && c.noteOnsBeforeLastStep != -1) {
        EXPECT_EQ(synth.noteOns, c.noteOnsBeforeLastStep) << "nothing early";
      }
    }
    running.resize(c.noteOnsAfter.size());
    EXPECT_EQ(running, c.noteOnsAfter);
    EXPECT_EQ(synth.noteOns, c.noteOnsAtEnd);
    EXPECT_EQ(sequencer.playing(), c.playingAtEnd);
    EXPECT_LE(most, kCap + 16) << "the song's events and the notes-off of one start-over";
  }
}

}  // namespace
