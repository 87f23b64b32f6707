// Pixel routines: clipping and write-back, keyed copies, lines, glyphs, DAC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_primitives.h"
#include "platform/machine.h"

namespace {

using Pixel = std::pair<int, int>;  // x, y

// Fixture for every drawing test. It places the global DrawTarget inside a larger buffer, so any
// write outside the page lands in guard bytes. It also resets the shared GraphicsParams record, so
// each routine sees fresh operands.
class DrawPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs between StartMachine here and StopMachine in TearDown, so machine state is
    // not carried from one test into the next.
    pc::StartMachine({});
    // One guard band of kGuard bytes sits on each side of the page, all set to kGuardByte.
    // GuardsIntact checks both bands byte by byte, so a clipping routine that overruns or
    // underruns the page fails the test instead of going unseen.
    page_.assign(kPageBytes + 2 * kGuard, kGuardByte);
    DrawTarget = page_.data() + kGuard;
    // The page starts all zero, which several tests rely on to tell drawn pixels from untouched
    // ones.
    std::memset(DrawTarget, 0, kPageBytes);
    // Clears leftovers from an earlier test, such as a written-back clipped position or an
    // advanced pixel pointer.
    GraphicsParams = GraphicsParamsRecord{};
  }
  void TearDown() override {
    // Without this, the global would keep pointing into page_, whose storage goes away with the
    // fixture.
    DrawTarget = nullptr;
    pc::StopMachine();
  }

  // The page is laid out as 320-byte rows. Callers keep x in 0..319 and y in 0..199, so this never
  // reads the guard bands.
  uint8_t At(int x, int y) const { return DrawTarget[y * 320 + x]; }

  // Scans the whole page, so the result also catches stray pixels far from where a routine was
  // meant to draw.
  std::set<Pixel> PixelsOf(uint8_t colour) const {
    std::set<Pixel> found;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (At(x, y) == colour) found.insert({x, y});
      }
    }
    return found;
  }

  bool GuardsIntact() const {
    for (int i = 0; i < kGuard; ++i) {
      if (page_[i] != kGuardByte || page_[kGuard + kPageBytes + i] != kGuardByte) return false;
    }
    return true;
  }

  // Each band is 4096 bytes, so an overrun of up to that size on either side is caught inside
  // page_'s own storage.
  static constexpr int kGuard = 4096;
  static constexpr uint8_t kGuardByte = 0xEE;
  std::vector<uint8_t> page_;
};

// ---- FillRect ----------------------------------------------------------------

struct FillCase {
  int x, y, w, h;
  // False when the rectangle lies wholly off the page: nothing may be drawn and the record must
  // come back unchanged.
  bool draws;
  int left, top, columns, rows;       // region expected filled
  int outX, outY, outW, outH;         // record afterwards
};

class FillRectTest : public DrawPrimitivesTest,
                     public ::testing::WithParamInterface<FillCase> {};

// FillRect clips to the page and, when anything is drawn, writes the clipped rectangle back into
// the record. The expected set is built from the case's region and compared with every colour-7
// pixel on the page.
TEST_P(FillRectTest, ClipsAndWritesBack) {
  const FillCase c = GetParam();
  GraphicsParams.x = c.x;
  GraphicsParams.y = c.y;
  GraphicsParams.width = c.w;
  GraphicsParams.height = c.h;
  GraphicsParams.colour = 7;
  FillRect();
  std::set<Pixel> expected;
  if (c.draws) {
    for (int y = c.top; y < c.top + c.rows; ++y) {
      for (int x = c.left; x < c.left + c.columns; ++x) expected.insert({x, y});
    }
  }
  EXPECT_EQ(PixelsOf(7), expected);
  EXPECT_EQ(GraphicsParams.x, c.outX);
  EXPECT_EQ(GraphicsParams.y, c.outY);
  EXPECT_EQ(GraphicsParams.width, c.outW);
  EXPECT_EQ(GraphicsParams.height, c.outH);
  EXPECT_TRUE(GuardsIntact());
}

