#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"

namespace {

constexpr int kFadeSteps = 64;

// The frame of both fades: 64 steps, each at the start of a vertical
// retrace and followed by one tick; in a step `change` moves the three
// components of every DAC entry.
template <typename Change>
void Fade(Change change) {
  for (int step = 0; step < kFadeSteps; ++step) {
    WaitRetraceStart();
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t rgb[3];
      GetDacEntryInto(uint8_t(i), rgb);
      change(i, rgb);
      SetDacEntryTo(uint8_t(i), rgb[0], rgb[1], rgb[2]);
    }
    Timer::Wait(1);
  }
}

}  // namespace

void FadeOut() {
  Fade([](int32_t, uint8_t rgb[3]) {
    for (int32_t k = 0; k < 3; ++k) {
      if (rgb[k] > 0) --rgb[k];
    }
  });
  PaletteShown = 0;
}

void FadeInTo(const uint8_t* palette) {
  Fade([palette](int32_t i, uint8_t rgb[3]) {
    for (int32_t k = 0; k < 3; ++k) {
      if (palette != nullptr && rgb[k] < palette[3 * i + k]) ++rgb[k];
    }
  });
  PaletteShown = 1;
}
