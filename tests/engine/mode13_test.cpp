// The screen object: pages, selection, clears, copies, 8x8 text, the
// graphics alert box and the tear-down.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

// Linear address of pc::kVideoMemory, which is also PageTable[0], the visible page.
uint8_t* Video() { return pc::Linear(pc::kVideoMemory); }

class Mode13Test : public ::testing::Test {
 protected:
  // The object is made before EnterGraphicsMode. TearDown destroys it before StopMachine, because
  // the last destruction frees the page buffers and leaves graphics mode.
  void SetUp() override {
    pc::StartMachine({});
    screen_ = std::make_unique<Mode13>();
    EnterGraphicsMode();
  }
  void TearDown() override {
    screen_.reset();
    pc::StopMachine();
  }
  // The glyph rows of a character in the machine's font.
  static const uint8_t* Glyph(uint8_t code) {
    // Each font table word holds a segment in its high 16 bits and an offset in its low 16. Codes
    // from 128 use the high table, indexed by code & 0x7F at 8 bytes a glyph, one byte a row with
    // the leftmost pixel in bit 7. For example, 0xDB is byte 728 of the high table.
    const uint32_t table = code >= 128 ? FontTableHigh : FontTableLow;
    return pc::Linear(pc::SegOff(uint16_t(table >> 16), uint16_t(table)) + 8 * (code & 0x7F));
  }
  std::unique_ptr<Mode13> screen_;
};

// Mode13Count counts live objects. Page 0 is the screen, pages 1 and 2 are two distinct buffers,
// and drawing starts out aimed at the screen.
TEST_F(Mode13Test, ConstructionAllocatesTwoPagesAndDrawsOnTheScreen) {
  EXPECT_EQ(Mode13Count, 1);
  EXPECT_EQ(PageTable[0], Video());
  EXPECT_NE(PageTable[1], nullptr);
  EXPECT_NE(PageTable[2], nullptr);
  EXPECT_NE(PageTable[1], PageTable[2]);
  EXPECT_EQ(DrawTarget, Video());
  EXPECT_EQ(std::string(screen_->name), "Mode_13");
  EXPECT_EQ(GraphicsMode, 1);
  EXPECT_EQ(CheckMode13(), 0);
  EXPECT_EQ(CheckVga(), 0);
}

// A rejected number returns -1 and leaves page 1 selected. With page 2 selected, pixel (5, 6), at
// offset 6 * 320 + 5, lands only in that buffer.
TEST_F(Mode13Test, SelectPageRejectsNumbersOutsideTheThreePages) {
  ASSERT_EQ(SelectPage(1), 0);
  for (int bad : {3, -1, 100}) {
    EXPECT_EQ(SelectPage(bad), -1);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(DrawTarget, PageTable[1]);
  }
  EXPECT_EQ(screen_->SelectPage(2), 0);
  EXPECT_EQ(DrawTarget, PageTable[2]);
  FillRectAt(5, 6, 1, 1, 77);
  EXPECT_EQ(PageTable[2][6 * 320 + 5], 77);
  EXPECT_EQ(Video()[6 * 320 + 5], 0);
  EXPECT_EQ(GetPage(), 2);
}

// Offsets 0, 31999 and 63999 sample the start, middle and last byte of the 64000-byte page.
// Clearing page 1 leaves the screen's 5s and page 2's zeros alone.
TEST_F(Mode13Test, ClearPageFillsOnlyTheSelectedPage) {
  ASSERT_EQ(SelectPage(0), 0);
  screen_->ClearPage(5);
  for (int i : {0, 31999, 63999}) EXPECT_EQ(Video()[i], 5);
  ASSERT_EQ(SelectPage(1), 0);
  ClearPage(9);
  for (int i : {0, 31999, 63999}) {
    EXPECT_EQ(PageTable[1][i], 9);
    EXPECT_EQ(Video()[i], 5);
    EXPECT_EQ(PageTable[2][i], 0);
  }
}