// Worked cases: {-5,-5,10,10} covers -5..4 on both axes, so only 0..4 survives and the record
// becomes 0,0,5,5. {318,199,10,10} keeps columns 318..319 and row 199 only. {-1,5,330,3} spans
// -1..328 and clips to all 320 columns. The four rectangles just past an edge draw nothing and
// keep their operands.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillRectTest,
    ::testing::Values(
        FillCase{-5, -5, 10, 10, true, 0, 0, 5, 5, 0, 0, 5, 5},
        FillCase{318, 199, 10, 10, true, 318, 199, 2, 1, 318, 199, 2, 1},
        FillCase{320, 10, 10, 10, false, 0, 0, 0, 0, 320, 10, 10, 10},
        FillCase{10, 200, 10, 10, false, 0, 0, 0, 0, 10, 200, 10, 10},
        FillCase{-10, 10, 10, 10, false, 0, 0, 0, 0, -10, 10, 10, 10},
        FillCase{10, -10, 10, 10, false, 0, 0, 0, 0, 10, -10, 10, 10},
        FillCase{0, 0, 320, 200, true, 0, 0, 320, 200, 0, 0, 320, 200},
        FillCase{-1, 5, 330, 3, true, 0, 5, 320, 3, 0, 5, 320, 3},
        FillCase{3, 4, 5, 6, true, 3, 4, 5, 6, 3, 4, 5, 6}));

// ---- Blits -------------------------------------------------------------------

TEST_F(DrawPrimitivesTest, BlitKeyedClipsAndAdvancesTheSource) {
  // Source bytes are 1..200, all different from the key 0, so every visible source pixel must be
  // written.
  std::vector<uint8_t> source(200);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i + 1);
  GraphicsParams.pixels = source.data();
  GraphicsParams.x = -3;
  GraphicsParams.y = -2;
  GraphicsParams.width = 10;
  GraphicsParams.height = 5;
  GraphicsParams.colour = 0;
  BlitKeyed();
  // Blits keep x, y, width and height as given, but advance the pixel pointer past the source that
  // was clipped away: 2 rows above the page times the stride 10, plus 3 columns left of it, gives
  // 23.
  EXPECT_EQ(GraphicsParams.pixels, source.data() + 23);
  EXPECT_EQ(GraphicsParams.x, -3);
  EXPECT_EQ(GraphicsParams.y, -2);
  EXPECT_EQ(GraphicsParams.width, 10);
  EXPECT_EQ(GraphicsParams.height, 5);
  // Rows -2..2 leave page rows 0..2, taken from source rows 2..4. Columns -3..6 leave page columns
  // 0..6, taken from source columns 3..9. Column 7 and row 3 check that nothing past the clipped
  // size was drawn.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 7; ++c) {
      EXPECT_EQ(At(c, r), source[(r + 2) * 10 + c + 3]) << c << "," << r;
    }
    EXPECT_EQ(At(7, r), 0);
  }
  EXPECT_EQ(At(0, 3), 0);

  // The same call again starts 23 bytes further on.
  BlitKeyed();
  // The record still describes the same rectangle, so the second call skips another 23 bytes from
  // where the first call left the pointer, reaching 46.
  EXPECT_EQ(GraphicsParams.pixels, source.data() + 46);
  // With the start at 23, page pixel (c, r) reads 23 + (r + 2) * 10 + c + 3, which is 46 + r * 10
  // + c.
  EXPECT_EQ(At(0, 0), source[23 + 23]);
  EXPECT_EQ(At(6, 2), source[46 + 2 * 10 + 6]);
}

TEST_F(DrawPrimitivesTest, BlitKeyedLeavesThePageUnderKeyPixels) {
  // The page is pre-filled with 9, so skipped key pixels show as 9 and written ones as their
  // source value.
  std::memset(DrawTarget, 9, kPageBytes);
  // 7 wide so that both the four-pixel run and the tail are exercised.
  const uint8_t source[14] = {0, 1, 0, 2, 3, 0, 4, 5, 0, 0, 6, 0, 7, 0};
  GraphicsParams.pixels = const_cast<uint8_t*>(source);
  GraphicsParams.x = 100;
  GraphicsParams.y = 50;
  GraphicsParams.width = 7;
  GraphicsParams.height = 2;
  GraphicsParams.colour = 0;
  BlitKeyed();
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 7; ++c) {
      // A key 0 leaves the 9 under it; any other source value replaces it.
      const uint8_t s = source[r * 7 + c];
      EXPECT_EQ(At(100 + c, 50 + r), s == 0 ? 9 : s) << c << "," << r;
    }
  }
}

