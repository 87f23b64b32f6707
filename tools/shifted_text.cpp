/*
 * Shifts each byte up by shift modulo 256 to encode and down by it to decode; under
 * NewlineRule::Plain a newline byte is left as it is in both directions, under Shifted it is
 * shifted like any other.
 */
#include "tools/shifted_text.h"

namespace kdzdata {

Bytes ShiftText(const std::string& text, int shift, NewlineRule rule) {
  Bytes out;
  out.reserve(text.size());
  for (char c : text) {
    uint8_t b = uint8_t(c);
    if (b == '\n' && rule == NewlineRule::Plain)
      out.push_back(b);
    else
      out.push_back(uint8_t((b + shift) & 0xFF));
  }
  return out;
}

std::string UnshiftText(const Bytes& data, int shift, NewlineRule rule) {
  std::string out;
  out.reserve(data.size());
  for (uint8_t b : data) {
    if (b == '\n' && rule == NewlineRule::Plain)
      out.push_back('\n');
    else
      out.push_back(char(uint8_t((b - shift) & 0xFF)));
  }
  return out;
}

}  // namespace kdzdata
