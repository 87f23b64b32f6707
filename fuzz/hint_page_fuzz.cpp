// The hint page shown by the game's own code (ShowHintScreen, as F3 shows
// it during a challenge) on the virtual clock from a damaged "mensch.pud":
// three visits to the page of a played challenge (chosen by the input's
// length), each earning the next hint, each ended by a key after the page's
// wait.
#include "engine/page_flip.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/game_machine.h"
#include "game/challenge_tables.h"
#include "game/hints.h"
#include "game/play_state.h"

namespace fuzz {

namespace {

constexpr int32_t kPlayedChallenges = 5;
// The page waits 90 ticks before it takes a key.
constexpr uint64_t kKeyAfter = 100;

}  // namespace

void SetUp() { PrepareGameMachine(); }

void WriteSeeds(SeedWriter& seeds) {
  Bytes hints = GameFile(HintFileName);
  // The file once for each played challenge: a byte more picks the next.
  for (int32_t k = 0; k < kPlayedChallenges; ++k) {
    seeds.Add("hints-" + std::to_string(hints.size() % kPlayedChallenges), hints);
    hints.push_back('\n');
  }
}

void Run(const uint8_t* data, size_t size) {
  PutFile(HintFileName, data, size);
  GameMachine machine;
  const int32_t position = int32_t(size % kPlayedChallenges);
  const int32_t record = ChallengeOrder[position];
  DrawingPage = 1;
  ArmHints(record);
  HintsShown = 0;
  for (int32_t visit = 0; visit < 3; ++visit) {
    AttemptCount = 1000;  // every hint the record has is due
    GameMachine::PressSpaceIn(kKeyAfter);
    ShowHintScreen(record, position + 1);
  }
  AttemptCount = 0;
}

}  // namespace fuzz
