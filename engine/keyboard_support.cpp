/*
 * Maps scan codes to character values through a table filled in the constructor, with -1 for codes
 * that have none. Wait takes codes from the keyboard interrupt's LastScanCode: it skips releases
 * and left Shift, may wait for the key's release, and then translates the press.
 */
#include "engine/keyboard_support.h"

#include "engine/keyboard_interrupt.h"
#include "platform/machine.h"

namespace {

constexpr int32_t kLeftShift = 42;
constexpr int32_t kLeftArrow = 75;
constexpr int32_t kRightArrow = 77;

struct CodeRange {
  int first;
  const char* values;  // one character per scan code from `first` on
};

}  // namespace

KeyBoardSupport::KeyBoardSupport() {
  for (int32_t& v : table_) v = -1;
  table_[1] = 27;
  const char* digits = "1234567890-=";
  for (int i = 0; digits[i]; ++i) table_[2 + i] = digits[i];
  table_[14] = 8;
  table_[15] = 9;
  // Each string fills consecutive scan codes from its first one, so 'A' lands at 30 and 'L' at 38.
  const CodeRange rows[] = {{16, "QWERTYUIOP[]"}, {30, "ASDFGHJKL;,`"}, {43, "\\ZXCVBNM,./"}};
  for (const CodeRange& row : rows) {
    for (int i = 0; row.values[i]; ++i) table_[row.first + i] = row.values[i];
  }
  table_[28] = 13;
  table_[57] = 32;
  table_[59] = 59;  // F1 to F4 read as their own scan codes
  table_[60] = 60;
  table_[61] = 61;
  table_[62] = 62;
  table_[72] = 47;  // keypad 8 (Up)
  table_[73] = 43;  // keypad 9 (PgUp)
  table_[75] = 44;  // keypad 4 (Left)
  table_[77] = 45;  // keypad 6 (Right)
  table_[80] = 46;  // keypad 2 (Down)
  table_[81] = 42;  // keypad 3 (PgDn)
}

KeyBoardSupport::~KeyBoardSupport() = default;

int32_t KeyBoardSupport::ToAscii(int32_t code) const {
  if (code < 1 || code > 255) return -1;
  if (code >= 128) return table_[code - 128];
  return table_[code];
}

int32_t KeyBoardSupport::Wait(bool releaseArrows) {
  LastScanCode = -1;
  // With the hook off, the DOS key read's result is returned as it is, without going through the
  // table.
  if (KeyboardHookOff == 1) return pc::ReadKeyNoEcho();
  int32_t code;
  for (;;) {
    while (LastScanCode == -1) pc::Idle();
    code = LastScanCode;
    if (code >= 128 || code == kLeftShift) {
      LastScanCode = -1;
      continue;
    }
    break;
  }
  LastScanCode = -1;
  // In GetKey, Left and Right return at once. Every other key, and every key in GetKeyReleased,
  // first waits for its release code, the press plus 128.
  if (releaseArrows || (code != kLeftArrow && code != kRightArrow)) {
    while (LastScanCode != code + 128) pc::Idle();
  }
  const int32_t result = ToAscii(code);
  // Cleared again, so that a release already waited for is not taken by the next reader.
  LastScanCode = -1;
  return result;
}

int32_t KeyBoardSupport::GetKey() { return Wait(false); }

int32_t KeyBoardSupport::GetKeyReleased() { return Wait(true); }
