/*
 * Measures the frame rate from the flip count and a stopwatch, and shows it on the status bar.
 */
#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/status_bar.h"
#include "engine/timer.h"

int32_t FrameRateValue(int32_t flips, uint32_t ticks) {
  // Flips per tick times 4900, rounded to a whole number after the divide by ten: 70 flips over
  // 489 ticks give 343000 / 490 = 700, then (700 + 5) / 10 = 70.
  const uint64_t scaled = uint64_t(flips < 0 ? 0 : flips) * 4900 / (uint64_t(ticks) + 1);
  const uint64_t value = (scaled + 5) / 10;
  return value > 99 ? 23 : int32_t(value);
}

void DrawFrameRate() {
  if (EngineTimer == nullptr) return;
  const int32_t value = FrameRateValue(FlipCount, EngineTimer->ReadStopwatch(1, 1));
  DrawCounter(value, 100);
  SelectPage(DrawingPage);
  FlipCount = 0;
  EngineTimer->StartStopwatch(1);
}