TEST_F(Mode13Test, PageCopiesMoveTheRightRows) {
  // Each byte names its source row: row r of page 1 holds r (at most 199), and row r of page 2
  // holds 200 + r % 50.
  for (int i = 0; i < kPageBytes; ++i) {
    PageTable[1][i] = uint8_t(i / 320);          // row number
    PageTable[2][i] = uint8_t(200 + i / 320 % 50);
  }
  std::memset(Video(), 0xAA, kPageBytes);
  // The Low copies leave screen rows 0 to 19 alone and move page rows 0 to 179 down by 20. So
  // screen row 25 reads 5, and row 199 shows page row 179.
  CopyPage1ToScreenLow();
  for (int y = 0; y < 20; ++y) EXPECT_EQ(Video()[y * 320 + 7], 0xAA) << y;
  for (int y = 20; y < 200; ++y) EXPECT_EQ(Video()[y * 320 + 7], y - 20) << y;

  // The full copy maps row to row, so screen row y shows 200 + y % 50.
  CopyPage2ToScreen();
  for (int y = 0; y < 200; ++y) EXPECT_EQ(Video()[y * 320 + 300], 200 + y % 50);

  std::memset(Video(), 0xAA, kPageBytes);
  CopyPage2ToScreenLow();
  EXPECT_EQ(Video()[19 * 320], 0xAA);
  EXPECT_EQ(Video()[20 * 320], 200);
  EXPECT_EQ(Video()[199 * 320 + 319], 200 + 179 % 50);

  screen_->ShowPage1();
  for (int y = 0; y < 200; ++y) EXPECT_EQ(Video()[y * 320 + 1], y);
}

TEST_F(Mode13Test, AMissingPageBufferIsNeverWrittenThrough) {
  // With page 1's buffer null, selecting page 1 fails and the screen stays selected. Each copy
  // from page 1 is skipped, so the screen keeps its 3s.
  uint8_t* kept = PageTable[1];
  PageTable[1] = nullptr;  // as after a failed allocation
  std::memset(Video(), 3, kPageBytes);
  EXPECT_EQ(SelectPage(1), -1);
  EXPECT_EQ(CurrentPage, 0);
  EXPECT_EQ(DrawTarget, Video());
  ClearPage(8);  // clears the selected screen page, not the missing one
  EXPECT_EQ(Video()[100], 8);
  std::memset(Video(), 3, kPageBytes);
  CopyPage1ToScreen();
  CopyPage1ToScreenLow();
  screen_->ShowPage1Low();
  EXPECT_EQ(Video()[0], 3);
  EXPECT_EQ(Video()[63999], 3);
  PageTable[1] = kept;
}

TEST_F(Mode13Test, DrawTextStopsAtCountOrTheEndOfText) {
  // The arguments are text, count, x, y and colour, and characters go 8 pixels apart. With count 2
  // the third cell stays as cleared, count 50 stops at the end of "AB", and count 0 draws nothing.
  std::memset(Video(), 0, kPageBytes);
  DrawText("ABC", 2, 10, 20, 15);
  // Checks one 8x8 cell: set font bits must be in the colour, and clear bits must still be 0 from
  // the memset.
  auto glyphAt = [](const uint8_t* rows, int x, int y, int colour) {
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool set = rows[r] & (0x80 >> c);
        if (Video()[(y + r) * 320 + x + c] != (set ? colour : 0)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(glyphAt(Glyph('A'), 10, 20, 15));
  EXPECT_TRUE(glyphAt(Glyph('B'), 18, 20, 15));
  EXPECT_TRUE(glyphAt(Glyph(' '), 26, 20, 15));  // 'C' not drawn: nothing there

  std::memset(Video(), 0, kPageBytes);
  screen_->DrawText("AB", 50, 0, 0, 4);
  EXPECT_TRUE(glyphAt(Glyph('A'), 0, 0, 4));
  EXPECT_TRUE(glyphAt(Glyph('B'), 8, 0, 4));
  for (int y = 0; y < 8; ++y) {
    for (int x = 16; x < 64; ++x) EXPECT_EQ(Video()[y * 320 + x], 0);
  }
  std::memset(Video(), 0, kPageBytes);
  DrawText("A", 0, 0, 0, 4);
  EXPECT_TRUE(glyphAt(Glyph(' '), 0, 0, 4));
}

TEST_F(Mode13Test, DrawTextOpaquePaintsTheBackground) {
  std::memset(Video(), 0, kPageBytes);
  // The last two arguments are foreground 12 and background 34. The 16 columns cover both cells,
  // and every clear bit of either glyph must read 34.
  screen_->DrawTextOpaque("\xDB ", 2, 40, 40, 12, 34);  // full block, then a space
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 16; ++c) {
      const uint8_t* rows = Glyph(c < 8 ? 0xDB : ' ');
      const bool set = rows[r] & (0x80 >> (c % 8));
      EXPECT_EQ(Video()[(40 + r) * 320 + 40 + c], set ? 12 : 34);
    }
  }
}

