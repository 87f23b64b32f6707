// The player selection: the nine slots of the records file, a digit picks
// one, its name is offered for editing, and the slot becomes the current
// player with its sound levels.
#pragma once
#include <cstdint>

// 0 until a slot has been chosen in this run; Esc leaves only after that.
extern int32_t PlayerChosen;

// Run on page 1 with the menu frame of kind 0 drawn on it. Returns 0.
int32_t SelectPlayer();

// The one-line name editor: edits name in place (at most limit - 1
// characters) at (x, y) in `colour` on colour 41. 1 for Enter, 0 for Esc
// (the old name is put back).
int32_t EditPlayerName(char* name, int32_t limit, int32_t x, int32_t y, uint8_t colour);
