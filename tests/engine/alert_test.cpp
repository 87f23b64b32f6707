// Alert boxes in both display modes: sizes, placement, stacking and the
// exact restore of what they covered.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/alert.h"
#include "engine/draw_primitives.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/text_console.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/engine/text_cells_support.h"

namespace {

// Every graphics check reads video memory through this pointer. The off-screen page test shows
// that page 1 is held elsewhere, in PageTable[1].
uint8_t* Video() { return pc::Linear(pc::kVideoMemory); }
using text_test::Attr;
using text_test::Char;
using text_test::TextCells;

// The copy runs guard bytes past the end. A comparison therefore also catches stray writes beyond
// the page. For example, Snapshot(Video(), kPageBytes, 1536) covers the page and the 1536 bytes
// marked with 0x5A in SetUp.
std::vector<uint8_t> Snapshot(const uint8_t* from, size_t bytes, size_t guard) {
  return std::vector<uint8_t>(from, from + bytes + guard);
}

class GraphicsAlertTest : public ::testing::Test {
 protected:
  // The machine must be running before Mode13 is built. Page 0 is selected so that the pattern
  // below lands on the page the boxes draw to.
  void SetUp() override {
    pc::StartMachine({});
    screen_ = std::make_unique<Mode13>();
    EnterGraphicsMode();
    ASSERT_EQ(SelectPage(0), 0);
    // A pattern that differs at every pixel of a row, and the memory past
    // the page marked so that any stray write shows.
    for (int i = 0; i < kPageBytes; ++i) Video()[i] = uint8_t(i * 13 + i / 320);
    // The 1536 guard bytes share one value, so any write past the page shows as a changed byte.
    std::memset(Video() + kPageBytes, 0x5A, 1536);
  }
  // The screen object goes before the machine stops, the reverse of the order in SetUp.
  void TearDown() override {
    screen_.reset();
    pc::StopMachine();
  }
  std::unique_ptr<Mode13> screen_;
};

TEST_F(GraphicsAlertTest, SizesFromTheText) {
  Alert alert;
  // A 20-character line gives a 180 by 28 box here. The 30-character text-mode box below comes out
  // 34 by 5, so the size follows the text length.
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "12345678901234567890", 1);
  ASSERT_EQ(alert.count, 1);
  EXPECT_EQ(alert.boxes[0].x, 10);
  EXPECT_EQ(alert.boxes[0].y, 40);
  EXPECT_EQ(alert.boxes[0].width, 180);
  EXPECT_EQ(alert.boxes[0].height, 28);
  // While the box is open it holds a copy of what it covers. CloseAll uses that copy to restore
  // the screen.
  EXPECT_NE(alert.boxes[0].saved, nullptr);
  alert.CloseAll();
}

TEST_F(GraphicsAlertTest, AWideBoxIsCutAtTheRightEdgeOfTheScreen) {
  const auto before = Snapshot(Video(), kPageBytes, 1536);
  Alert alert;
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, std::string(50, 'W').c_str(), 1);
  // Fifty characters would run past the screen, so the width stops at 320 - 10 = 310.
  EXPECT_EQ(alert.boxes[0].width, 310);
  const auto during = Snapshot(Video(), kPageBytes, 1536);
  for (size_t i = 0; i < during.size(); ++i) {
    const int x = int(i % 320), y = int(i / 320);
    // The box covers rows 40 to 67 (28 high) from x = 10 to the right edge. Guard bytes past
    // kPageBytes never count as inside, so they must match.
    const bool inBox = i < size_t(kPageBytes) && x >= 10 && y >= 40 && y < 68;
    if (!inBox) {
      ASSERT_EQ(during[i], before[i]) << "x " << x << " y " << y;
    }
  }
  alert.CloseAll();
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 1536), before);
}

TEST_F(GraphicsAlertTest, ABoxAtTheBottomIsCutToTheScreen) {
  const auto before = Snapshot(Video(), kPageBytes, 1536);
  Alert alert;
  alert.Open(300, 190, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 1);
  // The box is cut at the corner: 320 - 300 = 20 wide and 200 - 190 = 10 high.
  EXPECT_EQ(alert.boxes[0].width, 20);
  EXPECT_EQ(alert.boxes[0].height, 10);
  // The cut box must not write into the guard bytes, even though it ends at the last pixel of the
  // page.
  EXPECT_EQ(std::memcmp(Video() + kPageBytes, before.data() + kPageBytes, 1536), 0);
  alert.CloseAll();
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 1536), before);
}

