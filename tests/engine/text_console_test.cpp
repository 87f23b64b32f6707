// The text console: strings, saved and restored cell rectangles, frames.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/mode13.h"
#include "engine/text_console.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/engine/text_cells_support.h"

namespace {

using text_test::Attr;
using text_test::Char;
// Text memory is 80x25 cells of two bytes each, character then attribute, which makes 4000 bytes.
uint8_t* Cells() { return text_test::TextCells(); }

class TextConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    Text::SetTextMode();
    std::memset(Cells(), 0, 4000);
    // The 64 bytes past text memory are set to 0x5A as a guard, so a test can tell whether
    // anything was written beyond the last cell.
    std::memset(Cells() + 4000, 0x5A, 64);
  }
  void TearDown() override { pc::StopMachine(); }
};

TEST_F(TextConsoleTest, SetTextModeLeavesGraphics) {
  Mode13 screen;
  EnterGraphicsMode();
  EXPECT_EQ(GraphicsMode, 1);
  EXPECT_EQ(Text::SetTextMode(), 0);
  EXPECT_EQ(GraphicsMode, 0);
  // After the switch back, the graphics-mode flag is 0 and CheckMode13 reports a non-zero result.
  EXPECT_NE(CheckMode13(), 0);
}

TEST_F(TextConsoleTest, PutStringRunsOnIntoTheNextRow) {
  // Cells are addressed as row * 80 + column, so the five characters past column 79 continue from
  // column 0 of row 4.
  Text::PutString("0123456789", 0x1F, 75, 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Char(75 + i, 3), '0' + i);
  for (int i = 5; i < 10; ++i) {
    EXPECT_EQ(Char(i - 5, 4), '0' + i);
    EXPECT_EQ(Attr(i - 5, 4), 0x1F);
  }
  // Only the ten characters are written, and the cell after the last one stays 0.
  EXPECT_EQ(Char(5, 4), 0);
}

TEST_F(TextConsoleTest, PutStringStopsAtTheEndOfTextMemory) {
  Text::PutString("ABCDEFGHIJ", 0x07, 76, 24);
  // Only the four cells 76..79 of the last row are written, and the remaining six characters are
  // dropped.
  EXPECT_EQ(Char(79, 24), 'D');
  for (int i = 0; i < 64; ++i) EXPECT_EQ(Cells()[4000 + i], 0x5A);
}

TEST_F(TextConsoleTest, RestoreRectClipsAndSkipsTheCutCells) {
  std::vector<uint8_t> buffer(10 * 2 * 2);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(100 + i);
  // The 10-cell-wide buffer is placed at column -2. Its first two columns of each row are skipped,
  // so screen column c takes buffer column c+2. For example, Char(0, 5) becomes buffer[4], which
  // is 104.
  Text::RestoreRect(buffer.data(), -2, 5, 10, 2);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(Char(c, 5 + r), buffer[(r * 10 + c + 2) * 2]);
      EXPECT_EQ(Attr(c, 5 + r), buffer[(r * 10 + c + 2) * 2 + 1]);
    }
    // Eight visible columns are restored in each row, and column 8 is left untouched.
    EXPECT_EQ(Char(8, 5 + r), 0);
  }
  EXPECT_EQ(Char(79, 4), 0);  // nothing before column 0 wrapped back
}

TEST_F(TextConsoleTest, RestoreRectOffTheScreenDoesNothing) {
  std::vector<uint8_t> buffer(40, 0xAB);
  Text::RestoreRect(buffer.data(), 80, 0, 5, 2);
  Text::RestoreRect(buffer.data(), 0, 25, 5, 2);
  Text::RestoreRect(buffer.data(), -5, 0, 5, 2);
  Text::RestoreRect(buffer.data(), 0, -2, 5, 2);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(Cells()[i], 0);
  // Only the two cells 78 and 79 of row 24 are on the screen, and the row below that would be
  // written falls outside text memory.
  Text::RestoreRect(buffer.data(), 78, 24, 5, 2);  // bottom-right corner only
  EXPECT_EQ(Char(78, 24), 0xAB);
  EXPECT_EQ(Char(79, 24), 0xAB);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(Cells()[4000 + i], 0x5A);
}

