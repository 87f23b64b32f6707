// The 80x25 text screen of the test machine, cell by cell.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/machine.h"

namespace text_test {

inline uint8_t* TextCells() { return pc::Linear(pc::kTextMemory); }
inline uint8_t Char(int column, int row) { return TextCells()[(row * 80 + column) * 2]; }
inline uint8_t Attr(int column, int row) { return TextCells()[(row * 80 + column) * 2 + 1]; }

// The four corners of a double-line frame from (left, top) to (right, bottom).
inline void ExpectDoubleCorners(int left, int top, int right, int bottom) {
  EXPECT_EQ(Char(left, top), 201);
  EXPECT_EQ(Char(right, top), 187);
  EXPECT_EQ(Char(left, bottom), 200);
  EXPECT_EQ(Char(right, bottom), 188);
}

}  // namespace text_test