// One expected pixel: its position and the colour it must hold after a draw.
struct Probe {
  int x, y;
  uint8_t colour;
};

TEST_F(Mode13Test, TextCellStringsAndFramesLieOnTheCellGrid) {
  // The glyph of `code` drawn opaque at (x, y), as probes.
  const auto glyph = [this](uint8_t code, int x, int y, uint8_t fg, uint8_t bg) {
    std::vector<Probe> probes;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) probes.push_back({x + c, y + r, (Glyph(code)[r] & (0x80 >> c)) ? fg : bg});
    }
    return probes;
  };
  // Attribute 0x1F gives foreground 15 (low nibble) on background 1 (high nibble). Columns are 4
  // pixels wide and rows 8 high, so column 10, row 3 is pixel (40, 24), yet each character still
  // takes 8 pixels.
  std::vector<Probe> text = glyph('A', 40, 24, 15, 1);
  for (const Probe& p : glyph('B', 48, 24, 15, 1)) text.push_back(p);
  // The pixel after 'B' stays 0, so the string is not padded.
  text.push_back({56, 24, 0});
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<Probe> probes;
  };
  // Cells (10, 5) to (15, 7): pixels (40, 40) to (63, 63).
  const Case cases[] = {
      {"a string at column 10, row 3: x 40, y 24, 8 pixels a character",
       [] { Mode13::PutCellString("AB", 0x1F, 10, 3); }, text},
      {"a single frame through the middle of its border cells",
       [] { Mode13::DrawCellFrame(10, 5, 6, 3, 0x2E, false); },
       {{41, 43, 14}, {62, 43, 14}, {41, 60, 14}, {62, 60, 14}, {50, 43, 14}, {41, 50, 14}, {62, 50, 14},
        {50, 60, 14}, {40, 43, 0}, {42, 44, 0}, {63, 43, 0}, {50, 42, 0}, {50, 61, 0}}},
      {"filled: the whole rectangle in the background colour under the line",
       [] { Mode13::DrawCellFrame(10, 5, 6, 3, 0x2E, true); },
       {{40, 40, 2}, {42, 44, 2}, {63, 63, 2}, {41, 43, 14}, {64, 63, 0}, {63, 64, 0}, {39, 40, 0}}},
      {"a double frame: two outlines 2 pixels apart",
       [] { Mode13::DrawCellDoubleFrame(10, 5, 6, 3, 0x2E, false); },
       {{40, 42, 14}, {63, 42, 14}, {40, 61, 14}, {63, 61, 14}, {42, 44, 14}, {61, 44, 14}, {42, 59, 14},
        {61, 59, 14}, {50, 42, 14}, {50, 44, 14}, {50, 43, 0}, {41, 50, 0}, {50, 40, 0}, {50, 45, 0}}},
      {"a frame running off the screen is cut", [] { Mode13::DrawCellFrame(78, 24, 4, 2, 0x0F, true); },
       {{313, 195, 15}, {319, 195, 15}, {313, 199, 15}, {312, 195, 0}}},
  };
  // Each case starts from a black screen, so a probe expecting 0 shows the draw left that pixel
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(Video(), 0, kPageBytes);
    c.draw();
    for (const Probe& p : c.probes) EXPECT_EQ(Video()[p.y * 320 + p.x], p.colour) << p.x << "," << p.y;
  }
}

