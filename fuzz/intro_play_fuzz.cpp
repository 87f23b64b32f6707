// The introduction played by the game's own code (PlayIntro) on the virtual
// clock with a damaged frame file: the first input byte picks which file is
// damaged and when the keys come, the rest is the file. With the opening
// picture damaged the presentation is missing, so the introduction ends
// after the opening; with the presentation damaged the opening is the data
// set's, and the first key comes after it, somewhere in the presentation's
// frames or after them, with one more every 64 ticks to end the title and
// the story.
#include <cstdio>

#include "fuzz/fuzz_target.h"
#include "fuzz/game_machine.h"
#include "game/introduction.h"

namespace fuzz {

namespace {

// The opening: its fade and hold take about 440 ticks.
constexpr uint64_t kAfterOpening = 450;
constexpr uint64_t kKeyStep = 8;
constexpr uint64_t kKeyEvery = 64;
constexpr int32_t kKeys = 40;

Bytes opening;

Bytes Tagged(uint8_t tag, const Bytes& file) {
  Bytes out{tag};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

}  // namespace

void SetUp() {
  PrepareGameMachine();
  opening = GameFile(IntroFrameFileName);
}

void WriteSeeds(SeedWriter& seeds) {
  seeds.Add("opening", Tagged(0, GameFile(IntroFrameFileName)));
  const Bytes presents = GameFile(PresentsFrameFileName);
  seeds.Add("presentation-whole", Tagged(1 | (127 << 1), presents));
  seeds.Add("presentation-cut", Tagged(1 | (20 << 1), presents));
}

void Run(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const bool presentation = (data[0] & 1) != 0;
  if (presentation) {
    PutFile(IntroFrameFileName, opening);
    PutFile(PresentsFrameFileName, data + 1, size - 1);
  } else {
    PutFile(IntroFrameFileName, data + 1, size - 1);
    std::remove(PresentsFrameFileName);
  }
  GameMachine machine;
  GameMachine::PressSpaceEvery(kAfterOpening + kKeyStep * (data[0] >> 1), kKeyEvery, kKeys);
  PlayIntro();
}

}  // namespace fuzz