// The key comes from colour, not a fixed 0. With key 5, source zeros are ordinary pixels and are
// written, while the 5s leave the page's 9.
TEST_F(DrawPrimitivesTest, BlitKeyedWithAnotherKeyWritesZeroes) {
  std::memset(DrawTarget, 9, kPageBytes);
  const uint8_t source[4] = {0, 5, 5, 0};
  GraphicsParams.pixels = const_cast<uint8_t*>(source);
  GraphicsParams.x = 0;
  GraphicsParams.y = 0;
  GraphicsParams.width = 4;
  GraphicsParams.height = 1;
  GraphicsParams.colour = 5;
  BlitKeyed();
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(1, 0), 9);
  EXPECT_EQ(At(2, 0), 9);
  EXPECT_EQ(At(3, 0), 0);
}

TEST_F(DrawPrimitivesTest, BlitOpaqueClipsAtTheBottomRight) {
  std::vector<uint8_t> source(30);
  // Source values 100..129 make every source byte distinct.
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(100 + i);
  GraphicsParams.pixels = source.data();
  // Columns 316..321 clip to 316..319 and rows 198..202 to 198..199, so 4 by 2 pixels are drawn
  // from a source whose stride stays 6.
  GraphicsParams.x = 316;
  GraphicsParams.y = 198;
  GraphicsParams.width = 6;
  GraphicsParams.height = 5;
  BlitOpaque();
  // Nothing was clipped above or left of the page, so the pointer advance is 0.
  EXPECT_EQ(GraphicsParams.pixels, source.data());
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(At(316 + c, 198 + r), source[r * 6 + c]);
  }
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(DrawPrimitivesTest, SaveRectCopiesThePageAndKeepsThePointer) {
  // Byte values i * 7, truncated to 8 bits, give the copied region a varied pattern to compare
  // against.
  for (int i = 0; i < kPageBytes; ++i) DrawTarget[i] = uint8_t(i * 7);
  std::vector<uint8_t> buffer(6, 0);
  GraphicsParams.pixels = buffer.data();
  GraphicsParams.x = 10;
  GraphicsParams.y = 20;
  GraphicsParams.width = 3;
  GraphicsParams.height = 2;
  SaveRect();
  // Here pixels names the destination buffer, and it comes back unchanged.
  EXPECT_EQ(GraphicsParams.pixels, buffer.data());
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(buffer[r * 3 + c], At(10 + c, 20 + r));
  }
}

