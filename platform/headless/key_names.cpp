// Key names of the input scripts and their set-1 scan codes.
#include <cstdlib>
#include <map>

#include "platform/headless/script.h"

namespace pc::headless {
namespace {

// Built once on first use, by a lambda initialising a function-local static; each later call
// shares the same map.
const std::map<std::string, int>& Names() {
  // Codes above 0xFF carry the E0 prefix (grey keys).
  static const std::map<std::string, int> names = [] {
    // Values are set-1 make codes; a grey key is 0x100 plus its make code, so 0x148 stands for E0
    // 48.
    std::map<std::string, int> n = {
        {"esc", 0x01},       {"minus", 0x0C},     {"equals", 0x0D},   {"backspace", 0x0E},
        {"tab", 0x0F},       {"lbracket", 0x1A},  {"rbracket", 0x1B}, {"enter", 0x1C},
        {"ctrl", 0x1D},      {"semicolon", 0x27}, {"quote", 0x28},    {"grave", 0x29},
        {"lshift", 0x2A},    {"backslash", 0x2B}, {"comma", 0x33},    {"period", 0x34},
        {"slash", 0x35},     {"rshift", 0x36},    {"kpstar", 0x37},   {"alt", 0x38},
        {"space", 0x39},     {"capslock", 0x3A},  {"numlock", 0x45},  {"scrolllock", 0x46},
        {"kp7", 0x47},       {"kp8", 0x48},       {"kp9", 0x49},      {"kpminus", 0x4A},
        {"kp4", 0x4B},       {"kp5", 0x4C},       {"kp6", 0x4D},      {"kpplus", 0x4E},
        {"kp1", 0x4F},       {"kp2", 0x50},       {"kp3", 0x51},      {"kp0", 0x52},
        {"kpperiod", 0x53},  {"f11", 0x57},       {"f12", 0x58},
        {"up", 0x148},       {"down", 0x150},     {"left", 0x14B},    {"right", 0x14D},
        {"home", 0x147},     {"end", 0x14F},      {"pgup", 0x149},    {"pgdn", 0x151},
        {"insert", 0x152},   {"delete", 0x153},   {"kpenter", 0x11C}, {"kpslash", 0x135},
        {"rctrl", 0x11D},    {"ralt", 0x138}};
    const char* digits = "1234567890";
    // Top row digits run 1 to 9 then 0, so "1" is 0x02 and "0" is 0x0B.
    for (int i = 0; i < 10; ++i) n[std::string(1, digits[i])] = 0x02 + i;
    const char* rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first[3] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
      // Each letter row has consecutive codes: "q" is 0x10, "a" is 0x1E, "m" is 0x2C + 6 = 0x32.
      for (int i = 0; rows[r][i]; ++i) n[std::string(1, rows[r][i])] = first[r] + i;
    }
    // f1 to f10 are 0x3B to 0x44; f11 and f12 are not contiguous with them, so the table lists
    // them.
    for (int f = 1; f <= 10; ++f) n[std::string("f").append(std::to_string(f))] = 0x3A + f;
    return n;
  }();
  return names;
}

}  // namespace

std::vector<uint8_t> KeyCodes(const std::string& key) {
  auto it = Names().find(key);
  int code = -1;
  if (it != Names().end()) {
    code = it->second;
  } else if (key.size() > 2 && key.size() <= 8 && key[0] == '0' && (key[1] == 'x' || key[1] == 'X') &&
             key.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
    // A make code 01-7F, or E0 and a make code as one number (0xE048, the
    // grey up key).
    const long v = std::strtol(key.c_str() + 2, nullptr, 16);
    // At most six hex digits, so v always fits a long; a value in neither range leaves code at -1
    // and the key unknown.
    if (v >= 0x01 && v <= 0x7F) code = int(v);
    if (v >= 0xE001 && v <= 0xE07F) code = 0x100 | int(v & 0x7F);
  }
  if (code < 0) return {};
  // Every grey code's low byte is below 0x80, so the mask keeps it whole: 0x11C gives E0 1C.
  if (code > 0xFF) return {0xE0, uint8_t(code & 0x7F)};
  return {uint8_t(code)};
}

}  // namespace pc::headless
