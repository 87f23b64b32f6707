/*
 * Encodes code-page-437 characters as UTF-8 through the platform's Unicode table, one at a time or
 * repeated.
 */
#include "game/terminal_text.h"

#include "platform/text_screen.h"

void AppendCp437(std::string& out, uint8_t c) {
  const char32_t u = pc::Cp437ToUnicode(c);
  // One byte below 0x80, two below 0x800, and three otherwise.
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

std::string RepeatCp437(uint8_t c, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) AppendCp437(text, c);
  return text;
}