TEST_F(GraphicsAlertTest, CloseAllRestoresExactlyWhatTheBoxesCovered) {
  const auto before = Snapshot(Video(), kPageBytes, 0);
  Alert alert;
  alert.CloseAll();  // nothing open: nothing happens
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), before);
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "First line", 1);
  alert.Open(10, 80, 20, 10, 12, 15, 18, 90, "Second line", 1);
  alert.Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 1);
  EXPECT_EQ(alert.count, 3);
  EXPECT_NE(Snapshot(Video(), kPageBytes, 0), before);
  alert.CloseAll();
  EXPECT_EQ(alert.count, 0);
  // Every slot is cleared, including those never used, not just the three that were open.
  for (const AlertBox& box : alert.boxes) EXPECT_EQ(box.saved, nullptr);
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), before);
}

TEST_F(GraphicsAlertTest, AFifthBoxClosesTheFourFirst) {
  const auto before = Snapshot(Video(), kPageBytes, 0);
  Alert alert;
  // Four boxes start at y = 10, 50, 90 and 130. At 28 rows each, they end at row 157.
  for (int i = 0; i < 4; ++i) alert.Open(10, 10 + 40 * i, 20, 10, 12, 15, 18, 90, "Box", 1);
  EXPECT_EQ(alert.count, 4);
  alert.Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 1);
  // Opening a fifth box first closes the four, so the new one takes slot 0 and slot 4 stays empty.
  EXPECT_EQ(alert.count, 1);
  EXPECT_EQ(alert.boxes[0].x, 200);
  EXPECT_EQ(alert.boxes[4].saved, nullptr);
  // The four are gone: their pixels are back.
  for (int y = 0; y < 170; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Video()[y * 320 + x], before[y * 320 + x]);
  }
  alert.CloseAll();
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), before);
}

TEST_F(GraphicsAlertTest, BoxesLeftOpenStayOnTheScreenWhenTheStackGoes) {
  std::vector<uint8_t> during;
  {
    Alert alert;
    alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "Left open", 1);
    // The Alert goes out of scope here with its box still open.
    during = Snapshot(Video(), kPageBytes, 0);
  }
  // Nothing restored; the saved background is released (the leak checker
  // of the test run would report it otherwise).
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), during);
}

TEST_F(GraphicsAlertTest, ABoxOnAnOffScreenPageLeavesTheScreenAlone) {
  const auto before = Snapshot(Video(), kPageBytes, 0);
  // With page 1 selected, drawing goes to PageTable[1] and not to video memory.
  ASSERT_EQ(SelectPage(1), 0);
  std::memset(PageTable[1], 3, kPageBytes);
  Alert alert;
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "Off screen", 1);
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), before);
  // Pixel (50,50) lies inside the box (x from 10, rows 40 to 67), so it can no longer be 3.
  EXPECT_NE(PageTable[1][50 * 320 + 50], 3);
  alert.CloseAll();
  for (int i = 0; i < kPageBytes; ++i) ASSERT_EQ(PageTable[1][i], 3);
}

TEST_F(GraphicsAlertTest, ABoxSavedInGraphicsModeIsDroppedInTextMode) {
  Alert alert;
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "Mode change", 1);
  // The display is now text mode, so the saved pixels no longer fit the screen.
  Text::SetTextMode();
  std::memset(TextCells(), 0x11, 4000);
  alert.CloseAll();  // must not read the pixel buffer as text cells
  EXPECT_EQ(alert.count, 0);
  EXPECT_EQ(alert.boxes[0].saved, nullptr);
  // 4000 bytes are the 80 by 25 cells at two bytes each. Not one of them may change.
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(TextCells()[i], 0x11);
}

TEST_F(GraphicsAlertTest, AClosingBoxWaitsForAKeyReleaseAndClosesTheSet) {
  const auto before = Snapshot(Video(), kPageBytes, 0);
  // The hook lasts for the whole test, so it is in place while the last Open waits.
  KeyboardHook hook;
  const uint64_t press = pc::Now() + 50'000'000;
  const uint64_t release = press + 200'000'000;
  pc::headless::KeyByteAt(press, 0x1E);
  // The release byte is the press byte with the high bit 0x80 set.
  pc::headless::KeyByteAt(release, 0x9E);
  Alert alert;
  alert.Open(10, 40, 20, 10, 12, 15, 18, 90, "Something went wrong", 1);
  // The last argument is 0 here, where the other tests pass 1. With 0, Open returns only after the
  // key release, and by then the whole set of boxes is closed.
  alert.Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 0);
  EXPECT_GE(pc::Now(), release);
  EXPECT_EQ(alert.count, 0);
  EXPECT_EQ(Snapshot(Video(), kPageBytes, 0), before);
}

