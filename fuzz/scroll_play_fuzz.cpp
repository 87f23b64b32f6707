// The scroll text played by the game's own code (PlayScrollText, as the
// introduction runs it after the story) on the virtual clock from a damaged
// "magoo.pud": the first input byte says when a key ends it (4 ticks a
// unit: 255 lets about 17 lines pass, a short text runs out), the rest is
// the file.
#include "engine/mode13.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/game_machine.h"
#include "game/scroll_text.h"

namespace fuzz {

namespace {

constexpr uint64_t kKeyStep = 4;

}  // namespace

void SetUp() { PrepareGameMachine(); }

void WriteSeeds(SeedWriter& seeds) {
  for (const uint8_t key : {uint8_t(40), uint8_t(255)}) {
    Bytes seed{key};
    const Bytes text = GameFile(ScrollTextFileName);
    seed.insert(seed.end(), text.begin(), text.end());
    seeds.Add("scroll-" + std::to_string(key), seed);
  }
}

void Run(const uint8_t* data, size_t size) {
  if (size < 1) return;
  PutFile(ScrollTextFileName, data + 1, size - 1);
  GameMachine machine;
  GameMachine::PressSpaceIn(1 + kKeyStep * data[0]);
  ClearPage(0);
  PlayScrollText();
}

}  // namespace fuzz