// Every clipped blit and fill, against a pixel-by-pixel model, over many
// rectangles in and around the screen.
TEST_F(DrawPrimitivesTest, ClippedRoutinesMatchAPixelModel) {
  // The seed is fixed, so every run checks the same 600 rectangles and a failure can be
  // reproduced.
  uint32_t seed = 12345;
  // Returns a value in lo..hi inclusive: the new seed is shifted right by 8 and reduced modulo the
  // range size. For example, -450..700 gives 1151 possible values.
  auto next = [&seed](int32_t lo, int32_t hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + int32_t((seed >> 8) % uint32_t(hi - lo + 1));
  };
  std::vector<uint8_t> source(400 * 400);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t((i * 31) % 7);  // colours 0-6, the key among them
  std::vector<uint8_t> model(kPageBytes);
  for (int round = 0; round < 600; ++round) {
    // The ranges reach well past every edge and allow sizes up to 400, so a rectangle can cover
    // the page, straddle any edge or miss the page entirely.
    const int32_t x = next(-450, 700), y = next(-450, 500);
    const int32_t w = next(1, 400), h = next(1, 400);
    const int kind = round % 3;  // fill, keyed, opaque
    // For example, round 5 has 5 % 4 == 1 and so key 0, while round 3 uses key 3. round % 7 stays
    // in 0..6, so the key is always a colour the source holds.
    const uint8_t key = uint8_t(round % 4 == 1 ? 0 : round % 7);  // mostly 0, each source colour too
    // The 251-byte pattern does not repeat every 320 bytes, so a pixel written at the wrong row or
    // column shows up as a mismatch.
    for (int i = 0; i < kPageBytes; ++i) DrawTarget[i] = model[i] = uint8_t(i % 251);
    int64_t advance = 0;
    // True when at least one pixel of the rectangle is on the page.
    const bool visible = x + w - 1 >= 0 && y + h - 1 >= 0 && x <= 319 && y <= 199;
    for (int32_t r = 0; r < h; ++r) {
      for (int32_t c = 0; c < w; ++c) {
        const int32_t px = x + c, py = y + r;
        if (px < 0 || px > 319 || py < 0 || py > 199) continue;
        // The source is indexed by the unclipped row and column with stride w, which is the layout
        // the routines must follow when they skip clipped parts.
        const uint8_t s = source[size_t(r) * w + c];
        if (kind == 0) model[py * 320 + px] = 200;
        if (kind == 1 && s != key) model[py * 320 + px] = s;
        if (kind == 2) model[py * 320 + px] = s;
      }
    }
    // Expected pointer advance is the rows above the page times w, plus the columns left of it; x
    // -3, y -2, w 10 gives 23. A rectangle that misses the page leaves the pointer where it was.
    if (visible) advance = int64_t(std::max(0, -y)) * w + std::max(0, -x);
    GraphicsParams = GraphicsParamsRecord{};
    GraphicsParams.x = x;
    GraphicsParams.y = y;
    GraphicsParams.width = w;
    GraphicsParams.height = h;
    GraphicsParams.pixels = source.data();
    // The fill colour 200 lies outside the source colours 0..6, so filled pixels are never
    // confused with copied ones.
    GraphicsParams.colour = kind == 0 ? 200 : key;
    if (kind == 0) FillRect();
    if (kind == 1) BlitKeyed();
    if (kind == 2) BlitOpaque();
    ASSERT_EQ(std::memcmp(DrawTarget, model.data(), kPageBytes), 0)
        << "kind " << kind << " at " << x << "," << y << " size " << w << "x" << h;
    ASSERT_TRUE(GuardsIntact());
    // Blits leave their operands alone apart from the pointer, while a visible fill writes back
    // the clipped rectangle. For example, x -5 with w 10 gives left 0 and width min(319, 4) - 0 +
    // 1 = 5.
    if (kind != 0) {
      ASSERT_EQ(GraphicsParams.pixels - source.data(), advance);
      ASSERT_EQ(GraphicsParams.x, x);
      ASSERT_EQ(GraphicsParams.width, w);
    } else if (visible) {
      const int32_t left = std::max(0, x), top = std::max(0, y);
      ASSERT_EQ(GraphicsParams.x, left);
      ASSERT_EQ(GraphicsParams.y, top);
      ASSERT_EQ(GraphicsParams.width, std::min(319, x + w - 1) - left + 1);
      ASSERT_EQ(GraphicsParams.height, std::min(199, y + h - 1) - top + 1);
    } else {
      // A fill that misses the page keeps its size.
      ASSERT_EQ(GraphicsParams.width, w);
    }
  }
}

// ---- Lines -------------------------------------------------------------------

struct LineCase {
  int x, y, x2, y2;
  std::vector<Pixel> pixels;
};

class DrawLineTest : public DrawPrimitivesTest,
                     public ::testing::WithParamInterface<LineCase> {};

// The whole page is compared against colour 3, so extra pixels fail just as missing ones do.
TEST_P(DrawLineTest, DrawsExactlyThesePixels) {
  const LineCase& c = GetParam();
  GraphicsParams.x = c.x;
  GraphicsParams.y = c.y;
  GraphicsParams.x2 = c.x2;
  GraphicsParams.y2 = c.y2;
  GraphicsParams.colour = 3;
  DrawLine();
  EXPECT_EQ(PixelsOf(3), std::set<Pixel>(c.pixels.begin(), c.pixels.end()));
  // The record is not changed.
  EXPECT_EQ(GraphicsParams.x, c.x);
  EXPECT_EQ(GraphicsParams.y2, c.y2);
}

