// The two text-mode screens that end the program: the fatal-error screen
// and the ordering notice.
#pragma once
#include <cstdint>

// Text mode, the failure (a number line only when number is not -1, the
// message when there is one), the advice between two rules, then the
// program ends with exit code 255. The keyboard hook is given back and the
// timer callbacks stop before the process ends.
[[noreturn]] void FatalError(const char* message, int32_t number);

// Writes the ordering notice into the 80x25 text screen and puts the cursor
// at column 0, row 22.
void ShowOrderScreen();

// The fatal-error screen's text as printed, for the screen and for tests.
const char* FatalErrorText(const char* message, int32_t number);
