// Run lists made from pixel blocks, and drawing by them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "art/sprite_routine.h"
#include "engine/draw_primitives.h"
#include "engine/graphics_params.h"

namespace {

constexpr size_t kPage = 64000;

std::vector<uint8_t> Block(int32_t w, int32_t h, const char* rows) {
  // One character a pixel: '.' transparent, a letter its colour.
  std::vector<uint8_t> block(static_cast<size_t>(w * h), 0);
  for (int32_t i = 0; i < w * h && rows[i] != 0; ++i) block[i] = rows[i] == '.' ? 0 : static_cast<uint8_t>(rows[i]);
  return block;
}

std::vector<uint8_t> KeyedBlit(const std::vector<uint8_t>& pixels, int32_t w, int32_t h, int32_t x, int32_t y) {
  std::vector<uint8_t> page(kPage, 0x5A);
  DrawTarget = page.data();
  BlitKeyedAt(pixels.data(), x, y, w, h, 0);
  return page;
}

std::vector<uint8_t> ByRoutine(const SpriteRoutine& routine, const std::vector<uint8_t>& pixels, int32_t x,
                               int32_t y) {
  std::vector<uint8_t> page(kPage, 0x5A);
  routine.Draw(pixels.data(), page.data() + y * 320 + x);
  return page;
}

}  // namespace

TEST(FrameRuns, MaximalRunsRowByRow) {
  const auto block = Block(6, 3,
                           "ab..cd"
                           "......"
                           ".efgh.");
  const std::vector<FrameRun> runs = MakeFrameRuns(block.data(), 6, 3);
  const std::vector<FrameRun> expected = {{0, 0, 2}, {4, 4, 2}, {13, 641, 4}};
  EXPECT_EQ(runs, expected);
}

TEST(FrameRuns, NarrowFramesNeverJoinRowsButPageWideOnesDo) {
  const auto narrow = Block(3, 2, "..aab.");
  EXPECT_EQ(MakeFrameRuns(narrow.data(), 3, 2), (std::vector<FrameRun>{{2, 2, 1}, {3, 320, 2}}));

  std::vector<uint8_t> wide(320 * 3, 0);
  for (int32_t i = 318; i < 320 + 2; ++i) wide[i] = 1;     // crosses the end of row 0
  for (int32_t i = 640; i < 960; ++i) wide[i] = 2;         // row 2 whole, ends the block
  wide[639] = 3;                                           // end of row 1 joins row 2
  EXPECT_EQ(MakeFrameRuns(wide.data(), 320, 3), (std::vector<FrameRun>{{318, 318, 4}, {639, 639, 321}}));
}

TEST(FrameRuns, EmptyAndMissingBlocksHaveNoRuns) {
  const std::vector<uint8_t> empty(7 * 9, 0);
  EXPECT_TRUE(MakeFrameRuns(empty.data(), 7, 9).empty());
  EXPECT_TRUE(MakeFrameRuns(nullptr, 7, 9).empty());
  EXPECT_TRUE(MakeFrameRuns(empty.data(), 0, 9).empty());
}

TEST(SpriteRoutineDraw, RunsOfEveryLengthWriteExactlyTheirBytes) {
  // Lengths 1 to 13 cover every mix of four-, two- and one-byte copies,
  // 63 to 71 the change from copies in place to one counted copy; the
  // pixels around each run are transparent.
  for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 63, 64, 65, 66, 67, 68, 69, 70, 71}) {
    const int32_t w = n + 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * 2), 0);
    for (int32_t i = 0; i < n; ++i) pixels[2 + i] = static_cast<uint8_t>(10 + i);
    for (int32_t i = 0; i < n; ++i) pixels[w + 1 + i] = static_cast<uint8_t>(100 + i);
    SpriteRoutine routine(0, 0, w, 2);
    routine.Build(pixels.data());
    ASSERT_EQ(routine.Runs().size(), 2u) << n;
    EXPECT_EQ(routine.BytesCopied(), static_cast<uint32_t>(2 * n));
    EXPECT_EQ(ByRoutine(routine, pixels, 33, 17), KeyedBlit(pixels, w, 2, 33, 17)) << "run of " << n;
  }
}

TEST(SpriteRoutineDraw, ARoutineWithoutRunsLeavesThePageAlone) {
  const std::vector<uint8_t> pixels(28 * 2, 0);
  SpriteRoutine routine(303, 3, 28, 2);
  routine.Build(pixels.data());
  EXPECT_TRUE(routine.Runs().empty());
  EXPECT_EQ(ByRoutine(routine, pixels, 0, 0), std::vector<uint8_t>(kPage, 0x5A));
}

TEST(SpriteRoutineDraw, ColoursComeFromTheFrameDrawn) {
  const auto a = Block(4, 2, "ab.cd..e");
  const auto b = Block(4, 2, "xy.zw..v");
  SpriteRoutine routine(1, 0, 4, 2);
  routine.Build(a.data());
  EXPECT_TRUE(routine.Matches(b.data()));
  EXPECT_EQ(ByRoutine(routine, b, 5, 5), KeyedBlit(b, 4, 2, 5, 5));
  const auto c = Block(4, 2, "xyzzw..v");
  EXPECT_FALSE(routine.Matches(c.data()));
}

