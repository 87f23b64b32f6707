/*
 * Turns a RIFF WAVE image of mono 8- or 16-bit PCM into float samples. SoundKitWaveImageSize gives
 * the image's length from its header, and ParseSoundKitWave walks the chunks inside that length.
 * It keeps the last "fmt " and "data" chunks it meets, then converts the samples.
 */
#include "platform/sound_kit_wave.h"

#include <cstring>

namespace pc {
namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

// The RIFF size field plus its 8-byte header: a field of 36 gives 44. Fewer than 12 bytes, or a
// wrong tag, gives 0.
size_t SoundKitWaveImageSize(const uint8_t* image, size_t available) {
  if (available < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return 0;
  return size_t(Le32(image + 4)) + 8;
}

bool ParseSoundKitWave(const uint8_t* image, size_t length, SoundKitWave& out) {
  size_t riff = SoundKitWaveImageSize(image, length);
  if (riff == 0) return false;
  // A RIFF size larger than the image is cut to what is there; the chunks
  // themselves must still fit.
  size_t end = riff < length ? riff : length;
  size_t pos = 12;
  bool haveFormat = false;
  uint16_t bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataLength = 0;
  while (pos + 8 <= end) {
    const uint8_t* chunk = image + pos;
    size_t size = Le32(chunk + 4);
    // Written as a subtraction so that a huge size cannot wrap the sum; the loop condition keeps
    // `end - pos - 8` from going below zero.
    if (size > end - pos - 8) return false;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return false;
      uint16_t format = Le16(body);
      uint16_t channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      if (format != 1 || channels != 1 || (bits != 8 && bits != 16)) return false;
      if (rate < 1000 || rate > 192000) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = body;
      dataLength = size;
    }
    // A 5-byte chunk advances pos by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);  // chunks are word aligned
  }
  if (!haveFormat || data == nullptr) return false;
  SoundKitWave wave;
  wave.rate = rate;
  if (bits == 8) {
    wave.samples.resize(dataLength);
    // 8-bit samples are unsigned: 0 maps to -1, 128 to 0, and 255 to about 0.992.
    for (size_t i = 0; i < dataLength; ++i) wave.samples[i] = (float(data[i]) - 128.0f) / 128.0f;
  } else {
    // A trailing odd byte is dropped.
    size_t n = dataLength / 2;
    wave.samples.resize(n);
    for (size_t i = 0; i < n; ++i) wave.samples[i] = float(int16_t(Le16(data + 2 * i))) / 32768.0f;
  }
  // `out` is written only here, so a failed parse leaves it unchanged.
  out = std::move(wave);
  return true;
}

}  // namespace pc
