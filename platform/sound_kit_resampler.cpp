// The effects' resampler, in the synthesizer module beside FluidSynth, so
// that only a program that renders sound loads libsamplerate.
#include <samplerate.h>

#include "platform/host_modules.h"

namespace {

// libsamplerate's medium sinc converter: its passband reaches 90% of the
// effect's own band, and what it leaves above that band lies below -90 dB.
constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;

}  // namespace

// The end of `out` is left as it is where fewer samples come.
extern "C" int kdz_synth_resample(const float* in, size_t frames, double ratio, float* out, size_t outFrames) {
  SRC_DATA data{};
  data.data_in = in;
  data.input_frames = long(frames);
  data.data_out = out;
  data.output_frames = long(outFrames);
  data.src_ratio = ratio;
  data.end_of_input = 1;
  return src_simple(&data, kConverter, 1);
}
