// Mode13's operations on text cells: the 80x25 grid laid over the 320x200
// screen, 4 pixels wide and 8 high.
#include "engine/draw_primitives.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "platform/machine.h"

namespace {

constexpr int32_t kCellWidth = 4;
constexpr int32_t kCellHeight = 8;
constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kMostDigits = 9;

uint8_t Foreground(uint8_t attribute) { return attribute & 0x0F; }
uint8_t Background(uint8_t attribute) { return uint8_t(attribute >> 4); }

// The outline of a rectangle given by its corner pixels; a horizontal line
// leaves out its right end, which the vertical line on that side draws.
void Outline(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
  DrawLineFrom(left, top, right, top, colour);
  DrawLineFrom(right, top, right, bottom, colour);
  DrawLineFrom(left, bottom, right, bottom, colour);
  DrawLineFrom(left, top, left, bottom, colour);
}

// Lines `inset` pixels in from the cell rectangle's left and right edges
// and `inset` + 2 in from its top and bottom: through the middle of the
// border cells for an inset of 1.
void CellFrame(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t attribute, bool fill,
               const int32_t* insets, int32_t lines) {
  if (width < 1 || height < 1) return;
  const int32_t x = kCellWidth * column;
  const int32_t y = kCellHeight * row;
  const int32_t w = kCellWidth * width;
  const int32_t h = kCellHeight * height;
  if (fill) FillRectAt(x, y, w, h, Background(attribute));
  for (int32_t i = 0; i < lines; ++i) {
    const int32_t in = insets[i];
    Outline(x + in, y + in + 2, x + w - 1 - in, y + h - 3 - in, Foreground(attribute));
  }
}

// The next key of the keyboard interrupt as a character: '0' to '9', 8
// (Backspace), 13 (Enter), 27 (Esc), 0 for any other key, -1 once the
// machine has stopped. Releases and prefix bytes are passed over.
int32_t NextCellKey() {
  if (KeyboardHookOff == 1) {
    if (!pc::MachineRunning()) return -1;
    const int key = pc::ReadKeyNoEcho();
    return pc::MachineRunning() ? key : -1;
  }
  LastScanCode = -1;
  for (;;) {
    if (!pc::MachineRunning()) return -1;
    const int32_t code = LastScanCode;
    if (code != -1) {
      LastScanCode = -1;
      if (code >= 2 && code <= 10) return '1' + (code - 2);
      if (code == 11) return '0';
      if (code == 14) return 8;
      if (code == 28) return 13;
      if (code == 1) return 27;
      if (code < 128) return 0;
    }
    pc::Idle();
  }
}

}  // namespace

void Mode13::PutCellString(const char* text, uint8_t attribute, int32_t column, int32_t row) {
  if (text == nullptr) return;
  int32_t x = kCellWidth * column;
  for (const char* c = text; *c != '\0'; ++c, x += kGlyphWidth) {
    ::DrawTextOpaque(c, 1, x, kCellHeight * row, Foreground(attribute), Background(attribute));
  }
}

void Mode13::DrawCellFrame(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t attribute,
                           bool fill) {
  const int32_t insets[] = {1};
  CellFrame(column, row, width, height, attribute, fill, insets, 1);
}

void Mode13::DrawCellDoubleFrame(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t attribute,
                                 bool fill) {
  const int32_t insets[] = {0, 2};
  CellFrame(column, row, width, height, attribute, fill, insets, 2);
}

int32_t Mode13::InputCellLine(int32_t column, int32_t row, int32_t maxLength, uint8_t attribute) {
  if (maxLength > kMostDigits) maxLength = kMostDigits;
  const int32_t x = kCellWidth * column;
  const int32_t y = kCellHeight * row;
  const auto show = [&](int32_t at, char c) {
    const char cell[2] = {c, 0};
    ::DrawTextOpaque(cell, 1, x + kGlyphWidth * at, y, Foreground(attribute), Background(attribute));
  };
  int32_t length = 0;
  int32_t value = 0;
  show(0, '_');
  for (;;) {
    const int32_t key = NextCellKey();
    if (key == -1 || key == 27 || key == 13) {
      show(length, ' ');
      return key == 13 ? value : -1;
    }
    if (key == 8) {
      if (length > 0) {
        show(length, ' ');
        --length;
        value /= 10;
        show(length, '_');
      }
    } else if (key >= '0' && key <= '9' && length < maxLength) {
      show(length, char(key));
      value = value * 10 + (key - '0');
      ++length;
      show(length, '_');
    }
  }
}
