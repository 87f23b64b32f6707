// The text console's single-line frame and its lines that join the frame
// characters already on the screen.
#include "engine/text_console.h"

#include "platform/machine.h"

namespace {

// The arms of a code page 437 frame character: 0 none, 1 single, 2 double.
struct FrameCharacter {
  uint8_t code;
  uint8_t up, down, left, right;
};

constexpr FrameCharacter kFrameCharacters[] = {
    {179, 1, 1, 0, 0}, {186, 2, 2, 0, 0}, {196, 0, 0, 1, 1}, {205, 0, 0, 2, 2},  // straight lines
    {218, 0, 1, 0, 1}, {201, 0, 2, 0, 2}, {213, 0, 1, 0, 2}, {214, 0, 2, 0, 1},  // top-left corners
    {191, 0, 1, 1, 0}, {187, 0, 2, 2, 0}, {184, 0, 1, 2, 0}, {183, 0, 2, 1, 0},  // top-right
    {192, 1, 0, 0, 1}, {200, 2, 0, 0, 2}, {212, 1, 0, 0, 2}, {211, 2, 0, 0, 1},  // bottom-left
    {217, 1, 0, 1, 0}, {188, 2, 0, 2, 0}, {190, 1, 0, 2, 0}, {189, 2, 0, 1, 0},  // bottom-right
    {195, 1, 1, 0, 1}, {204, 2, 2, 0, 2}, {198, 1, 1, 0, 2}, {199, 2, 2, 0, 1},  // T to the right
    {180, 1, 1, 1, 0}, {185, 2, 2, 2, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0},  // T to the left
    {194, 0, 1, 1, 1}, {203, 0, 2, 2, 2}, {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1},  // T downwards
    {193, 1, 0, 1, 1}, {202, 2, 0, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},  // T upwards
    {197, 1, 1, 1, 1}, {206, 2, 2, 2, 2}, {216, 1, 1, 2, 2}, {215, 2, 2, 1, 1},  // crosses
};

struct Arms {
  uint8_t up = 0, down = 0, left = 0, right = 0;
};

Arms ArmsOf(uint8_t code) {
  for (const FrameCharacter& f : kFrameCharacters) {
    if (f.code == code) return {f.up, f.down, f.left, f.right};
  }
  return {};
}

uint8_t CodeOf(const Arms& a) {
  for (const FrameCharacter& f : kFrameCharacters) {
    if (f.up == a.up && f.down == a.down && f.left == a.left && f.right == a.right) return f.code;
  }
  return ' ';
}

// Adds the arms of a line of `weight` along one axis to the cell's own:
// the line's axis takes the line's weight, the other keeps the cell's. A
// lone arm becomes a straight line.
void JoinCell(int32_t column, int32_t row, bool horizontal, bool toStart, bool toEnd, uint8_t weight,
              uint8_t attribute) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  Arms a = ArmsOf(Text::GetCharacter(uint8_t(column), uint8_t(row)));
  uint8_t& start = horizontal ? a.left : a.up;
  uint8_t& end = horizontal ? a.right : a.down;
  start = start != 0 || toStart ? weight : 0;
  end = end != 0 || toEnd ? weight : 0;
  uint8_t& acrossStart = horizontal ? a.up : a.left;
  uint8_t& acrossEnd = horizontal ? a.down : a.right;
  if ((acrossStart != 0) + (acrossEnd != 0) + (start != 0) + (end != 0) < 2) {
    acrossStart = acrossEnd = 0;
    start = end = weight;
  }
  Text::PutCell(CodeOf(a), attribute, uint8_t(column), uint8_t(row));
}

void DrawLine(int32_t column, int32_t row, int32_t length, uint8_t attribute, bool doubleLine,
              bool horizontal) {
  const uint8_t weight = doubleLine ? 2 : 1;
  for (int32_t i = 0; i < length; ++i) {
    JoinCell(horizontal ? column + i : column, horizontal ? row : row + i, horizontal, i > 0, i < length - 1,
             weight, attribute);
  }
}

}  // namespace

void Text::DrawSingleFrame(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t attribute,
                           bool fill) {
  if (width < 1 || height < 1) return;
  const int32_t right = column + width - 1;
  const int32_t bottom = row + height - 1;
  const auto put = [&](int32_t c, int32_t r, uint8_t code) {
    if (c >= 0 && c < kTextColumns && r >= 0 && r < kTextRows) PutCell(code, attribute, uint8_t(c), uint8_t(r));
  };
  if (fill) FillRect(column + 1, row + 1, width - 2, height - 2, ' ', attribute);
  for (int32_t c = column + 1; c < right; ++c) {
    put(c, row, 196);
    put(c, bottom, 196);
  }
  for (int32_t r = row + 1; r < bottom; ++r) {
    put(column, r, 179);
    put(right, r, 179);
  }
  put(column, row, 218);
  put(right, row, 191);
  put(column, bottom, 192);
  put(right, bottom, 217);
}

void Text::DrawHorizontalLine(int32_t column, int32_t row, int32_t length, uint8_t attribute, bool doubleLine) {
  DrawLine(column, row, length, attribute, doubleLine, true);
}

void Text::DrawVerticalLine(int32_t column, int32_t row, int32_t length, uint8_t attribute, bool doubleLine) {
  DrawLine(column, row, length, attribute, doubleLine, false);
}
