// The last stage of the kit's mix: whatever the voices and the song add up
// to, the output stays below kSoundKitCeiling (-1 dB of full scale). Below
// kSoundKitLimit the sound passes untouched; a louder sum is turned down
// smoothly (the gain falls within a couple of milliseconds and comes back
// over a few tenths of a second), and what passes the limit before the gain
// has fallen is rounded off towards the ceiling, never cut and never
// turned over.
#pragma once
#include <cstddef>

namespace pc {

inline constexpr float kSoundKitCeiling = 0.891251f;  // -1 dB
inline constexpr float kSoundKitLimit = 0.707946f;    // -3 dB

class SoundKitLimiter {
 public:
  explicit SoundKitLimiter(int rate);
  // Limits `frames` stereo frames in place; the gain is the same for both
  // sides.
  void Process(float* left, float* right, size_t frames);

 private:
  float attack_, release_;
  float envelope_ = kSoundKitLimit;  // the level the gain answers to, never below the limit
};

}  // namespace pc