TEST(SpriteRoutineDraw, OpaqueRoutinesCopyZerosToo) {
  const auto block = Block(3, 2, "a.b.c.");
  SpriteRoutine routine(9, 9, 3, 2);
  routine.BuildOpaque();
  EXPECT_TRUE(routine.Matches(block.data()));
  const auto page = ByRoutine(routine, block, 1, 1);
  EXPECT_EQ(page[321], 'a');
  EXPECT_EQ(page[322], 0);
  EXPECT_EQ(page[323], 'b');
  EXPECT_EQ(page[641], 0);
  EXPECT_EQ(page[642], 'c');
  EXPECT_EQ(page[643], 0);
  EXPECT_EQ(page[644], 0x5A);
}

TEST(SpriteRoutineDraw, CalledWithoutArgumentsItUsesTheTwoGlobalsAndKeepsThem) {
  const auto block = Block(2, 2, "a..b");
  SpriteRoutine routine(5, 1, 2, 2);
  routine.Build(block.data());
  std::vector<uint8_t> page(kPage, 0);
  FrameSource = block.data();
  FrameDestination = page.data() + 1000;
  routine();
  EXPECT_EQ(FrameSource, block.data());
  EXPECT_EQ(FrameDestination, page.data() + 1000);
  EXPECT_EQ(page[1000], 'a');
  EXPECT_EQ(page[1321], 'b');
  EXPECT_EQ(page[1001], 0);
  EXPECT_EQ(page[1320], 0);
}

namespace {

// What a routine writes by definition: its runs' bytes from the frame, one
// byte at a time, onto the page where they fall on it.
std::vector<uint8_t> RunByRun(const SpriteRoutine& routine, const std::vector<uint8_t>& pixels, int32_t x,
                              int32_t y) {
  std::vector<uint8_t> page(kPage, 0x5A);
  for (const FrameRun& run : routine.Runs()) {
    for (uint32_t i = 0; i < run.length; ++i) {
      const int32_t row = int32_t((run.destination + i) / 320), column = int32_t((run.destination + i) % 320);
      if (x + column >= 0 && x + column < 320 && y + row >= 0 && y + row < 200) {
        page[size_t((y + row) * 320 + x + column)] = pixels[run.source + i];
      }
    }
  }
  return page;
}

// A w x h layout of many short runs, some rows empty, some whole, coloured
// 1 to 255 (a simple generator, the same every run).
std::vector<uint8_t> ScatteredBlock(int32_t w, int32_t h, uint32_t seed) {
  std::vector<uint8_t> block(size_t(w) * size_t(h), 0);
  uint32_t v = seed * 2654435761u + 1;
  auto next = [&v] { return v = v * 1664525u + 1013904223u, v >> 8; };
  for (int32_t row = 0; row < h; ++row) {
    const uint32_t kind = next() % 6;
    for (int32_t col = 0; col < w; ++col) {
      const bool opaque = kind == 1 || (kind != 0 && next() % 10 < 6);
      if (opaque) block[size_t(row * w + col)] = uint8_t(1 + next() % 255);
    }
  }
  return block;
}

}  // namespace

TEST(SpriteRoutineDraw, RowsOfManyRunsWriteExactlyTheirRunsInAndAcrossThePage) {
  // Every width up to 48 covers spans drawn in pieces of 4, 8 and 16 bytes
  // with an overlapping last piece, and rows of one run and of many.
  for (int32_t w = 1; w <= 48; ++w) {
    const int32_t h = 1 + w % 7;
    const auto pixels = ScatteredBlock(w, h, uint32_t(w));
    SpriteRoutine routine(2, 0, w, h);
    routine.Build(pixels.data());
    EXPECT_EQ(ByRoutine(routine, pixels, 100, 50), KeyedBlit(pixels, w, h, 100, 50)) << w << "x" << h;
    // Cut at every column on both side edges and at rows on top and bottom.
    for (int32_t cut = 0; cut <= w; ++cut) {
      for (const auto& [x, y] : {std::pair{-cut, 60}, std::pair{320 - cut, 60}, std::pair{150, -cut % (h + 1)},
                                 std::pair{150, 200 - cut % (h + 1)}}) {
        std::vector<uint8_t> page(kPage, 0x5A);
        ASSERT_TRUE(routine.DrawClipped(pixels.data(), w, h, page.data(), x, y));
        ASSERT_EQ(page, KeyedBlit(pixels, w, h, x, y)) << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

TEST(SpriteRoutineDraw, ARoutineWritesItsRunsWhateverTheFrameHoldsThere) {
  // A frame with zeros inside the routine's runs and colours between them:
  // the runs' bytes are written, zeros included, and nothing between them.
  const int32_t w = 40, h = 3;
  const auto layout = ScatteredBlock(w, h, 7);
  SpriteRoutine routine(3, 0, w, h);
  routine.Build(layout.data());
  std::vector<uint8_t> other(layout.size());
  for (size_t i = 0; i < other.size(); ++i) other[i] = i % 3 == 0 ? 0 : uint8_t(200 + i % 50);
  EXPECT_EQ(ByRoutine(routine, other, 7, 9), RunByRun(routine, other, 7, 9));
  std::vector<uint8_t> page(kPage, 0x5A);
  ASSERT_TRUE(routine.DrawClipped(other.data(), w, h, page.data(), -13, 198));
  EXPECT_EQ(page, RunByRun(routine, other, -13, 198));
}
