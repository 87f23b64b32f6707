/*
 * Drives the text screen through BIOS video calls and direct writes to text memory, where each
 * cell is a character byte followed by an attribute byte. All cell writes but FillScreen and
 * RestoreRect go through Put, which drops cells off the screen; RestoreRect clips its own
 * rectangle and FillScreen covers exactly the whole buffer. The two input routines read keys
 * without echo, draw what they accept, move the cursor after it and give up once the machine stops
 * running.
 */
#include "engine/text_console.h"

#include <cctype>
#include <cstring>

#include "engine/mode13.h"
#include "platform/machine.h"

namespace {

// Code page 437 frame characters.
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kDoubleTopLeft = 201;
constexpr uint8_t kDoubleTopRight = 187;
constexpr uint8_t kDoubleBottomLeft = 200;
constexpr uint8_t kDoubleBottomRight = 188;
constexpr uint8_t kDoubleHorizontal = 205;
constexpr uint8_t kDoubleVertical = 186;

constexpr int32_t kCells = kTextColumns * kTextRows;

uint8_t* TextMemory() { return pc::Linear(pc::kTextMemory); }

// The BIOS cursor of page 0: DL column, DH row.
pc::Regs ReadCursor() {
  pc::Regs r;
  r.set_ah(0x03);
  r.ebx = 0;
  pc::Int86(0x10, r);
  return r;
}

bool OnScreen(int32_t column, int32_t row) {
  return column >= 0 && column < kTextColumns && row >= 0 && row < kTextRows;
}

// Every cell write of the console goes through here: nothing outside the
// 80x25 buffer is ever written.
void Put(int32_t column, int32_t row, uint8_t character, uint8_t attribute) {
  if (!OnScreen(column, row)) return;
  uint8_t* cell = TextMemory() + (row * kTextColumns + column) * 2;
  cell[0] = character;
  cell[1] = attribute;
}

}  // namespace

int32_t Text::SetTextMode() {
  pc::Regs r;
  // BIOS function 00h with AL 02h sets text mode 2; GraphicsMode is cleared to record it.
  r.set_ax(0x0002);
  pc::Int86(0x10, r);
  GraphicsMode = 0;
  return 0;
}

void Text::SetCursor(uint8_t column, uint8_t row) {
  pc::Regs r;
  r.set_ah(0x02);
  r.ebx = 0;
  // DH takes the row and DL the column, so row 3, column 10 gives DX 030Ah.
  r.edx = (uint32_t(row) << 8) | column;
  pc::Int86(0x10, r);
}

void Text::HideCursor() {
  // CRTC register 0Ah is the cursor-start register; setting its bit 5 (20h) turns the cursor off.
  pc::Out(0x3D4, 0x0A);
  pc::Out(0x3D5, 0x20);
}

uint8_t Text::GetCursorColumn() { return ReadCursor().dl(); }

uint8_t Text::GetCursorRow() { return ReadCursor().dh(); }

void Text::PutString(const char* text, uint8_t attribute, uint8_t column, uint8_t row) {
  if (text == nullptr) return;
  // Text runs on in cell order, wrapping to the next row: ABCD at column 78, row 0 puts A and B at
  // the end of row 0 and C and D at the start of row 1; writing stops at the last cell.
  int32_t cell = int32_t(row) * kTextColumns + column;
  for (const char* c = text; *c != '\0' && cell < kCells; ++c, ++cell) {
    Put(cell % kTextColumns, cell / kTextColumns, uint8_t(*c), attribute);
  }
}

void Text::PutCell(uint8_t character, uint8_t attribute, uint8_t column, uint8_t row) {
  Put(column, row, character, attribute);
}

uint8_t Text::GetCharacter(uint8_t column, uint8_t row) {
  if (!OnScreen(column, row)) return 0;
  return TextMemory()[(row * kTextColumns + column) * 2];
}

uint8_t Text::GetAttribute(uint8_t column, uint8_t row) {
  if (!OnScreen(column, row)) return 0;
  return TextMemory()[(row * kTextColumns + column) * 2 + 1];
}

void Text::FillScreen(uint8_t character, uint8_t attribute) {
  uint8_t* cell = TextMemory();
  for (int32_t i = 0; i < kCells; ++i) {
    cell[2 * i] = character;
    cell[2 * i + 1] = attribute;
  }
}