// Vertical lines include both ends in either direction, but horizontal ones stop one short of the
// larger x: 5..8 for both 5-to-9 and 9-to-5. A zero-length line draws its one point. Sloped lines
// include both ends; from (0,0) to (10,3), y = i * 3 / 10 rounded down, so y reaches 1 at i 4 and
// 2 at i 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawLineTest,
    ::testing::Values(
        LineCase{7, 5, 7, 9, {{7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        LineCase{7, 9, 7, 5, {{7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        LineCase{9, 7, 5, 7, {{5, 7}, {6, 7}, {7, 7}, {8, 7}}},
        LineCase{5, 7, 9, 7, {{5, 7}, {6, 7}, {7, 7}, {8, 7}}},
        LineCase{3, 3, 3, 3, {{3, 3}}},
        LineCase{10, 0, 0, 3,
                 {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 1}, {5, 1}, {4, 1}, {3, 2}, {2, 2},
                  {1, 2}, {0, 3}}},
        LineCase{0, 3, 10, 0,
                 {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 1}, {5, 1}, {4, 1}, {3, 2}, {2, 2},
                  {1, 2}, {0, 3}}},
        LineCase{0, 0, 10, 3,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2},
                  {9, 2}, {10, 3}}},
        LineCase{0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineCase{20, 10, 21, 14, {{20, 10}, {20, 11}, {20, 12}, {20, 13}, {21, 14}}},
        LineCase{21, 14, 20, 10, {{20, 10}, {20, 11}, {20, 12}, {20, 13}, {21, 14}}},
        LineCase{30, 10, 28, 14, {{30, 10}, {30, 11}, {29, 12}, {29, 13}, {28, 14}}}));

// Sloped lines step from the upper end with the minor coordinate rounded
// down; both ends drawn.
TEST_F(DrawPrimitivesTest, SlopedLinesRoundTheMinorCoordinateDown) {
  // Same generator as the pixel model test, with its own seed.
  uint32_t seed = 777;
  auto next = [&seed](int32_t lo, int32_t hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + int32_t((seed >> 8) % uint32_t(hi - lo + 1));
  };
  for (int round = 0; round < 300; ++round) {
    int32_t x = next(0, 319), y = next(0, 199), x2 = next(0, 319), y2 = next(0, 199);
    // Horizontal and vertical lines are skipped because they follow the separate end rules shown
    // in the table cases.
    if (x == x2 || y == y2) continue;
    std::memset(DrawTarget, 0, kPageBytes);
    GraphicsParams.x = x;
    GraphicsParams.y = y;
    GraphicsParams.x2 = x2;
    GraphicsParams.y2 = y2;
    GraphicsParams.colour = 1;
    DrawLine();
    // After the swap, (x, y) is the upper end, the one the routine steps from.
    if (y2 < y) {
      std::swap(x, x2);
      std::swap(y, y2);
    }
    const int64_t dx = std::abs(x2 - x), dy = y2 - y;
    const int32_t step = x2 > x ? 1 : -1;
    std::set<Pixel> expected;
    // When x changes at least as fast as y, exact diagonals included, each column gets one pixel
    // with the y offset i * dy / dx rounded down. Otherwise each row gets one pixel with the x
    // offset rounded toward the start. For (30,10) to (28,14): dy 4, dx 2, so i 2 gives 2 * 2 / 4
    // = 1 and x 29 at row 12.
    if (dx >= dy) {
      for (int64_t i = 0; i <= dx; ++i) expected.insert({int(x + step * i), int(y + i * dy / dx)});
    } else {
      for (int64_t i = 0; i <= dy; ++i) expected.insert({int(x + step * (i * dx / dy)), int(y + i)});
    }
    ASSERT_EQ(PixelsOf(1), expected) << x << "," << y << " to " << x2 << "," << y2;
  }
}

TEST_F(DrawPrimitivesTest, LinesOffThePageWriteNothingOutsideIt) {
  // Each line runs past at least one page edge; the last one is horizontal at y 199, from -1 to
  // 320.
  const int ends[][4] = {{-5, 10, 400, 10}, {319, -3, 319, 250}, {-20, -20, 340, 220},
                         {330, 5, 330, 8}, {-1, 199, 320, 199}};
  for (const auto& e : ends) {
    GraphicsParams.x = e[0];
    GraphicsParams.y = e[1];
    GraphicsParams.x2 = e[2];
    GraphicsParams.y2 = e[3];
    GraphicsParams.colour = 4;
    DrawLine();
  }
  EXPECT_TRUE(GuardsIntact());
  // The on-page parts must still be drawn: (0,10) and (319,10) lie on the first line, and
  // (319,199) lies on the second and the fifth.
  EXPECT_EQ(At(0, 10), 4);
  EXPECT_EQ(At(319, 10), 4);
  EXPECT_EQ(At(319, 199), 4);
}

// ---- Glyphs ------------------------------------------------------------------

class GlyphTest : public DrawPrimitivesTest {
 protected:
  // Writes two 128-glyph tables, 8 bytes per glyph, into pc::Linear memory and points the font
  // globals at them.
  void SetUp() override {
    DrawPrimitivesTest::SetUp();
    // Two tables of our own, each glyph distinct from every other.
    for (int code = 0; code < 128; ++code) {
      for (int row = 0; row < 8; ++row) {
        pc::Linear(kLow)[code * 8 + row] = uint8_t(code * 3 + row * 17 + 1);
        pc::Linear(kHigh)[code * 8 + row] = uint8_t(code * 5 + row * 29 + 2);
      }
    }
    // The globals hold a segment in the high 16 bits and an offset in the low 16: 0x80000 >> 4
    // gives segment 0x8000 with offset 0.
    FontTableLow = uint32_t(kLow >> 4) << 16;
    FontTableHigh = (uint32_t(kHigh >> 4) << 16) | 0;
  }
  // Each row byte holds 8 columns with bit 7 leftmost; set bits must show fg and clear bits bg.
  void ExpectGlyph(const uint8_t* rows, int x, int y, int fg, int bg) {
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool set = rows[r] & (0x80 >> c);
        EXPECT_EQ(At(x + c, y + r), set ? fg : bg) << "row " << r << " col " << c;
      }
    }
  }
  static constexpr uint32_t kLow = 0x80000;
  // kHigh is 0x800 bytes above kLow, past the 128 * 8 = 0x400 bytes of the low table, so the two
  // tables do not overlap.
  static constexpr uint32_t kHigh = 0x80800;
};

