// Digitized sound images of the sound kit: RIFF WAVE files holding PCM mono
// (8-bit unsigned or 16-bit signed) samples. Chunks other than "fmt " and
// "data" (the padding chunk among them) are skipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct SoundKitWave {
  uint32_t rate = 0;            // samples a second
  std::vector<float> samples;   // -1..1
};

// Parses `length` bytes at `image`. False (and `out` untouched) when the image
// is not a RIFF WAVE with a PCM mono "fmt " chunk and a "data" chunk, or when
// any chunk runs past `length`.
bool ParseSoundKitWave(const uint8_t* image, size_t length, SoundKitWave& out);

// The RIFF header's own size of the image (8 + the RIFF size field), or 0 when
// the first 12 bytes are not a RIFF WAVE header.
size_t SoundKitWaveImageSize(const uint8_t* image, size_t available);

}  // namespace pc
