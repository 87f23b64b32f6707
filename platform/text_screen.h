// The 80x25 text screen as terminal text.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// Unicode code point of a code-page-437 character.
char32_t Cp437ToUnicode(uint8_t c);
// The 80x25 cells (character, attribute) as UTF-8 lines: trailing blanks
// of each row and trailing empty rows dropped, every row ended by "\n".
std::string TextScreenToUtf8(const uint8_t* cells);

}  // namespace pc