void Text::FillRect(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t character,
                    uint8_t attribute) {
  for (int32_t r = row; r < row + height; ++r) {
    for (int32_t c = column; c < column + width; ++c) Put(c, r, character, attribute);
  }
}

void Text::SaveRect(uint8_t* buffer, int32_t column, int32_t row, int32_t width, int32_t height) {
  if (buffer == nullptr) return;
  const uint8_t* memory = TextMemory();
  // The buffer receives width x height character-attribute pairs row by row, 0 for cells off the
  // screen, the layout RestoreRect reads back.
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      const int32_t x = column + c, y = row + r;
      if (OnScreen(x, y)) {
        buffer[0] = memory[(y * kTextColumns + x) * 2];
        buffer[1] = memory[(y * kTextColumns + x) * 2 + 1];
      } else {
        buffer[0] = 0;
        buffer[1] = 0;
      }
      buffer += 2;
    }
  }
}

void Text::RestoreRect(const uint8_t* buffer, int32_t column, int32_t row, int32_t width,
                       int32_t height) {
  if (buffer == nullptr || width <= 0 || height <= 0) return;
  const int32_t right = column + width - 1;
  const int32_t bottom = row + height - 1;
  // A rectangle wholly off the screen writes nothing; otherwise it is clipped to the screen.
  if (bottom < 0 || right < 0 || column > kTextColumns - 1 || row > kTextRows - 1) return;
  const int32_t left = column < 0 ? 0 : column;
  const int32_t top = row < 0 ? 0 : row;
  const int32_t lastColumn = right > kTextColumns - 1 ? kTextColumns - 1 : right;
  const int32_t lastRow = bottom > kTextRows - 1 ? kTextRows - 1 : bottom;
  uint8_t* memory = TextMemory();
  for (int32_t y = top; y <= lastRow; ++y) {
    // The source skips the clipped part: with column -2 and width 5, each row copies from 4 bytes
    // into its saved row, cells 2..4 landing in screen columns 0..2.
    const uint8_t* src = buffer + ((y - row) * width + (left - column)) * 2;
    std::memcpy(memory + (y * kTextColumns + left) * 2, src, size_t(lastColumn - left + 1) * 2);
  }
}

void Text::DrawFrame(int32_t column, int32_t row, int32_t width, int32_t height,
                     uint8_t attribute, bool fill) {
  if (width < 1 || height < 1) return;
  const int32_t right = column + width - 1;
  const int32_t bottom = row + height - 1;
  // The interior is width - 2 by height - 2; for a width or height under 3 FillRect draws nothing.
  if (fill) FillRect(column + 1, row + 1, width - 2, height - 2, ' ', attribute);
  for (int32_t c = column + 1; c < right; ++c) {
    Put(c, row, kDoubleHorizontal, attribute);
    Put(c, bottom, kDoubleHorizontal, attribute);
  }
  for (int32_t r = row + 1; r < bottom; ++r) {
    Put(column, r, kDoubleVertical, attribute);
    Put(right, r, kDoubleVertical, attribute);
  }
  // With width 1 the right corners land on the left corners' cells and replace them.
  Put(column, row, kDoubleTopLeft, attribute);
  Put(right, row, kDoubleTopRight, attribute);
  Put(column, bottom, kDoubleBottomLeft, attribute);
  Put(right, bottom, kDoubleBottomRight, attribute);
}

