#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"

namespace {

constexpr int kFadeSteps = 64;

void ReadEntry(int32_t i, uint8_t rgb[3]) {
  GraphicsParams.index = uint8_t(i);
  GraphicsParams.redOut = &rgb[0];
  GraphicsParams.greenOut = &rgb[1];
  GraphicsParams.blueOut = &rgb[2];
  GetDacEntry();
  GraphicsParams.redOut = nullptr;
  GraphicsParams.greenOut = nullptr;
  GraphicsParams.blueOut = nullptr;
}

void WriteEntry(int32_t i, const uint8_t rgb[3]) {
  GraphicsParams.index = uint8_t(i);
  GraphicsParams.red = rgb[0];
  GraphicsParams.green = rgb[1];
  GraphicsParams.blue = rgb[2];
  SetDacEntry();
}

}  // namespace

void FadeOut() {
  for (int step = 0; step < kFadeSteps; ++step) {
    WaitRetraceStart();
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t rgb[3];
      ReadEntry(i, rgb);
      for (uint8_t& c : rgb) {
        if (c > 0) --c;
      }
      WriteEntry(i, rgb);
    }
    Timer::Wait(1);
  }
  PaletteShown = 0;
}

void FadeInTo(const uint8_t* palette) {
  for (int step = 0; step < kFadeSteps; ++step) {
    WaitRetraceStart();
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t rgb[3];
      ReadEntry(i, rgb);
      for (int32_t k = 0; k < 3; ++k) {
        if (palette != nullptr && rgb[k] < palette[3 * i + k]) ++rgb[k];
      }
      WriteEntry(i, rgb);
    }
    Timer::Wait(1);
  }
  PaletteShown = 1;
}