TEST_F(Mode13Test, TextCellInputTakesDigitsFromTheKeyboardInterrupt) {
  // The input reads its keys from the keyboard interrupt, so the hook must be installed.
  KeyboardHook hook;
  constexpr uint8_t k1 = 0x02, k2 = 0x03, k3 = 0x04, k0 = 0x0B, kBackspace = 0x0E, kEnter = 0x1C, kEsc = 0x01,
                    kA = 0x1E;
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;  // make codes, each pressed and released
    int32_t maxLength;
    int32_t result;
    const char* shown;  // the cells from the input's position afterwards
  };
  const Case cases[] = {
      {"digits, a letter passed over, Backspace", {k1, kA, k2, kBackspace, k3, kEnter}, 5, 13, "13 "},
      {"the longest number", {k1, k2, k3, k0, kEnter}, 9, 1230, "1230 "},
      {"no more than maxLength digits", {k1, k2, k3, kEnter}, 2, 12, "12 "},
      {"Enter alone", {kEnter}, 4, 0, " "},
      {"Esc", {k1, kEsc}, 4, -1, "1 "},
      {"a grey key's prefix and the releases are no keys", {0xE0, k2, kEnter}, 4, 2, "2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(Video(), 0, kPageBytes);
    // Keys start 5 ms ahead and follow every 5 ms, with each release 2 ms after its press.
    uint64_t at = pc::Now() + 5'000'000;
    for (uint8_t code : c.keys) {
      pc::headless::KeyByteAt(at, code);
      // The 0xE0 prefix gets no release byte of its own.
      if (code != 0xE0) pc::headless::KeyByteAt(at + 2'000'000, uint8_t(code | 0x80));
      at += 5'000'000;
    }
    // Column 20, row 10 is pixel (80, 80). The result is the typed number, 0 for Enter alone or -1
    // for Esc. Digits past maxLength are ignored, so typing 1, 2, 3 with a limit of 2 gives 12.
    EXPECT_EQ(Mode13::InputCellLine(20, 10, c.maxLength, 0x3A), c.result);
    // Attribute 0x3A paints set bits in 10 and clear bits in 3, and cell i starts at x 80 + 8 * i.
    // Each expected string ends with a cell that must read as a space.
    for (int i = 0; c.shown[i] != 0; ++i) {
      const uint8_t* rows = Glyph(uint8_t(c.shown[i]));
      for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
          const uint8_t want = (rows[r] & (0x80 >> b)) ? 10 : 3;
          ASSERT_EQ(Video()[(80 + r) * 320 + 80 + 8 * i + b], want) << "character " << i;
        }
      }
    }
  }
}

TEST_F(Mode13Test, LoadPaletteSetsAllEntries) {
  uint8_t palette[768];
  // Values stay in 0 to 63, the range of a 6-bit VGA DAC component. Entry i takes red, green and
  // blue from offset 3 * i.
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i % 64);
  LoadPalette(palette);
  for (int i : {0, 1, 128, 255}) {
    uint8_t r, g, b;
    GraphicsParams.index = uint8_t(i);
    GraphicsParams.redOut = &r;
    GraphicsParams.greenOut = &g;
    GraphicsParams.blueOut = &b;
    GetDacEntry();
    EXPECT_EQ(r, palette[3 * i]);
    EXPECT_EQ(g, palette[3 * i + 1]);
    EXPECT_EQ(b, palette[3 * i + 2]);
  }
  // The out pointers aim at this test's locals, so they are cleared before the locals go out of
  // scope.
  GraphicsParams.redOut = GraphicsParams.greenOut = GraphicsParams.blueOut = nullptr;
}

