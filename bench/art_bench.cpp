// Sprite drawing three ways: by the frame's run list, by the engine's keyed
// blit, and a plain memcpy of as many bytes as the frame has (the floor).
// Bytes are frame bytes (width x height) per draw in every case. The
// clipped cases draw the sprite across the page's left edge and across its
// bottom edge in turn (half of it on the page each time): by its run list
// cut to the page, and by the keyed blit. The scattered sprite is 32 x 24
// pixels of many short runs (six pixels in ten opaque, at random), the
// layout of the benchmarks' synthetic picture archive.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "art/sprite_routine.h"
#include "engine/draw_primitives.h"
#include "engine/graphics_params.h"

namespace {

constexpr size_t kPage = 64000;

// A 16 x 20 figure: a filled outline with a gap between the legs and some
// transparent pixels inside, like the heroine's frames.
std::vector<uint8_t> TypicalSprite() {
  constexpr int32_t w = 16;
  constexpr int32_t h = 20;
  std::vector<uint8_t> pixels(w * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    const int32_t half = y < 5 ? 3 : (y < 13 ? 6 : 5);
    for (int32_t x = 8 - half; x < 8 + half; ++x) {
      const bool legGap = y >= 14 && (x == 7 || x == 8);
      const bool eye = y == 2 && (x == 6 || x == 9);
      if (!legGap && !eye) pixels[y * w + x] = static_cast<uint8_t>(16 + (x * 3 + y) % 60);
    }
  }
  return pixels;
}

std::vector<uint8_t> ScatteredSprite() {
  std::vector<uint8_t> pixels(32 * 24, 0);
  uint32_t v = 12345;
  for (uint8_t& p : pixels) {
    v = v * 1664525u + 1013904223u;
    if ((v >> 8) % 10 < 6) p = static_cast<uint8_t>(1 + (v >> 16) % 255);
  }
  return pixels;
}

std::vector<uint8_t> FullPicture() {
  std::vector<uint8_t> pixels(320 * 180);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(1 + (i * 13) % 254);
  return pixels;
}

struct Case {
  std::vector<uint8_t> pixels;
  int32_t w;
  int32_t h;
  SpriteRoutine routine;
};

Case SpriteCase() {
  Case c{TypicalSprite(), 16, 20, SpriteRoutine(1, 0, 16, 20)};
  c.routine.Build(c.pixels.data());
  return c;
}

Case ScatteredCase() {
  Case c{ScatteredSprite(), 32, 24, SpriteRoutine(2, 0, 32, 24)};
  c.routine.Build(c.pixels.data());
  return c;
}

Case PictureCase() {
  Case c{FullPicture(), 320, 180, SpriteRoutine(268, 0, 320, 180)};
  c.routine.BuildOpaque();
  return c;
}

void Report(benchmark::State& state, const Case& c) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c.w * c.h);
  state.counters["bytes_per_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * c.w * c.h / 1e9,
                                                      benchmark::Counter::kIsRate);
}

void RunList(benchmark::State& state, Case c, int32_t x, int32_t y) {
  std::vector<uint8_t> page(kPage, 0);
  for (auto _ : state) {
    c.routine.Draw(c.pixels.data(), page.data() + y * 320 + x);
    benchmark::ClobberMemory();
  }
  Report(state, c);
}

void Keyed(benchmark::State& state, Case c, int32_t x, int32_t y) {
  std::vector<uint8_t> page(kPage, 0);
  DrawTarget = page.data();
  for (auto _ : state) {
    BlitKeyedAt(c.pixels.data(), x, y, c.w, c.h, 0);
    benchmark::ClobberMemory();
  }
  Report(state, c);
}

void Memcpy(benchmark::State& state, Case c, int32_t x, int32_t y) {
  std::vector<uint8_t> page(kPage, 0);
  for (auto _ : state) {
    std::memcpy(page.data() + y * 320 + x, c.pixels.data(), static_cast<size_t>(c.w * c.h));
    benchmark::ClobberMemory();
  }
  Report(state, c);
}

// Alternately half over the left edge and half over the bottom edge.
constexpr int32_t kClipped[2][2] = {{-8, 80}, {100, 190}};

void ClippedRunList(benchmark::State& state, Case c) {
  std::vector<uint8_t> page(kPage, 0);
  int i = 0;
  for (auto _ : state) {
    const int32_t* at = kClipped[i++ & 1];
    c.routine.DrawClipped(c.pixels.data(), c.w, c.h, page.data(), at[0], at[1]);
    benchmark::ClobberMemory();
  }
  Report(state, c);
}

void ClippedKeyed(benchmark::State& state, Case c) {
  std::vector<uint8_t> page(kPage, 0);
  DrawTarget = page.data();
  int i = 0;
  for (auto _ : state) {
    const int32_t* at = kClipped[i++ & 1];
    BlitKeyedAt(c.pixels.data(), at[0], at[1], c.w, c.h, 0);
    benchmark::ClobberMemory();
  }
  Report(state, c);
}

void SpriteClippedByRuns(benchmark::State& state) { ClippedRunList(state, SpriteCase()); }
void SpriteClippedByKeyedBlit(benchmark::State& state) { ClippedKeyed(state, SpriteCase()); }

void SpriteByRuns(benchmark::State& state) { RunList(state, SpriteCase(), 100, 80); }
void SpriteByKeyedBlit(benchmark::State& state) { Keyed(state, SpriteCase(), 100, 80); }
void SpriteByMemcpy(benchmark::State& state) { Memcpy(state, SpriteCase(), 100, 80); }
void ScatteredByRuns(benchmark::State& state) { RunList(state, ScatteredCase(), 100, 80); }
void ScatteredByKeyedBlit(benchmark::State& state) { Keyed(state, ScatteredCase(), 100, 80); }
void ScatteredClippedByRuns(benchmark::State& state) { ClippedRunList(state, ScatteredCase()); }
void ScatteredClippedByKeyedBlit(benchmark::State& state) { ClippedKeyed(state, ScatteredCase()); }
void PictureByRuns(benchmark::State& state) { RunList(state, PictureCase(), 0, 0); }
void PictureByKeyedBlit(benchmark::State& state) { Keyed(state, PictureCase(), 0, 0); }
void PictureByMemcpy(benchmark::State& state) { Memcpy(state, PictureCase(), 0, 0); }

}  // namespace

BENCHMARK(SpriteByRuns);
BENCHMARK(SpriteByKeyedBlit);
BENCHMARK(SpriteByMemcpy);
BENCHMARK(SpriteClippedByRuns);
BENCHMARK(SpriteClippedByKeyedBlit);
BENCHMARK(ScatteredByRuns);
BENCHMARK(ScatteredByKeyedBlit);
BENCHMARK(ScatteredClippedByRuns);
BENCHMARK(ScatteredClippedByKeyedBlit);
BENCHMARK(PictureByRuns);
BENCHMARK(PictureByKeyedBlit);
BENCHMARK(PictureByMemcpy);

BENCHMARK_MAIN();
