// The scroll text's own work per frame (a cleared page and 20 lines of
// text with a title and its underline) and the introduction's frame-file
// walk. Each scroll frame must stay well under the 6-tick flip period
// (about 43 ms) for the text to move at its full pace.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mode13.h"
#include "game/introduction.h"
#include "game/scroll_text.h"
#include "platform/machine.h"
#include "tests/fixtures/graphics_screen.h"

namespace {

void BM_ScrollFrameDrawing(benchmark::State& state) {
  GraphicsScreen screen;
  std::vector<std::string> lines;
  for (int i = 0; i < kScrollSlotCount; ++i) {
    const char kind = "TLCR"[i % 4];
    lines.push_back(std::string(1, kind) + std::string(size_t(20 + i), 'A' + char(i)) + "\n");
  }
  int32_t offset = 0;
  for (auto _ : state) {
    ClearPage(0);
    for (int32_t i = 0; i < kScrollSlotCount; ++i) {
      const int32_t y = 10 * i + offset;
      if (y >= 0) DrawScrollLine(lines[size_t(i)].c_str(), y);
    }
    offset = offset == -9 ? 0 : offset - 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScrollFrameDrawing)->Unit(benchmark::kMicrosecond);

void BM_ScrollTextColour(benchmark::State& state) {
  int32_t sum = 0;
  for (auto _ : state) {
    for (int32_t y = 0; y < 199; ++y) sum += ScrollTextColour(y % 3, y);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ScrollTextColour);

// Walking a presentation file of 200 small frames, checking every frame.
void BM_FrameFileWalk(benchmark::State& state) {
  std::vector<uint8_t> bytes = {0, 200, 0};
  for (int i = 0; i < 200; ++i) {
    const uint8_t head[6] = {uint8_t(i), uint8_t(i), 0, 40, 0, 30};
    bytes.insert(bytes.end(), head, head + 6);
    bytes.insert(bytes.end(), 40 * 30, uint8_t(i));
  }
  FrameFileBuffer file{bytes.data(), int32_t(bytes.size())};
  for (auto _ : state) {
    int32_t offset = 3;
    int64_t pixels = 0;
    for (int32_t i = 0; i < FrameFileCount(file); ++i) {
      FrameFileFrame frame;
      int32_t next = 0;
      if (!FrameFileFrameAt(file, offset, &frame, &next)) break;
      pixels += frame.width * frame.height;
      offset = next;
    }
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_FrameFileWalk);

}  // namespace

BENCHMARK_MAIN();