// Time since the start of the latest 70 Hz refresh, whose first moments are
// the vertical retrace.
uint64_t SinceRefreshStart(uint64_t now) {
  // k is the index of the 1/70 s refresh period holding now. The added 1000 ns stops truncation
  // from misplacing a boundary. At now = 14285714, the truncated start of period 1, 14285714 * 70
  // = 999999980 would give k = 0. With the offset, 14286714 * 70 = 1000069980 gives k = 1 and a
  // result of 0.
  const uint64_t k = (now + 1000) * 70 / 1'000'000'000u;
  return now - k * 1'000'000'000u / 70;
}

TEST_F(Mode13Test, WaitRetraceStartReturnsAtTheBeginningOfARetrace) {
  // Both waits must end within 10 µs of a refresh start, with the second more than 10 ms after the
  // first. So WaitRetrace waits for a later retrace instead of returning inside the same one.
  WaitRetraceStart();
  const uint64_t first = pc::Now();
  EXPECT_LT(SinceRefreshStart(first), 10'000u);
  screen_->WaitRetrace();
  const uint64_t second = pc::Now();
  EXPECT_LT(SinceRefreshStart(second), 10'000u);
  EXPECT_GT(second - first, 10'000'000u);
}

// ---- The graphics alert box ----------------------------------------------------

TEST_F(Mode13Test, AlertBoxTextIsCentred) {
  std::memset(Video(), 0, kPageBytes);
  // The arguments are x, y, width, height, upper edge colour, face, lower edge colour, text colour
  // and text. The 11 characters take 88 of the box's 100 pixels, leaving 12, hence 6 on the left.
  DrawAlertBox(50, 60, 100, 20, 12, 15, 18, 90, "<ANY INPUT>");
  // Text starts at x + 6 and row y + 7: the first column of '<' shows the
  // glyph's bits in colour 90 on face colour 15.
  const uint8_t* rows = Glyph('<');
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool set = rows[r] & (0x80 >> c);
      EXPECT_EQ(Video()[(67 + r) * 320 + 56 + c], set ? 90 : 15) << r << "," << c;
    }
  }
}

TEST_F(Mode13Test, AlertBoxBevel) {
  std::memset(Video(), 0, kPageBytes);
  const int x = 10, y = 10, w = 20, h = 12;
  // Distinct colours 1 to 4 let each probe tell which part painted it. A null text draws the box
  // alone.
  DrawAlertBox(x, y, w, h, 1, 2, 3, 4, nullptr);
  auto at = [](int px, int py) { return Video()[py * 320 + px]; };
  // Top rows in the upper colour except where the left edge's lines come later.
  EXPECT_EQ(at(x + 5, y), 1);
  EXPECT_EQ(at(x + 5, y + 1), 1);
  // Right edge, two columns, upper colour.
  EXPECT_EQ(at(x + w - 1, y + 5), 1);
  EXPECT_EQ(at(x + w - 2, y + 5), 1);
  // Left edge, two columns, lower colour.
  EXPECT_EQ(at(x, y + 5), 3);
  EXPECT_EQ(at(x + 1, y + 5), 3);
  // Bottom rows, lower colour.
  EXPECT_EQ(at(x + 5, y + h - 1), 3);
  EXPECT_EQ(at(x + 5, y + h - 2), 3);
  // The corners where the colours meet on a diagonal.
  EXPECT_EQ(at(x, y), 3);
  EXPECT_EQ(at(x + 1, y), 1);
  EXPECT_EQ(at(x + 1, y + 1), 3);
  // Bottom right: the bottom rows leave out their right end pixels, so the
  // right edge keeps them.
  EXPECT_EQ(at(x + w - 1, y + h - 1), 1);
  EXPECT_EQ(at(x + w - 2, y + h - 1), 3);
  EXPECT_EQ(at(x + w - 1, y + h - 2), 1);
  EXPECT_EQ(at(x + w - 2, y + h - 2), 1);
  EXPECT_EQ(at(x + w - 3, y + h - 2), 3);
  // Face inside; nothing outside.
  EXPECT_EQ(at(x + 5, y + 5), 2);
  EXPECT_EQ(at(x - 1, y + 5), 0);
  EXPECT_EQ(at(x + w, y + 5), 0);
  EXPECT_EQ(at(x + 5, y - 1), 0);
  EXPECT_EQ(at(x + 5, y + h), 0);
}

