#include "engine/draw_primitives.h"

#include <cstring>

#include "platform/machine.h"

namespace {

// The clipped rectangle of FillRect and the blits.
struct Clip {
  int32_t left, top, columns, rows;
};

// Clips (x, y, width, height) to the screen. False when nothing is visible
// (or the size is empty, which no caller passes).
bool ClipToScreen(const GraphicsParamsRecord& g, Clip& c) {
  if (g.width <= 0 || g.height <= 0) return false;
  const int64_t right0 = int64_t(g.x) + g.width - 1;
  const int64_t bottom0 = int64_t(g.y) + g.height - 1;
  if (bottom0 < 0 || right0 < 0 || g.x > kScreenWidth - 1 || g.y > kScreenHeight - 1) return false;
  const int64_t left = g.x < 0 ? 0 : g.x;
  const int64_t top = g.y < 0 ? 0 : g.y;
  const int64_t right = right0 > kScreenWidth - 1 ? kScreenWidth - 1 : right0;
  const int64_t bottom = bottom0 > kScreenHeight - 1 ? kScreenHeight - 1 : bottom0;
  c.left = int32_t(left);
  c.top = int32_t(top);
  c.columns = int32_t(right - left + 1);
  c.rows = int32_t(bottom - top + 1);
  return true;
}

inline bool OnPage(int32_t x, int32_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The glyph, save and line routines are meant for callers that stay on the
// page; they still skip every pixel that would fall outside it.
inline void Plot(int32_t x, int32_t y, uint8_t colour) {
  if (OnPage(x, y)) DrawTarget[RowOffsetTable[y] + x] = colour;
}

const uint8_t* GlyphRows(uint8_t code) {
  const uint32_t table = code >= 128 ? FontTableHigh : FontTableLow;
  const uint32_t index = code >= 128 ? code - 128u : code;
  const uint32_t flat = pc::SegOff(uint16_t(table >> 16), uint16_t(table & 0xFFFF)) + 8 * index;
  if (flat + 8 > pc::kMemorySize) return nullptr;
  return pc::Linear(flat);
}

struct Bounds {
  int32_t left, top, right, bottom;
};
constexpr Bounds kWholePage{0, 0, kScreenWidth - 1, kScreenHeight - 1};

void DrawGlyphCell(bool opaque, const Bounds& b) {
  const GraphicsParamsRecord& g = GraphicsParams;
  if (DrawTarget == nullptr) return;
  const uint8_t* rows = GlyphRows(g.glyph);
  if (rows == nullptr) return;
  for (int32_t r = 0; r < 8; ++r) {
    const uint8_t bits = rows[r];
    for (int32_t c = 0; c < 8; ++c) {
      const int32_t x = g.x + c, y = g.y + r;
      if (x < b.left || x > b.right || y < b.top || y > b.bottom) continue;
      if (bits & (0x80 >> c)) {
        Plot(x, y, g.foreground);
      } else if (opaque) {
        Plot(x, y, g.background);
      }
    }
  }
}

// Sixteen pixels at a time: compare with the key and select the page's
// byte where the source has the key, the source's elsewhere. The page's
// own bytes are written back unchanged, so the result is the per-pixel
// test's.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

void KeyedRow(const uint8_t* s, uint8_t* d, int32_t n, uint8_t key) {
  Bytes16 keys;
  for (int i = 0; i < 16; ++i) keys[i] = key;
  for (; n >= 16; n -= 16, s += 16, d += 16) {
    Bytes16 source, page;
    std::memcpy(&source, s, 16);
    std::memcpy(&page, d, 16);
    const Bytes16 transparent = reinterpret_cast<Bytes16>(source == keys);
    page = (page & transparent) | (source & ~transparent);
    std::memcpy(d, &page, 16);
  }
  if (n >= 8) {
    // Eight at a time the same way: a byte of the source equal to the key
    // is a zero byte of source ^ keys, found without carries between bytes.
    const uint64_t keys8 = 0x0101010101010101ull * key;
    uint64_t source, page;
    std::memcpy(&source, s, 8);
    std::memcpy(&page, d, 8);
    const uint64_t x = source ^ keys8;
    const uint64_t nonzero = (((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
    const uint64_t opaque = (nonzero >> 7) * 0xFF;
    page = (page & ~opaque) | (source & opaque);
    std::memcpy(d, &page, 8);
    s += 8;
    d += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++s, ++d) {
    if (*s != key) *d = *s;
  }
}

void Blit(bool keyed) {
  GraphicsParamsRecord& g = GraphicsParams;
  if (DrawTarget == nullptr || g.pixels == nullptr) return;
  Clip c;
  if (!ClipToScreen(g, c)) return;
  g.pixels += ptrdiff_t(c.top - g.y) * g.width + (c.left - g.x);
  const uint8_t* src = g.pixels;
  uint8_t* dst = DrawTarget + RowOffsetTable[c.top] + c.left;
  const uint8_t key = g.colour;
  for (int32_t row = 0; row < c.rows; ++row) {
    if (keyed) {
      KeyedRow(src, dst, c.columns, key);
    } else {
      std::memcpy(dst, src, size_t(c.columns));
    }
    dst += kScreenWidth;
    src += g.width;
  }
}

}  // namespace

void FillRect() {
  GraphicsParamsRecord& g = GraphicsParams;
  if (DrawTarget == nullptr) return;
  Clip c;
  if (!ClipToScreen(g, c)) return;
  if (c.left != g.x) g.x = c.left;
  if (c.top != g.y) g.y = c.top;
  g.width = c.columns;
  g.height = c.rows;
  uint8_t* dst = DrawTarget + RowOffsetTable[c.top] + c.left;
  for (int32_t row = 0; row < c.rows; ++row) {
    std::memset(dst, g.colour, size_t(c.columns));
    dst += kScreenWidth;
  }
}

void BlitKeyed() { Blit(true); }

void BlitOpaque() { Blit(false); }

void SaveRect() {
  const GraphicsParamsRecord& g = GraphicsParams;
  if (DrawTarget == nullptr || g.pixels == nullptr || g.width <= 0 || g.height <= 0) return;
  uint8_t* out = g.pixels;
  for (int32_t r = 0; r < g.height; ++r) {
    const int32_t y = g.y + r;
    for (int32_t c = 0; c < g.width; ++c) {
      const int32_t x = g.x + c;
      *out++ = OnPage(x, y) ? DrawTarget[RowOffsetTable[y] + x] : 0;
    }
  }
}

void DrawGlyphOpaque() { DrawGlyphCell(true, kWholePage); }

void DrawGlyph() { DrawGlyphCell(false, kWholePage); }

void DrawGlyphOpaqueWithin(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DrawGlyphCell(true, Bounds{left, top, right, bottom});
}

void DrawLine() {
  const GraphicsParamsRecord& g = GraphicsParams;
  if (DrawTarget == nullptr) return;
  const uint8_t colour = g.colour;
  if (g.x == g.x2) {
    const int32_t from = g.y < g.y2 ? g.y : g.y2;
    const int32_t to = g.y < g.y2 ? g.y2 : g.y;
    for (int32_t y = from; y <= to; ++y) Plot(g.x, y, colour);
    return;
  }
  if (g.y == g.y2) {
    const int32_t from = g.x < g.x2 ? g.x : g.x2;
    const int32_t to = g.x < g.x2 ? g.x2 : g.x;
    for (int32_t x = from; x < to; ++x) Plot(x, g.y, colour);  // right end left out
    return;
  }
  // Sloped: always drawn from the upper end, the minor coordinate rounded down.
  int32_t x0 = g.x, y0 = g.y, x1 = g.x2, y1 = g.y2;
  if (y1 < y0) {
    x0 = g.x2;
    y0 = g.y2;
    x1 = g.x;
    y1 = g.y;
  }
  const int64_t dx = x1 > x0 ? int64_t(x1) - x0 : int64_t(x0) - x1;
  const int64_t dy = int64_t(y1) - y0;
  const int32_t step = x1 > x0 ? 1 : -1;
  // The longer of the two spans is stepped one pixel at a time; the other
  // moves by one whenever the accumulated rest reaches the longer span.
  const bool wide = dx >= dy;
  const int64_t major = wide ? dx : dy;
  const int64_t other = wide ? dy : dx;
  int64_t minor = 0, rest = 0;
  for (int64_t i = 0; i <= major; ++i) {
    const int64_t across = wide ? i : minor;
    const int64_t down = wide ? minor : i;
    Plot(int32_t(x0 + step * across), int32_t(y0 + down), colour);
    rest += other;
    if (rest >= major) {
      rest -= major;
      ++minor;
    }
  }
}

// The DAC is reached through an index write and three data accesses. None
// of these port accesses is a wait point, so no interrupt can come between
// them and the caller's interrupt state needs no change.
void SetDacEntry() {
  const GraphicsParamsRecord& g = GraphicsParams;
  pc::Out(0x3C8, g.index);
  pc::Out(0x3C9, g.red);
  pc::Out(0x3C9, g.green);
  pc::Out(0x3C9, g.blue);
}

void GetDacEntry() {
  const GraphicsParamsRecord& g = GraphicsParams;
  pc::Out(0x3C7, g.index);
  const uint8_t r = pc::In(0x3C9);
  const uint8_t gr = pc::In(0x3C9);
  const uint8_t b = pc::In(0x3C9);
  if (g.redOut) *g.redOut = r;
  if (g.greenOut) *g.greenOut = gr;
  if (g.blueOut) *g.blueOut = b;
}

// ---- Operands as arguments ---------------------------------------------------------

namespace {

void SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  GraphicsParams.x = x;
  GraphicsParams.y = y;
  GraphicsParams.width = width;
  GraphicsParams.height = height;
}

}  // namespace

void FillRectAt(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour) {
  SetRect(x, y, width, height);
  GraphicsParams.colour = colour;
  FillRect();
}

void BlitKeyedAt(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint8_t key) {
  SetRect(x, y, width, height);
  // The blits only read through the record's pointer.
  GraphicsParams.pixels = const_cast<uint8_t*>(pixels);
  GraphicsParams.colour = key;
  BlitKeyed();
}

void BlitOpaqueAt(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  SetRect(x, y, width, height);
  GraphicsParams.pixels = const_cast<uint8_t*>(pixels);
  BlitOpaque();
}

void SaveRectAt(uint8_t* buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
  SetRect(x, y, width, height);
  GraphicsParams.pixels = buffer;
  SaveRect();
}

void DrawLineFrom(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t colour) {
  GraphicsParams.x = x;
  GraphicsParams.y = y;
  GraphicsParams.x2 = x2;
  GraphicsParams.y2 = y2;
  GraphicsParams.colour = colour;
  DrawLine();
}

void SetDacEntryTo(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  GraphicsParams.index = index;
  GraphicsParams.red = red;
  GraphicsParams.green = green;
  GraphicsParams.blue = blue;
  SetDacEntry();
}

void GetDacEntryInto(uint8_t index, uint8_t rgb[3]) {
  GraphicsParams.index = index;
  GraphicsParams.redOut = &rgb[0];
  GraphicsParams.greenOut = &rgb[1];
  GraphicsParams.blueOut = &rgb[2];
  GetDacEntry();
  // The record keeps no address of the caller's storage.
  GraphicsParams.redOut = nullptr;
  GraphicsParams.greenOut = nullptr;
  GraphicsParams.blueOut = nullptr;
}
