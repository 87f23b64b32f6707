// The help page (F1), which lists the keys with the player's own bindings,
// and the pause text. Both draw straight on the screen and return after a
// key has been pressed and released.
#pragma once
#include <cstdint>

constexpr int32_t kKeyNameCount = 89;
constexpr int32_t kKeyNameWidth = 12;

// Key names by scan code (set 1 make codes), each padded with blanks to 12
// characters; codes 84 to 86 have none (empty).
extern const char* const KeyNameTable[kKeyNameCount];

// The 12-character name shown for a scan code: the table's, or for a code
// without one "KEY " and its number, padded the same way. Writes into
// `name` (13 bytes) and returns it.
const char* HelpKeyName(int32_t scanCode, char name[kKeyNameWidth + 1]);

// One help row: its y and its text, with the binding filled in.
struct HelpRow {
  int32_t y;
  char text[64];
};
constexpr int32_t kHelpRowCount = 16;
// The rows of the help page for the current ControlsRecord.
void MakeHelpRows(HelpRow rows[kHelpRowCount]);

void ShowHelpScreen();
void ShowPauseScreen();
