/*
 * Checks the scrolling-text screen from its colour table to whole playback. ScrollTextColour maps
 * a line kind and a row to a palette index, and DrawScrollLine places one line by its first
 * character. ReadScrollLine and AdvanceScrollLines pull unshifted lines from a file into the
 * ScrollLines slots, and PlayScrollText runs them frame by frame on the timer. The line tests
 * select and clear page 0 before drawing and read it back through Screen. The file tests must free
 * the slots they allocate, and the playback tests measure the timer ticks spent and the palette
 * and timer slots left behind.
 */
#include "game/scroll_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/page_flip.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;

struct ColourCase {
  int32_t kind;
  int32_t y;
  int32_t colour;
};

// The cases pin the ramps. For kind 0, rows 23..47 give y-22 (47 gives 25), rows 48..79 climb as
// 160+(y-48) to 191 and hold there to row 120, then fall one per row (161 gives 150). Kinds 1 and
// 2 climb from 224 and 96 instead. From row 162 every kind gives 37-(y-162), so row 198 gives 1.
TEST(ScrollTextColour, RowBoundariesOfEveryKind) {
  const ColourCase cases[] = {
      {0, 0, 0},    {0, 22, 0},    {0, 23, 1},    {0, 47, 25},   {0, 48, 160},  {0, 79, 191},
      {0, 80, 191}, {0, 119, 191}, {0, 120, 191}, {0, 161, 150}, {0, 162, 37},  {0, 190, 9},
      {0, 198, 1},  {1, 47, 25},   {1, 48, 224},  {1, 79, 255},  {1, 100, 255}, {1, 120, 255},
      {1, 158, 217}, {1, 161, 214}, {1, 162, 37}, {1, 198, 1},   {2, 22, 0},    {2, 48, 96},
      {2, 79, 127}, {2, 108, 127}, {2, 158, 89},  {2, 161, 86},  {2, 162, 37},  {2, 198, 1},
  };
  for (const ColourCase& c : cases)
    EXPECT_EQ(ScrollTextColour(c.kind, c.y), c.colour) << "kind " << c.kind << " row " << c.y;
}

