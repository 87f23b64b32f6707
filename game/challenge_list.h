// The challenge list of the main menu's SELECT SCREEN item: one row per
// challenge position with its title and the player's tries, coloured by how
// far the player has got, and a highlight to pick the starting position.
#pragma once
#include <cstdint>

constexpr int32_t kChallengeListRows = 5;
// Characters of a row that fit the page from x 19.
constexpr int32_t kChallengeRowChars = 37;

// Colours of a row.
constexpr uint8_t kRowNotReachedColour = 86;
constexpr uint8_t kRowCompletedColour = 110;
constexpr uint8_t kRowPlayedColour = 137;
constexpr uint8_t kRowHighlight = 30;
constexpr uint8_t kRowPlain = 255;

// The chosen position (0 to 4), or -1 after Esc.
int32_t SelectChallenge();
// Composes the list on page 1, shows it and leaves page 0 selected.
void DrawChallengeList(int32_t page, uint8_t highlight, const uint8_t* states);
// One row on the selected page; the tries come from CurrentPlayer.
void DrawChallengeRow(int32_t row, int32_t page, uint8_t background, const uint8_t* states);
void DrawListHelpLines(uint8_t colour);

// The text of the row of position p (cut to what fits the page) into
// `text` (80 bytes); returns its length.
int32_t FormatChallengeRow(int32_t position, char text[80]);
// Whether Enter accepts the row of position p: it or the next position
// has been started.
bool ChallengeRowAccepted(int32_t position, const uint8_t* states);
// Foreground colour of a position's state.
uint8_t ChallengeRowColour(uint8_t state);
