// The sound kit's song images (Standard MIDI Files): parsing, then playing
// the song through to its end with a synthesizer that only counts.
#include <cmath>

#include "fuzz/fuzz_target.h"
#include "platform/sound_kit_midi.h"

namespace fuzz {

namespace {

class CountingSynth final : public pc::SoundKitSynth {
 public:
  void Event(uint8_t status, uint8_t, uint8_t) override {
    FUZZ_EXPECT(status >= 0x80 && status <= 0xEF);
  }
  void Reset() override {}
  void Render(float*, float*, size_t) override {}
};

// The songs of the data set lie back to back: each begins with "MThd" and
// ends where the next one does (the first forty make the seeds).
std::vector<size_t> SongStarts(const Bytes& archive) {
  std::vector<size_t> starts;
  size_t at = 0;
  while (at + 14 <= archive.size() && starts.size() < 40) {
    if (archive[at] != 'M' || archive[at + 1] != 'T' || archive[at + 2] != 'h' || archive[at + 3] != 'd') break;
    starts.push_back(at);
    // Walk the chunks to the next "MThd".
    size_t next = at;
    do {
      if (next + 8 > archive.size()) return starts;
      next += 8 + GetBe32(&archive[next + 4]);
    } while (next + 4 <= archive.size() && !(archive[next] == 'M' && archive[next + 1] == 'T' &&
                                             archive[next + 2] == 'h' && archive[next + 3] == 'd'));
    at = next;
  }
  return starts;
}

}  // namespace

void SetUp() {}

void WriteSeeds(SeedWriter& seeds) {
  const Bytes archive = GameFile("tunebox.pud");
  const std::vector<size_t> starts = SongStarts(archive);
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : archive.size();
    seeds.Add("song-" + std::to_string(i), Bytes(archive.begin() + long(starts[i]), archive.begin() + long(end)));
  }
}

void Run(const uint8_t* data, size_t size) {
  pc::SoundKitSong song;
  if (!pc::ParseSoundKitSong(data, size, song)) return;
  FUZZ_EXPECT(song.events.size() <= pc::kSoundKitMaxSongEvents);
  FUZZ_EXPECT(std::isfinite(song.lengthUs) && song.lengthUs >= 0);
  double last = 0;
  for (const pc::SoundKitMidiEvent& e : song.events) {
    FUZZ_EXPECT(std::isfinite(e.timeUs) && e.timeUs >= last);
    last = e.timeUs;
  }
  // Played twice through in steps of the kit's tick, as far as a minute of
  // it; a song longer than that is cut short here, not in the game.
  CountingSynth synth;
  pc::SoundKitSequencer sequencer;
  sequencer.Start(song, 2, synth);
  for (int step = 0; step < 8400 && sequencer.playing(); ++step) sequencer.Advance(1e6 / 140.0, synth);
}

}  // namespace fuzz