TEST_F(Mode13Test, AlertBoxTextNeverLeavesTheBox) {
  std::memset(Video(), 0, kPageBytes);
  // Forty characters in a 100-pixel box at the right edge of the screen.
  DrawAlertBox(220, 180, 100, 20, 1, 2, 3, 4, "0123456789012345678901234567890123456789");
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 220 && y >= 180;
      if (!inside) {
      ASSERT_EQ(Video()[y * 320 + x], 0) << x << "," << y;
    }
    }
  }
}

// ---- Tear-down --------------------------------------------------------------------

TEST(Mode13LifeTest, LastDeleteWithAnOffScreenPageSelectedLeavesNoFreedTarget) {
  // The last delete, with page 1 selected, frees both buffers, selects the screen again and leaves
  // graphics mode without clearing the screen.
  pc::StartMachine({});
  {
    auto screen = std::make_unique<Mode13>();
    EnterGraphicsMode();
    std::memset(Video(), 6, kPageBytes);
    ASSERT_EQ(SelectPage(1), 0);
    screen.reset();
  }
  EXPECT_EQ(Mode13Count, 0);
  EXPECT_EQ(PageTable[1], nullptr);
  EXPECT_EQ(PageTable[2], nullptr);
  EXPECT_EQ(CurrentPage, 0);
  EXPECT_EQ(DrawTarget, Video());
  EXPECT_EQ(GraphicsMode, 0);
  EXPECT_NE(CheckMode13(), 0);
  EXPECT_EQ(Video()[500], 6);  // the screen was not selected: left as it was
  // Drawing after the tear-down goes to the screen, never into freed memory.
  FillRectAt(0, 0, 320, 200, 1);
  ClearPage(2);
  pc::StopMachine();
}

TEST(Mode13LifeTest, LastDeleteWithTheScreenSelectedClearsIt) {
  pc::StartMachine({});
  // The page buffers live while any object does. The last delete, with the screen selected, also
  // clears it to 0.
  auto first = std::make_unique<Mode13>();
  auto second = std::make_unique<Mode13>();
  EXPECT_EQ(Mode13Count, 2);
  EnterGraphicsMode();
  uint8_t* page1 = PageTable[1];
  second.reset();
  EXPECT_EQ(PageTable[1], page1);  // pages live while one object does
  EXPECT_EQ(GraphicsMode, 1);
  std::memset(Video(), 6, kPageBytes);
  ASSERT_EQ(SelectPage(0), 0);
  first.reset();
  EXPECT_EQ(Video()[500], 0);
  EXPECT_EQ(Video()[63999], 0);
  EXPECT_EQ(GraphicsMode, 0);
  EXPECT_EQ(PageTable[1], nullptr);
  pc::StopMachine();
}

TEST(Mode13LifeTest, ClearPageBeforeGraphicsModeDoesNothing) {
  pc::StartMachine({});
  // With ScreenAddress null and EnterGraphicsMode never called, ClearPage(1) must leave the
  // screen's 6s alone.
  ScreenAddress = nullptr;
  Mode13 screen;
  std::memset(Video(), 6, 100);
  ClearPage(1);
  EXPECT_EQ(Video()[0], 6);
  pc::StopMachine();
}

}  // namespace
