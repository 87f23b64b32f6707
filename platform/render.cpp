#include "platform/render.h"

namespace pc {
namespace {

const uint8_t kText[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

uint8_t Scale6(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

}  // namespace

const uint8_t* TextColour(int index) { return kText[index & 15]; }

void RenderPicture(const Picture& p, RgbImage& out) {
  if (p.pixels) {
    out.width = 320;
    out.height = 200;
    out.rgb.resize(320 * 200 * 3);
    uint8_t lut[256][3];
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c) lut[i][c] = Scale6(p.dac[i * 3 + c]);
    }
    for (int i = 0; i < 320 * 200; ++i) {
      const uint8_t* c = lut[p.pixels[i]];
      out.rgb[i * 3] = c[0];
      out.rgb[i * 3 + 1] = c[1];
      out.rgb[i * 3 + 2] = c[2];
    }
    return;
  }
  out.width = 640;
  out.height = 200;
  out.rgb.assign(640 * 200 * 3, 0);
  if (!p.text) return;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      uint8_t ch = p.text[(row * 80 + col) * 2];
      uint8_t attr = p.text[(row * 80 + col) * 2 + 1];
      const uint8_t* fg = kText[attr & 15];
      const uint8_t* bg = kText[(attr >> 4) & 7];
      bool cursor = p.cursorVisible && row == p.cursorRow && col == p.cursorColumn;
      for (int y = 0; y < 8; ++y) {
        uint8_t bits = p.font ? p.font[ch * 8 + y] : 0;
        if (cursor && y >= 6) bits = 0xFF;
        uint8_t* dst = &out.rgb[((row * 8 + y) * 640 + col * 8) * 3];
        for (int x = 0; x < 8; ++x) {
          const uint8_t* c = (bits & (0x80 >> x)) ? fg : bg;
          dst[x * 3] = c[0];
          dst[x * 3 + 1] = c[1];
          dst[x * 3 + 2] = c[2];
        }
      }
    }
  }
}

uint64_t HashImage(const RgbImage& image) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ull;
  };
  for (int i = 0; i < 4; ++i) mix(uint8_t(image.width >> (8 * i)));
  for (int i = 0; i < 4; ++i) mix(uint8_t(image.height >> (8 * i)));
  for (uint8_t b : image.rgb) mix(b);
  return h;
}

}  // namespace pc
