#include "platform/sound_kit_limiter.h"

#include <algorithm>
#include <cmath>

namespace pc {
namespace {

constexpr double kAttackSeconds = 0.002;
constexpr double kReleaseSeconds = 0.25;

// Leaves what lies within the limit alone; above it, bends smoothly (the
// slope is 1 at the limit) towards the ceiling, which it never reaches.
float RoundOff(float x) {
  const float a = std::abs(x);
  if (a <= kSoundKitLimit) return x;
  constexpr float room = kSoundKitCeiling - kSoundKitLimit;
  return std::copysign(kSoundKitLimit + room * std::tanh((a - kSoundKitLimit) / room), x);
}

}  // namespace

SoundKitLimiter::SoundKitLimiter(int rate)
    : attack_(float(1 - std::exp(-1 / (kAttackSeconds * rate)))),
      release_(float(1 - std::exp(-1 / (kReleaseSeconds * rate)))) {}

void SoundKitLimiter::Process(float* left, float* right, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    const float level = std::max({std::abs(left[i]), std::abs(right[i]), kSoundKitLimit});
    envelope_ += (level > envelope_ ? attack_ : release_) * (level - envelope_);
    const float gain = kSoundKitLimit / envelope_;
    left[i] = RoundOff(left[i] * gain);
    right[i] = RoundOff(right[i] * gain);
  }
}

}  // namespace pc