struct GlyphCase {
  int code;
  // Codes 0..127 select entry code in the low table, and codes 128..255 select entry code - 128 in
  // the high table; for example, 200 gives entry 72.
  bool upper;
  int entry;
};

class GlyphTableTest : public GlyphTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphTableTest, PicksTheTableAndEntry) {
  const GlyphCase c = GetParam();
  // The page is filled with 0x55, so the opaque draw must overwrite all 64 cells with foreground
  // or background.
  std::memset(DrawTarget, 0x55, kPageBytes);
  GraphicsParams.x = 33;
  GraphicsParams.y = 44;
  GraphicsParams.glyph = uint8_t(c.code);
  GraphicsParams.foreground = 200;
  GraphicsParams.background = 100;
  DrawGlyphOpaque();
  const uint8_t* rows = pc::Linear(c.upper ? kHigh : kLow) + 8 * c.entry;
  ExpectGlyph(rows, 33, 44, 200, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlyphTableTest,
                         ::testing::Values(GlyphCase{65, false, 65}, GlyphCase{200, true, 72},
                                           GlyphCase{0, false, 0}, GlyphCase{127, false, 127},
                                           GlyphCase{128, true, 0}, GlyphCase{255, true, 127}));

TEST_F(GlyphTest, TransparentGlyphKeepsThePageUnderClearBits) {
  std::memset(DrawTarget, 0x55, kPageBytes);
  GraphicsParams.x = 8;
  GraphicsParams.y = 8;
  GraphicsParams.glyph = 66;
  GraphicsParams.foreground = 1;
  GraphicsParams.background = 2;
  DrawGlyph();
  // Clear bits leave the 0x55 underneath, and the background 2 is not used.
  ExpectGlyph(pc::Linear(kLow) + 66 * 8, 8, 8, 1, 0x55);
}

TEST_F(GlyphTest, GlyphsAtThePageEdgeStayOnThePage) {
  // Code 1 uses the low table and 200 the high one. Each is drawn at four positions that put it
  // partly off the page.
  for (int code : {1, 200}) {
    GraphicsParams.glyph = uint8_t(code);
    GraphicsParams.foreground = 1;
    GraphicsParams.background = 2;
    for (auto [x, y] : {Pixel{316, 196}, Pixel{-4, -4}, Pixel{319, 0}, Pixel{0, 199}}) {
      GraphicsParams.x = x;
      GraphicsParams.y = y;
      DrawGlyphOpaque();
    }
  }
  EXPECT_TRUE(GuardsIntact());
  // A glyph at x 316 does not run on into the next row's first columns.
  EXPECT_EQ(At(0, 197), 0);
}

// ---- DAC ---------------------------------------------------------------------

TEST_F(DrawPrimitivesTest, DacEntryReadsBackWhatWasWritten) {
  // Indices 0 and 255 cover both ends of the index range.
  const uint8_t entries[][4] = {{0, 1, 2, 3}, {17, 63, 0, 31}, {255, 10, 20, 30}};
  for (const auto& e : entries) {
    GraphicsParams.index = e[0];
    GraphicsParams.red = e[1];
    GraphicsParams.green = e[2];
    GraphicsParams.blue = e[3];
    SetDacEntry();
  }
  for (const auto& e : entries) {
    // 99 is not among the written components, so an output left unwritten is caught.
    uint8_t r = 99, g = 99, b = 99;
    GraphicsParams.index = e[0];
    GraphicsParams.redOut = &r;
    GraphicsParams.greenOut = &g;
    GraphicsParams.blueOut = &b;
    GetDacEntry();
    EXPECT_EQ(r, e[1]);
    EXPECT_EQ(g, e[2]);
    EXPECT_EQ(b, e[3]);
  }
}

TEST_F(DrawPrimitivesTest, DacArgumentFormsMatchTheRecordForms) {
  const uint8_t entries[][4] = {{0, 1, 2, 3}, {17, 63, 0, 31}, {255, 10, 20, 30}};
  // SetDacEntryTo takes the index, then red, green and blue. The values are read back both through
  // the record form and through GetDacEntryInto, which fills three bytes in that order.
  for (const auto& e : entries) SetDacEntryTo(e[0], e[1], e[2], e[3]);
  for (const auto& e : entries) {
    uint8_t r = 99, g = 99, b = 99;
    GraphicsParams.index = e[0];
    GraphicsParams.redOut = &r;
    GraphicsParams.greenOut = &g;
    GraphicsParams.blueOut = &b;
    GetDacEntry();
    EXPECT_EQ(std::vector<uint8_t>({r, g, b}), std::vector<uint8_t>({e[1], e[2], e[3]}));
    uint8_t rgb[3] = {99, 99, 99};
    GetDacEntryInto(e[0], rgb);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), std::vector<uint8_t>({e[1], e[2], e[3]}));
    // The record is left without the address of the caller's storage.
    EXPECT_EQ(GraphicsParams.redOut, nullptr);
    EXPECT_EQ(GraphicsParams.greenOut, nullptr);
    EXPECT_EQ(GraphicsParams.blueOut, nullptr);
  }
}

