// The game's 53 sound effects, synthesized: each a RIFF WAVE (8-bit PCM
// mono, 11,025 Hz) exactly as long as its entry in the effect size table.
#pragma once
#include <vector>

#include "tools/byte_order.h"

namespace kdzsound {

inline constexpr int kEffectRate = 11025;
// The highest level an effect reaches, as a fraction of full scale (127
// steps either side of the 8-bit silent line 128): every effect is
// normalised below it when it is made, so that none clips.
inline constexpr double kEffectPeak = 0.85;

// Effect n (0..52) at exactly `size` bytes.
kdzdata::Bytes MakeEffect(int n, int size);
std::vector<kdzdata::Bytes> MakeAllEffects();

// A RIFF WAVE file of 8-bit unsigned samples (no padding).
kdzdata::Bytes WaveFile(const std::vector<uint8_t>& samples, int rate);

}  // namespace kdzsound
