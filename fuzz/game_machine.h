// The game's own pages (the introduction, the scroll text, the hint page)
// played by a fuzz target through the game's code: each input gets a
// machine of its own, started as the game's start-up starts it (headless,
// on the virtual clock, the engine running, the data set's picture archive
// open), and keys pressed at set times of that clock, so that the pages'
// waits on the timer and the keyboard end as they would for a player.
#pragma once
#include <cstdint>

namespace fuzz {

// Once, in SetUp: the controls file (keyboard only, music off) in the
// target's folder.
void PrepareGameMachine();

class GameMachine {
 public:
  GameMachine();
  ~GameMachine();
  GameMachine(const GameMachine&) = delete;
  GameMachine& operator=(const GameMachine&) = delete;

  // The space bar pressed `ticks` timer ticks from now and released two
  // ticks later.
  static void PressSpaceIn(uint64_t ticks);
  // The space bar pressed every `every` ticks from `first` ticks on, `count`
  // times: whichever wait a page is in when one comes ends there.
  static void PressSpaceEvery(uint64_t first, uint64_t every, int32_t count);
};

}  // namespace fuzz