TEST_F(TextConsoleTest, SaveAndRestoreRoundTrip) {
  for (int i = 0; i < 4000; ++i) Cells()[i] = uint8_t(i);
  std::vector<uint8_t> buffer(6 * 3 * 2);
  Text::SaveRect(buffer.data(), 10, 10, 6, 3);
  EXPECT_EQ(buffer[0], Char(10, 10));
  EXPECT_EQ(buffer[1], Attr(10, 10));
  // The buffer is saved row-major in character/attribute pairs. Index (2*6+5)*2 = 34 is row 2,
  // column 5 of the rectangle, which is screen cell (15, 12).
  EXPECT_EQ(buffer[(2 * 6 + 5) * 2], Char(15, 12));
  Text::FillRect(10, 10, 6, 3, 'x', 0x70);
  EXPECT_EQ(Char(12, 11), 'x');
  Text::RestoreRect(buffer.data(), 10, 10, 6, 3);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(Cells()[i], uint8_t(i));
}

TEST_F(TextConsoleTest, DrawFrameUsesDoubleLines) {
  // The arguments are left, top, width, height, attribute and fill, so a width of 40 and a height
  // of 4 put the far corner at (39, 8).
  Text::DrawFrame(0, 5, 40, 4, 0x0F, false);
  text_test::ExpectDoubleCorners(0, 5, 39, 8);
  EXPECT_EQ(Char(1, 5), 205);
  EXPECT_EQ(Char(0, 6), 186);
  EXPECT_EQ(Char(39, 7), 186);
  EXPECT_EQ(Char(5, 6), 0);  // no fill
  EXPECT_EQ(Attr(0, 5), 0x0F);
}

