// The program's standard output as the PC's console (see console_output.cpp).
#pragma once
#include <cstdint>

namespace pc::detail {

// Puts the console in place of the program's standard output and standard
// error; while the machine runs in a text mode, what is printed on either
// also lands on the text screen.
void AttachConsole();
// Gives the program back its standard streams as they were.
void DetachConsole();
// Whether the 80x25 cells `text` are exactly what the console's printing
// left on the screen, so that the host's streams already hold them.
bool ScreenIsConsoleOutput(const uint8_t* text);

}  // namespace pc::detail