TEST(RowOffsetTableTest, RowsAre320BytesApart) {
  EXPECT_EQ(RowOffsetTable[0], 0);
  EXPECT_EQ(RowOffsetTable[1], 320);
  // 199 * 320 = 63680, the start of the last row.
  EXPECT_EQ(RowOffsetTable[199], 63680);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(RowOffsetTable[y], 320 * y);
}



// ---- The argument forms ----------------------------------------------------------

// Each argument form leaves the page and the operand record exactly as the
// record form does, clipping and write-back included.
struct ArgumentFormCase {
  // Used as the suffix of the instantiated test's name.
  const char* name;
  int x, y, w, h;
  uint8_t colour;
};

class ArgumentFormTest : public DrawPrimitivesTest,
                         public ::testing::WithParamInterface<ArgumentFormCase> {
 protected:
  struct Outcome {
    std::vector<uint8_t> page;
    GraphicsParamsRecord record;
  };

  template <typename Draw>
  Outcome Run(Draw draw) {
    // Both forms start from the same page pattern and a default record, so any difference comes
    // from the call itself.
    for (int i = 0; i < kPageBytes; ++i) DrawTarget[i] = uint8_t(i * 13 + 5);
    GraphicsParams = GraphicsParamsRecord{};
    draw();
    EXPECT_TRUE(GuardsIntact());
    // The page is returned as a copy, so the next Run's refill cannot change it.
    return {std::vector<uint8_t>(DrawTarget, DrawTarget + kPageBytes), GraphicsParams};
  }

  static void ExpectSame(const Outcome& byArguments, const Outcome& byRecord) {
    EXPECT_EQ(byArguments.page, byRecord.page);
    const GraphicsParamsRecord& a = byArguments.record;
    const GraphicsParamsRecord& r = byRecord.record;
    EXPECT_EQ(std::vector<int32_t>({a.x, a.y, a.x2, a.y2, a.width, a.height}),
              std::vector<int32_t>({r.x, r.y, r.x2, r.y2, r.width, r.height}));
    // The pointer is compared too, so an argument form must advance it exactly as its record form
    // does.
    EXPECT_EQ(a.pixels, r.pixels);
    EXPECT_EQ(a.colour, r.colour);
  }
};

