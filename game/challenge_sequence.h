// The game from the end of the introduction to the program's end: player
// selection, main menu, the run of challenges over positions 0 to 4 with
// the player's progress, and the exit picture with the orderly shut-down.
#pragma once
#include <cstdint>

struct PlayerRecord;

// The last challenge position of a game.
constexpr int32_t kLastPosition = 4;

// The position a run starts at for a menu result of 0 or more: at most 4,
// and 0 for a player with no last position (255).
int32_t RunStartPosition(int32_t menuResult);

// The position to play next. With firstSinceMenu the position stays; else
// the first not completed from `position` to 4, then from 0 to position - 1;
// when all are completed the position stays and *found is false.
int32_t ChooseRunPosition(const PlayerRecord& player, int32_t position, bool firstSinceMenu, bool* found);

// Marks a position as started: last position, and state 0 becomes 2.
void EnterPosition(PlayerRecord& player, int32_t position);

// From the end of the introduction to the exit picture and StopEngine.
void RunGame();

// The exit picture in its own palette, a key, both archives closed, the
// engine stopped and the ordering notice written.
void ExitGame();