class ScrollLineTest : public FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    SelectPage(0);
    ClearPage(0);
  }
  // Leftmost and rightmost columns of the rows y..y+7 holding any colour.
  static std::pair<int32_t, int32_t> Extent(int32_t y) {
    // These starting values mean nothing was found: a blank band returns (320, -1), so tests check
    // .second == -1.
    int32_t left = 320, right = -1;
    // The row < 200 bound keeps a band that starts near the bottom from reading past the last row.
    for (int32_t row = y; row < y + 8 && row < 200; ++row) {
      for (int32_t x = 0; x < 320; ++x) {
        if (Screen(x, row) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    return {left, right};
  }
};

// Lines whose glyphs are solid blocks (character 219) show exactly their cells.
std::string Blocks(char kind, int n) { return std::string(1, kind) + std::string(size_t(n), '\xDB') + "\n"; }

TEST_F(ScrollLineTest, PlacementByKind) {
  struct Case {
    char kind;
    int n;
    int32_t left;
    int32_t right;
  } cases[] = {
      {'L', 3, 0, 23}, {'R', 1, 312, 319}, {'C', 1, 156, 163}, {'R', 40, 0, 319}, {'C', 40, 0, 319},
      {'C', 5, 140, 179},
  };
  for (const auto& c : cases) {
    ClearPage(0);
    DrawScrollLine(Blocks(c.kind, c.n).c_str(), 100);
    EXPECT_EQ(Extent(100), std::make_pair(c.left, c.right)) << c.kind << c.n;
    // 191 is kind 0's plateau value at row 100, so all three alignments take kind 0's colours at
    // their own row.
    EXPECT_EQ(Screen(c.left, 100), 191) << c.kind << c.n;
  }
}

TEST_F(ScrollLineTest, OtherKindsAndEmptyLinesShowNothing) {
  // The kind is the first character and is case-sensitive: lower-case 'l', a space, a lone newline
  // and 'x' draw nothing, even when blocks follow.
  for (const char* line : {"\n", "lower case\n", " spaced\n", " ", "x\xDB\xDB\n"}) {
    ClearPage(0);
    DrawScrollLine(line, 100);
    EXPECT_EQ(Extent(100).second, -1) << line;
  }
}

// A title takes its text colour from kind 1 at the underline row y+8 and its underline from kind 2
// at that row, while 'L' uses kind 0 at its own row. At y=150 the title shows 217 (kind 1, row
// 158) but 'L' shows 161 (kind 0, row 150).
TEST_F(ScrollLineTest, TitleColoursComeFromTheUnderlineRow) {
  DrawScrollLine(Blocks('T', 2).c_str(), 100);
  // Two characters: the text from x 152 to 167.
  EXPECT_EQ(Screen(152, 100), 255);
  // The underline runs from one column left of the text to under its last column.
  EXPECT_EQ(Screen(151, 108), 127);
  EXPECT_EQ(Screen(167, 108), 127);
  EXPECT_EQ(Screen(168, 108), 0);
  EXPECT_EQ(Screen(150, 108), 0);
  ClearPage(0);
  DrawScrollLine(Blocks('T', 2).c_str(), 150);
  EXPECT_EQ(Screen(152, 150), 217);
  EXPECT_EQ(Screen(155, 158), 89);
  ClearPage(0);
  DrawScrollLine(Blocks('L', 2).c_str(), 150);
  EXPECT_EQ(Screen(0, 150), 161);
  ClearPage(0);
  // At y=190 the underline row is 198, where every kind gives 1.
  DrawScrollLine(Blocks('T', 2).c_str(), 190);
  EXPECT_EQ(Screen(152, 190), 1);
  EXPECT_EQ(Screen(155, 198), 1);
}

TEST_F(ScrollLineTest, AFullWidthTitleKeepsItsUnderlineOnThePage) {
  // The extra left column of the underline would fall at -1, yet both edge columns still hold the
  // underline colour.
  DrawScrollLine(Blocks('T', 40).c_str(), 100);
  EXPECT_EQ(Screen(0, 108), 127);
  EXPECT_EQ(Screen(319, 108), 127);
  EXPECT_EQ(Screen(319, 107), 255);  // the row above, the text's last row
}

TEST_F(ScrollLineTest, TextIsDrawnOnlyBetweenRowsOneAnd190) {
  for (int32_t y : {0, 191, 195}) {
    ClearPage(0);
    DrawScrollLine(Blocks('L', 2).c_str(), y);
    EXPECT_EQ(Extent(y).second, -1) << y;
  }
  // Extent cannot tell a row-1 line from no line, because kind 0 gives 0 there, so this case reads
  // the pixel itself.
  ClearPage(0);
  DrawScrollLine(Blocks('L', 2).c_str(), 1);
  EXPECT_EQ(Screen(0, 1), 0);  // grey 0 at the top: drawn in black
}

class ScrollFileTest : public FlowScreenTest {
 protected:
  FILE* Open(const std::string& plain) {
    // Shifted(..., true) stores the text the way the reader expects to undo it, and the handle is
    // kept for TearDown to close.
    WriteFile("lines.bin", Shifted(plain, true));
    file_ = std::fopen("lines.bin", "rb");
    return file_;
  }
  void TearDown() override {
    if (file_ != nullptr) std::fclose(file_);
    // Each slot is freed with delete[] and nulled, so the global ScrollLines is back to null slots
    // after the test.
    for (char*& slot : ScrollLines) {
      delete[] slot;
      slot = nullptr;
    }
    FlowScreenTest::TearDown();
  }
  void MakeSlots() {
    for (char*& slot : ScrollLines) {
      slot = new char[kScrollSlotBytes];
      // A single space stands for a blank line; slot 0 still holds it after two advances.
      std::strcpy(slot, " ");
    }
  }
  FILE* file_ = nullptr;
};

TEST_F(ScrollFileTest, LinesAreReadUnshiftedWithTheirNewline) {
  FILE* f = Open("LOne\nCTwo\nTlast without end");
  EXPECT_EQ(ReadScrollLine(f), 0);
  EXPECT_STREQ(ScrollReadBuffer, "LOne\n");
  EXPECT_EQ(ReadScrollLine(f), 0);
  EXPECT_STREQ(ScrollReadBuffer, "CTwo\n");
  // A last line with no newline reads as -1, like end of file, and reading again stays at -1.
  EXPECT_EQ(ReadScrollLine(f), -1);
  EXPECT_EQ(ReadScrollLine(f), -1);
}

TEST_F(ScrollFileTest, AnOverlongLineIsCutAndTheNextLineStaysWhole) {
  const std::string longText(300, 'W');
  FILE* f = Open("L" + longText + "\nCnext\n");
  EXPECT_EQ(ReadScrollLine(f), 0);
  // The read stops one byte short of the buffer with a newline in its last place; the rest of the
  // long line is dropped rather than returned as the next line.
  EXPECT_EQ(std::strlen(ScrollReadBuffer), size_t(kScrollReadBytes - 1));
  EXPECT_EQ(ScrollReadBuffer[kScrollReadBytes - 2], '\n');
  EXPECT_EQ(ReadScrollLine(f), 0);
  EXPECT_STREQ(ScrollReadBuffer, "Cnext\n");
}

TEST_F(ScrollFileTest, SlotsMoveUpAndAnOverlongLineIsCutToTheScreenWidth) {
  MakeSlots();
  FILE* f = Open("L" + std::string(60, 'A') + "\nRshort\n");
  // Each advance moves every slot up one and reads into slot 19. The 60 'A's are cut to 40, which
  // at eight columns each fill the 320 columns, and the kind and newline are kept.
  ASSERT_EQ(AdvanceScrollLines(f), 0);
  EXPECT_EQ(std::string(ScrollLines[19]), "L" + std::string(40, 'A') + "\n");
  ASSERT_EQ(AdvanceScrollLines(f), 0);
  EXPECT_EQ(std::string(ScrollLines[18]), "L" + std::string(40, 'A') + "\n");
  EXPECT_STREQ(ScrollLines[19], "Rshort\n");
  EXPECT_STREQ(ScrollLines[0], " ");
  // At end of file the return is 1 and slot 19 keeps its line.
  EXPECT_EQ(AdvanceScrollLines(f), 1);
  EXPECT_STREQ(ScrollLines[19], "Rshort\n");
}

class PlayScrollTextTest : public FlowScreenTest {
 protected:
  void Run() {
    const uint32_t before = TimerTicks;
    PlayScrollText();
    ticks_ = TimerTicks - before;
  }
  bool EverySlotFree() const {
    for (const TimerSlot& slot : TimerSlots)
      if (slot.callback == &FlipFullPageCallback && slot.taken == 0) return false;
    return true;
  }
  static bool HoldsScrollPalette() {
    // The palette is four 64-entry ramps: grey, blue, green and yellow. For example, entry 64+6
    // must be {0,0,6}. So kind 0's 160..191 lie in green, kind 1's 224..255 in yellow and kind 2's
    // 96..127 in blue.
    for (int32_t s = 0; s < 64; ++s) {
      if (Dac(s) != std::vector<uint8_t>{uint8_t(s), uint8_t(s), uint8_t(s)}) return false;
      if (Dac(64 + s) != std::vector<uint8_t>{0, 0, uint8_t(s)}) return false;
      if (Dac(128 + s) != std::vector<uint8_t>{0, uint8_t(s), 0}) return false;
      if (Dac(192 + s) != std::vector<uint8_t>{uint8_t(s), uint8_t(s), 0}) return false;
    }
    return true;
  }
  uint32_t ticks_ = 0;
};

TEST_F(PlayScrollTextTest, AMissingFileEndsAtOnceWithTheScrollPaletteSet) {
  Run();
  // A missing file still loads the palette and returns in under 5 ticks, leaving every ScrollLines
  // slot null.
  EXPECT_LT(ticks_, 5u);
  EXPECT_TRUE(HoldsScrollPalette());
  EXPECT_TRUE(EverySlotFree());
  for (char* slot : ScrollLines) EXPECT_EQ(slot, nullptr);
}

TEST_F(PlayScrollTextTest, AnEmptyFileShowsNineBlankFrames) {
  WriteFile(ScrollTextFileName, "");
  Run();
  // Nine frames of at least one flip period each, and no tenth.
  EXPECT_GE(ticks_, 9u * 6u - 6u);
  EXPECT_LT(ticks_, 10u * 6u + 12u);
  EXPECT_TRUE(HoldsScrollPalette());
  EXPECT_TRUE(EverySlotFree());
}

TEST_F(PlayScrollTextTest, AOneLineFileShowsItsLineTenFramesFromRow190Up) {
  WriteFile(ScrollTextFileName, Shifted("L\xDB\n", true));
  Run();
  // The last page drawn holds the line's tenth frame, at row 181.
  const int32_t last = DrawingPage == 1 ? 2 : 1;
  // Rows 180 and 189 are blank, so the line occupies exactly rows 181..188 (190 minus nine steps).
  EXPECT_EQ(PagePixel(last, 0, 181), ScrollTextColour(0, 181));
  EXPECT_EQ(PagePixel(last, 0, 180), 0);
  EXPECT_EQ(PagePixel(last, 0, 189), 0);
  // The bound allows nineteen six-tick periods less one, ten more than the empty file's nine.
  EXPECT_GE(ticks_, 19u * 6u - 6u);
  EXPECT_TRUE(EverySlotFree());
}

TEST_F(PlayScrollTextTest, ALineWithoutItsNewlineIsNeverShown) {
  // Consistent with ReadScrollLine's -1 for a line without its newline, neither page gets a pixel
  // in column 0.
  WriteFile(ScrollTextFileName, Shifted("L\xDB", true));
  Run();
  for (int32_t page : {1, 2})
    for (int32_t y = 0; y < 200; ++y) ASSERT_EQ(PagePixel(page, 0, y), 0) << page << " " << y;
}

TEST_F(PlayScrollTextTest, AKeyEndsItWithinAFrameAndStaysPending) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "CLine\n";
  WriteFile(ScrollTextFileName, Shifted(text, true));
  // The key arrives at tick 100 while 200 lines are still queued; the run must end within 12 ticks
  // with LastScanCode still holding it.
  PressIn(100, 0x1E);
  Run();
  EXPECT_GE(ticks_, 100u);
  EXPECT_LT(ticks_, 100u + 12u);
  EXPECT_NE(LastScanCode, -1);
  EXPECT_TRUE(EverySlotFree());
  EXPECT_TRUE(HoldsScrollPalette());
}

}  // namespace
