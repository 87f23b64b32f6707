// A paletted drawing surface for the art generator, with the few shapes
// our pixel art is made of and a small 5x7 lettering of our own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kdzart {

struct Canvas {
  int w = 0, h = 0;
  std::vector<uint8_t> px;

  Canvas() = default;
  Canvas(int width, int height, uint8_t fill = 0) : w(width), h(height), px(size_t(width * height), fill) {}

  uint8_t Get(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : px[size_t(y * w + x)]; }
  void Set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y * w + x)] = uint8_t(c);
  }
  void Fill(int x, int y, int rw, int rh, int c);
  void Frame(int x, int y, int rw, int rh, int c);  // rectangle outline
  void Line(int x0, int y0, int x1, int y1, int c);
  void Disc(int cx, int cy, int r, int c);
  void Ellipse(int cx, int cy, int rx, int ry, int c);  // filled
  // Bevelled plate: light top-left edge, dark bottom-right edge, face.
  void Plate(int x, int y, int rw, int rh, int light, int face, int dark);
  // Vertical gradient over a palette ramp first..first+count-1.
  void Gradient(int x, int y, int rw, int rh, int first, int count);
  // Copies `src` with colour 0 transparent.
  void Stamp(const Canvas& src, int x, int y);
  // Mirror left-right.
  Canvas Mirrored() const;
  Canvas Crop(int x, int y, int cw, int ch) const;
  // Recolours every pixel of value `from` to `to`.
  void Recolour(int from, int to);
  // Gives every transparent pixel next to a painted one (left, right, above,
  // below) the colour `c`: a one-pixel rim around the painting.
  void Outline(int c);
};

// Our 5x7 capitals, digits and a few signs; scale multiplies each dot.
int TextWidth(const std::string& text, int scale = 1);
void DrawText(Canvas& c, const std::string& text, int x, int y, int colour, int scale = 1);
// Text with a one-dot shadow below right.
void DrawShadowText(Canvas& c, const std::string& text, int x, int y, int colour, int shadow, int scale = 1);
void DrawCentredText(Canvas& c, const std::string& text, int y, int colour, int shadow, int scale = 1);

// Deterministic noise for textures (no host generator: the data set must
// be the same on every build).
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);

}  // namespace kdzart