TEST_F(TextConsoleTest, SingleFramesAndLinesJoinTheFrameCharactersTheyMeet) {
  struct Cell {
    int column, row;
    uint8_t character;
  };
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<Cell> expected;
  };
  // Each case clears the 4000 cells, draws, and then checks only the listed cells. For lines the
  // last argument chooses the double weight; for frames it chooses filling the inside with spaces.
  const Case cases[] = {
      {"a single frame", [] { Text::DrawSingleFrame(2, 2, 4, 3, 0x1E, false); },
       {{2, 2, 218}, {3, 2, 196}, {5, 2, 191}, {2, 3, 179}, {3, 3, 0}, {5, 3, 179}, {2, 4, 192}, {4, 4, 196},
        {5, 4, 217}}},
      {"a filled single frame", [] { Text::DrawSingleFrame(2, 2, 4, 3, 0x1E, true); }, {{3, 3, ' '}, {4, 3, ' '}}},
      {"a double line across a double frame makes two Ts",
       [] {
         Text::DrawFrame(0, 0, 10, 5, 0x0F, false);
         Text::DrawHorizontalLine(0, 2, 10, 0x0F, true);
       },
       {{0, 2, 204}, {5, 2, 205}, {9, 2, 185}, {0, 1, 186}}},
      {"a single line down a double frame joins its double edges",
       [] {
         Text::DrawFrame(0, 0, 10, 5, 0x0F, false);
         Text::DrawVerticalLine(4, 0, 5, 0x0F, false);
       },
       {{4, 0, 209}, {4, 2, 179}, {4, 4, 207}, {3, 0, 205}}},
      {"lines that cross make a cross of both weights; their ends on blank cells are straight",
       [] {
         Text::DrawHorizontalLine(0, 1, 5, 0x0F, false);
         Text::DrawVerticalLine(2, 0, 3, 0x0F, true);
       },
       {{0, 1, 196}, {2, 0, 186}, {2, 1, 215}, {2, 2, 186}, {4, 1, 196}}},
      {"a line into a single frame's corner keeps the corner's other arm",
       [] {
         Text::DrawSingleFrame(0, 0, 5, 4, 0x0F, false);
         Text::DrawVerticalLine(4, 0, 4, 0x0F, true);
       },
       {{4, 0, 183}, {4, 1, 186}, {4, 3, 189}}},
      {"a line of one cell, and a line running off the screen",
       [] {
         // A one-cell line still uses the horizontal character and leaves its neighbours blank.
         // The five-cell line from column 78 is clipped to two cells.
         Text::DrawHorizontalLine(7, 7, 1, 0x0F, true);
         Text::DrawHorizontalLine(78, 24, 5, 0x0F, false);
       },
       {{7, 7, 205}, {6, 7, 0}, {78, 24, 196}, {79, 24, 196}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(Cells(), 0, 4000);
    c.draw();
    for (const Cell& cell : c.expected) {
      EXPECT_EQ(Char(cell.column, cell.row), cell.character) << cell.column << "," << cell.row;
    }
    EXPECT_EQ(Cells()[4000], 0x5A) << "nothing behind text memory";
  }
  // The attribute check uses the last case, whose clipped line ends at (79, 24) with attribute
  // 0x0F.
  EXPECT_EQ(Attr(78, 24), 0x0F);
}

TEST_F(TextConsoleTest, CursorPosition) {
  Text::SetCursor(7, 12);
  EXPECT_EQ(Text::GetCursorColumn(), 7);
  EXPECT_EQ(Text::GetCursorRow(), 12);
}

// Types the keys (set-1 make codes) a few milliseconds apart, each
// pressed and released.
void Type(std::initializer_list<uint8_t> codes) {
  // Times are in nanoseconds. The first key goes down 5 ms from now and comes up 2 ms later, and
  // each later key follows 5 ms after the one before.
  uint64_t at = pc::Now() + 5'000'000;
  for (uint8_t code : codes) {
    pc::headless::KeyByteAt(at, code);
    // Setting bit 0x80 on a make code gives the release byte for the same key.
    pc::headless::KeyByteAt(at + 2'000'000, uint8_t(code | 0x80));
    at += 5'000'000;
  }
}

constexpr uint8_t k1 = 0x02, k2 = 0x03, k3 = 0x04, kBackspace = 0x0E, kEnter = 0x1C,
                  kEsc = 0x01, kA = 0x1E, kB = 0x30, kSpace = 0x39;

TEST_F(TextConsoleTest, InputLineReadsDigits) {
  Type({k1, kA, k2, kBackspace, k3, kEnter});
  // The letter A is ignored and Backspace removes the 2, which leaves the digits 1 and 3 and a
  // return value of 13.
  EXPECT_EQ(Text::InputLine(10, 3, 5, 0x07), 13);
  EXPECT_EQ(Char(10, 3), '1');
  EXPECT_EQ(Char(11, 3), '3');
  EXPECT_EQ(Char(12, 3), 0);
}

TEST_F(TextConsoleTest, InputLineEscapeAndLengthLimit) {
  Type({k1, kEsc});
  // Escape makes the call return -1 whatever has been typed.
  EXPECT_EQ(Text::InputLine(0, 0, 5, 0x07), -1);
  Type({k1, k2, k3, kEnter});
  // With a limit of two the third digit is refused, so "123" reads as 12. An empty line reads as
  // 0.
  EXPECT_EQ(Text::InputLine(0, 1, 2, 0x07), 12);
  Type({kEnter});
  EXPECT_EQ(Text::InputLine(0, 2, 2, 0x07), 0);
}

TEST_F(TextConsoleTest, InputNameShowsCapitalsAndUnderscores) {
  char name[5];
  Type({kA, kSpace, kB, kA, kB, kBackspace, kEnter});
  // The five-byte buffer holds four characters. Space is stored as an underscore, and the fifth
  // key (B) is refused after "A_BA", so Backspace then takes off the A.
  Text::InputName(name, sizeof name, 20, 10, 0x1F);
  EXPECT_STREQ(name, "A_B");
  EXPECT_EQ(Char(20, 10), 'A');
  EXPECT_EQ(Char(21, 10), '_');
  EXPECT_EQ(Char(22, 10), 'B');
  Type({kA, kB, kEsc});
  Text::InputName(name, sizeof name, 20, 11, 0x1F);
  EXPECT_STREQ(name, "");
  // After Escape the name is empty and the field's first cell reads as a space.
  EXPECT_EQ(Char(20, 11), ' ');
}

}  // namespace
