// Code-page-437 characters written to the terminal: the boxes and rules
// that the program prints on standard output are drawn with the PC's own
// line characters, which a terminal shows as their Unicode forms.
#pragma once
#include <cstdint>
#include <string>

// Appends character `c` of code page 437 to `out` in UTF-8.
void AppendCp437(std::string& out, uint8_t c);
// `count` copies of character `c` in UTF-8.
std::string RepeatCp437(uint8_t c, size_t count);