// ---- Text mode ---------------------------------------------------------------------

class TextAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    Text::SetTextMode();
    for (int i = 0; i < 4000; ++i) TextCells()[i] = uint8_t(i * 7 + 1);
    // The 96 bytes past the cells are marked so that writes past the text screen show.
    std::memset(TextCells() + 4000, 0x5A, 96);
  }
  void TearDown() override { pc::StopMachine(); }
};

TEST_F(TextAlertTest, BoxOfThirtyCharacters) {
  const auto before = Snapshot(TextCells(), 4000, 96);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  Alert alert;
  // The box is 30 + 4 = 34 columns wide, spanning columns 12 to 45, and 5 rows high, spanning rows
  // 4 to 8.
  alert.Open(12, 4, 5, 2, 7, 7, 7, 4, text.c_str(), 1);
  ASSERT_EQ(alert.count, 1);
  EXPECT_EQ(alert.boxes[0].width, 34);
  EXPECT_EQ(alert.boxes[0].height, 5);
  // Text on row 6 from column 14, red on light grey.
  for (int i = 0; i < 30; ++i) {
    // The text starts two cells in from the box corner: row 4 + 2 and column 12 + 2.
    EXPECT_EQ(Char(14 + i, 6), text[i]);
    // In the standard attribute byte, 0x74 is background 7 and foreground 4.
    EXPECT_EQ(Attr(14 + i, 6), 0x74);
  }
  // Double-line frame.
  text_test::ExpectDoubleCorners(12, 4, 45, 8);
  EXPECT_EQ(Char(20, 4), 205);
  EXPECT_EQ(Char(20, 8), 205);
  EXPECT_EQ(Char(12, 6), 186);
  EXPECT_EQ(Char(45, 6), 186);
  EXPECT_EQ(Attr(12, 4), 0x74);
  // Face: full blocks in the face colour.
  EXPECT_EQ(Char(13, 5), 219);
  EXPECT_EQ(Attr(13, 5), 7);
  // Outside untouched.
  EXPECT_EQ(Char(11, 6), before[(6 * 80 + 11) * 2]);
  EXPECT_EQ(Char(46, 6), before[(6 * 80 + 46) * 2]);
  alert.CloseAll();
  EXPECT_EQ(Snapshot(TextCells(), 4000, 96), before);
}

TEST_F(TextAlertTest, ABoxNearTheRightEdgeStaysOnTheScreen) {
  const auto before = Snapshot(TextCells(), 4000, 96);
  Alert alert;
  alert.Open(60, 23, 5, 1, 7, 7, 7, 4, "A MESSAGE THAT IS TOO LONG", 1);
  // A 26-character message would pass column 80, so the box is cut to 80 - 60 = 20 columns and 25
  // - 23 = 2 rows.
  EXPECT_EQ(alert.boxes[0].width, 20);
  EXPECT_EQ(alert.boxes[0].height, 2);
  const auto during = Snapshot(TextCells(), 4000, 96);
  for (size_t i = 0; i < during.size(); ++i) {
    const int cell = int(i / 2), c = cell % 80, r = cell / 80;
    const bool inBox = i < 4000 && c >= 60 && r >= 23;
    if (!inBox) {
      ASSERT_EQ(during[i], before[i]) << c << "," << r;
    }
  }
  alert.CloseAll();
  EXPECT_EQ(Snapshot(TextCells(), 4000, 96), before);
}

TEST_F(TextAlertTest, StackOfBoxesRestoresTheTextScreen) {
  const auto before = Snapshot(TextCells(), 4000, 96);
  Alert alert;
  alert.Open(12, 4, 5, 2, 7, 7, 7, 4, "First", 1);
  alert.Open(12, 10, 5, 1, 7, 7, 7, 4, "Second", 1);
  alert.Open(50, 18, 5, 1, 7, 7, 7, 4, "<ANY INPUT>", 1);
  // "<ANY INPUT>" has 11 characters, so the width is 11 + 4 = 15, the same rule as 30 + 4 = 34
  // above.
  EXPECT_EQ(alert.boxes[2].width, 15);
  EXPECT_EQ(alert.boxes[2].height, 3);
  alert.CloseAll();
  EXPECT_EQ(Snapshot(TextCells(), 4000, 96), before);
}

}  // namespace