TEST_P(ArgumentFormTest, SameAsTheRecordForm) {
  const ArgumentFormCase c = GetParam();
  std::vector<uint8_t> source(size_t(c.w * c.h));
  // Every fifth byte equals the key, so keyed blits skip some pixels in every case.
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i % 5 == 0 ? c.colour : i + 1);
  auto record = [&] {
    GraphicsParams.x = c.x;
    GraphicsParams.y = c.y;
    GraphicsParams.width = c.w;
    GraphicsParams.height = c.h;
    GraphicsParams.colour = c.colour;
  };
  ExpectSame(Run([&] { FillRectAt(c.x, c.y, c.w, c.h, c.colour); }),
             Run([&] { record(); FillRect(); }));
  ExpectSame(Run([&] { BlitKeyedAt(source.data(), c.x, c.y, c.w, c.h, c.colour); }),
             Run([&] {
               record();
               GraphicsParams.pixels = source.data();
               BlitKeyed();
             }));
  ExpectSame(Run([&] { BlitOpaqueAt(source.data(), c.x, c.y, c.w, c.h); }),
             Run([&] {
               record();
               GraphicsParams.pixels = source.data();
               // BlitOpaqueAt takes no colour, so the record form sets colour 0 here, and the
               // comparison expects the argument form's record to hold 0 as well.
               GraphicsParams.colour = 0;
               BlitOpaque();
             }));
  // The line runs from (x, y) to (x + w, y + h), so the offPage case has both ends off the page.
  ExpectSame(Run([&] { DrawLineFrom(c.x, c.y, c.x + c.w, c.y + c.h, c.colour); }), Run([&] {
               GraphicsParams.x = c.x;
               GraphicsParams.y = c.y;
               GraphicsParams.x2 = c.x + c.w;
               GraphicsParams.y2 = c.y + c.h;
               GraphicsParams.colour = c.colour;
               DrawLine();
             }));
}

// Cases: fully inside; clipped at the top-left; clipped at the bottom-right with key 9; and wholly
// off the page at x 400.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentFormTest,
                         ::testing::Values(ArgumentFormCase{"inside", 10, 20, 7, 3, 0},
                                           ArgumentFormCase{"topLeft", -3, -2, 10, 5, 0},
                                           ArgumentFormCase{"bottomRight", 316, 198, 6, 5, 9},
                                           ArgumentFormCase{"offPage", 400, 10, 4, 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawPrimitivesTest, SaveRectAtCopiesThePageIntoTheBuffer) {
  for (int i = 0; i < kPageBytes; ++i) DrawTarget[i] = uint8_t(i * 7);
  std::vector<uint8_t> buffer(6, 0);
  SaveRectAt(buffer.data(), 10, 20, 3, 2);
  // The argument form stores the buffer address in the record's pixels and leaves it there.
  EXPECT_EQ(GraphicsParams.pixels, buffer.data());
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(buffer[r * 3 + c], At(10 + c, 20 + r));
  }
}

}  // namespace
