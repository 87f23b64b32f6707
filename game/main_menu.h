// The main menu: six items, a highlight moved with the arrows, Enter to
// choose. Returns the challenge position to start from, -1 to end the game
// or -2 to load another player.
#pragma once
#include <cstdint>

constexpr int32_t kMenuQuit = -1;
constexpr int32_t kMenuNewPlayer = -2;

int32_t RunMainMenu();
// One item's text at its place in the colour; another index draws nothing.
void DrawMainMenuItem(int32_t index, uint8_t colour);
// The quit box: 0 when the player confirms with Y, 1 otherwise (what the
// box covered is put back).
int32_t AskQuit();
