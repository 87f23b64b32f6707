// Pixel routines and page copies: the work under every frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "platform/machine.h"
#include "tests/fixtures/graphics_screen.h"

namespace {

using Screen = GraphicsScreen;

// One byte per pixel, so each iteration counts 320 × 180 = 57,600 bytes for the 320-wide, 180-row
// fill.
void BM_FillRectFullPage(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    FillRectAt(0, 0, 320, 180, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 320 * 180);
}
BENCHMARK(BM_FillRectFullPage);

// A 28 x 26 sprite with about a third of its pixels transparent.
void BM_BlitKeyedSprite(benchmark::State& state) {
  Screen screen;
  std::vector<uint8_t> sprite(28 * 26);
  // Every third pixel (i % 3 == 0) is 0, the key passed as the last argument to BlitKeyedAt.
  for (size_t i = 0; i < sprite.size(); ++i) sprite[i] = i % 3 == 0 ? 0 : uint8_t(i);
  int32_t x = 0;
  for (auto _ : state) {
    BlitKeyedAt(sprite.data(), x, 77, 28, 26, 0);
    // Steps of 13 wrap below 292 = 320 − 28, so the 28-wide sprite always fits across; e.g. 286 +
    // 13 = 299 becomes 7.
    x = (x + 13) % 292;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BlitKeyedSprite);

void BM_BlitKeyedClipped(benchmark::State& state) {
  Screen screen;
  std::vector<uint8_t> sprite(28 * 26, 5);
  for (auto _ : state) {
    // At x −10 the sprite overhangs the left edge, and at y 190 its 26 rows run past row 199, so
    // every call takes the clipped path.
    BlitKeyedAt(sprite.data(), -10, 190, 28, 26, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlitKeyedClipped);

void BM_CopyPlayAreaToScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    CopyPage1ToScreenLow();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 320 * 180);
}
BENCHMARK(BM_CopyPlayAreaToScreen);

void BM_DrawTextLine(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    DrawTextOpaque("ORDER YOUR COPY TODAY", 40, 8, 100, 108, 0);
    benchmark::ClobberMemory();
  }
  // 21 is the character count of the text drawn, so items are characters.
  state.SetItemsProcessed(int64_t(state.iterations()) * 21);
}
BENCHMARK(BM_DrawTextLine);

void BM_DrawLineSloped(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    // Set inside the loop so each iteration draws the same corner-to-corner line, (0,0) to
    // (319,199).
    GraphicsParams.x = 0;
    GraphicsParams.y = 0;
    GraphicsParams.x2 = 319;
    GraphicsParams.y2 = 199;
    GraphicsParams.colour = 9;
    DrawLine();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLineSloped);

}  // namespace

BENCHMARK_MAIN();
