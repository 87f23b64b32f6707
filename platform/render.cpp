/*
 * Renders a Picture to RGB and hashes it. Mode 13h pictures go through a 256-entry table built
 * from the DAC's 6-bit components. Text pictures draw each of the 80x25 cells as 8x8 font bits in
 * the attribute's foreground and background colours. HashPicture feeds the mode and the bytes that
 * decide the picture to WordHash, whose four lanes are folded with the length at the end.
 */
#include "platform/render.h"

#include <cstring>

#include "platform/dac_colour.h"

namespace pc {
namespace {

// The 16 CGA text colours; entry 6 is brown (AA,55,00) rather than dark yellow.
const uint8_t kText[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

}  // namespace

const uint8_t* TextColour(int index) { return kText[index & 15]; }

void RenderPicture(const Picture& p, RgbImage& out) {
  if (p.pixels) {
    out.width = 320;
    out.height = 200;
    out.rgb.resize(320 * 200 * 3);
    // Built once per frame, so each of the 64000 pixels costs only three lookups.
    uint8_t lut[256][3];
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c) lut[i][c] = DacComponentTo8(p.dac[i * 3 + c]);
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
  // With no text buffer the frame stays all black.
  if (!p.text) return;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      uint8_t ch = p.text[(row * 80 + col) * 2];
      uint8_t attr = p.text[(row * 80 + col) * 2 + 1];
      const uint8_t* fg = kText[attr & 15];
      // Only bits 4-6 pick the background, so attribute bit 7 never gives a bright background.
      const uint8_t* bg = kText[(attr >> 4) & 7];
      bool cursor = p.cursorVisible && row == p.cursorRow && col == p.cursorColumn;
      for (int y = 0; y < 8; ++y) {
        // Without a font every cell shows only its background.
        uint8_t bits = p.font ? p.font[ch * 8 + y] : 0;
        // The cursor fills font rows 6 and 7 of its cell with the foreground.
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

namespace {

// Four independent lanes over 8-byte words, so the multiplies overlap; the
// lanes and the length are folded together at the end.
class WordHash {
 public:
  void Add(const uint8_t* bytes, size_t n) {
    size_t i = 0;
    // Whole 32-byte blocks feed all four lanes, remaining 8-byte words feed lane 0, and a
    // zero-padded tail feeds lane 1. For n = 45 that is one block, one word and a 5-byte tail.
    for (; i + 32 <= n; i += 32) {
      for (int k = 0; k < 4; ++k) lane_[k] = Mix(lane_[k], Load(bytes + i + 8 * k));
    }
    for (; i + 8 <= n; i += 8) lane_[0] = Mix(lane_[0], Load(bytes + i));
    uint64_t tail = 0;
    if (i < n) {
      std::memcpy(&tail, bytes + i, n - i);
      lane_[1] = Mix(lane_[1], tail);
    }
    // The length keeps inputs that differ only by trailing zero bytes from hashing alike.
    length_ += n;
  }
  uint64_t Value() const {
    uint64_t h = length_ * 0x9E3779B97F4A7C15ull;
    for (uint64_t lane : lane_) h = Mix(h, lane);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }

 private:
  static uint64_t Load(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static uint64_t Mix(uint64_t h, uint64_t w) {
    h ^= w * 0x87C37B91114253D5ull;
    h = (h << 31) | (h >> 33);
    return h * 0x4CF5AD432745937Full + 0x52DCE729;
  }
  uint64_t lane_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                       0x082EFA98EC4E6C89ull};
  uint64_t length_ = 0;
};

}  // namespace

uint64_t HashPicture(const Picture& p) {
  WordHash h;
  const uint8_t mode = p.mode;
  h.Add(&mode, 1);
  if (p.pixels) {
    h.Add(p.pixels, 320 * 200);
    // The DAC is hashed only when present.
    if (p.dac) h.Add(p.dac, 768);
  } else if (p.text) {
    h.Add(p.text, 4000);
    // A hidden cursor always hashes as FF, FF, 0, so moving it changes nothing.
    const uint8_t cursor[3] = {uint8_t(p.cursorVisible ? p.cursorColumn : 0xFF),
                               uint8_t(p.cursorVisible ? p.cursorRow : 0xFF), uint8_t(p.cursorVisible)};
    h.Add(cursor, sizeof cursor);
  }
  return h.Value();
}

}  // namespace pc