void Text::DrawAlertBox(uint8_t x, uint8_t y, uint8_t width, uint8_t height, uint8_t faceColour,
                        uint8_t textColour, const char* text) {
  // The face colour becomes the background nibble: face 1 with text 15 gives attribute 1Fh. The
  // fill uses the face colour alone as attribute on full blocks, so the body shows solid face
  // colour.
  const uint8_t attr = uint8_t(faceColour * 16 + textColour);
  const int32_t left = x, top = y, w = width, h = height;
  const int32_t right = left + w - 1, bottom = top + h - 1;
  FillRect(left, top, w, h, kFullBlock, faceColour);
  Put(left, top, kDoubleTopLeft, attr);
  if (w > 2) {
    for (int32_t c = left + 1; c <= right - 1; ++c) Put(c, top, kDoubleHorizontal, attr);
  }
  Put(right, top, kDoubleTopRight, attr);
  if (h > 2) {
    for (int32_t r = top + 1; r <= bottom - 1; ++r) {
      Put(left, r, kDoubleVertical, attr);
      Put(right, r, kDoubleVertical, attr);
    }
  }
  Put(left, bottom, kDoubleBottomLeft, attr);
  if (w > 2) {
    for (int32_t c = left + 1; c <= right - 1; ++c) Put(c, bottom, kDoubleHorizontal, attr);
  }
  Put(right, bottom, kDoubleBottomRight, attr);
  if (text == nullptr) return;
  const int32_t n = int32_t(std::strlen(text));
  const int32_t row = top + h / 2;
  // Centred by integer halves: 6 letters in a box 20 wide start at left + 7, on row top + h / 2;
  // longer text starts left of the box and only its cells within left..right are drawn.
  int32_t column = left + (w - n) / 2;
  // The text stays inside the box: a line longer than the box is cut.
  for (const char* c = text; *c != '\0'; ++c, ++column) {
    if (column >= left && column <= right) Put(column, row, uint8_t(*c), attr);
  }
}

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// The next key without echo; -1 once the machine has stopped. The second
// byte of an extended key is read and dropped (0 is returned for it).
int NextKey() {
  if (!pc::MachineRunning()) return -1;
  const int key = pc::ReadKeyNoEcho();
  // The machine is checked again after the read, since it may stop while waiting for a key.
  if (!pc::MachineRunning()) return -1;
  if (key == 0) {
    pc::ReadKeyNoEcho();
    return 0;
  }
  return key;
}

}  // namespace

int32_t Text::InputLine(uint8_t column, uint8_t row, int32_t maxLength, uint8_t attribute) {
  // At most nine digits, so the value stays within 999999999 and fits in int32_t.
  if (maxLength > 9) maxLength = 9;
  int32_t length = 0;
  int32_t value = 0;
  SetCursor(column, row);
  for (;;) {
    const int key = NextKey();
    // Escape or a stopped machine gives -1; Enter with no digits gives 0.
    if (key == -1 || key == kKeyEscape) return -1;
    if (key == kKeyEnter) return value;
    if (key == kKeyBackspace) {
      if (length > 0) {
        --length;
        // Dividing by 10 drops the last digit typed: 472 becomes 47.
        value /= 10;
        Put(column + length, row, ' ', attribute);
        SetCursor(uint8_t(column + length), row);
      }
    } else if (key >= '0' && key <= '9' && length < maxLength) {
      Put(column + length, row, uint8_t(key), attribute);
      value = value * 10 + (key - '0');
      ++length;
      SetCursor(uint8_t(column + length), row);
    }
  }
}

void Text::InputName(char* buffer, int32_t size, uint8_t column, uint8_t row, uint8_t attribute) {
  if (buffer == nullptr || size < 1) return;
  int32_t length = 0;
  buffer[0] = '\0';
  SetCursor(column, row);
  for (;;) {
    const int key = NextKey();
    if (key == -1 || key == kKeyEnter) return;
    if (key == kKeyEscape) {
      // Escape blanks what was typed and leaves an empty name; Enter keeps the buffer as typed.
      for (int32_t i = 0; i < length; ++i) Put(column + i, row, ' ', attribute);
      buffer[0] = '\0';
      SetCursor(column, row);
      return;
    }
    if (key == kKeyBackspace) {
      if (length > 0) {
        buffer[--length] = '\0';
        Put(column + length, row, ' ', attribute);
        SetCursor(uint8_t(column + length), row);
      }
      continue;
    }
    char c;
    // Letters are stored upper-case and a space as '_'; every other key is ignored.
    if (std::isalpha(key)) {
      c = char(std::toupper(key));
    } else if (key == ' ') {
      c = '_';
    } else {
      continue;
    }
    // At most size - 1 characters are kept, leaving room for the terminating NUL; with size 1
    // nothing is accepted.
    if (length >= size - 1) continue;
    buffer[length++] = c;
    buffer[length] = '\0';
    Put(column + length - 1, row, uint8_t(c), attribute);
    SetCursor(uint8_t(column + length), row);
  }
}
