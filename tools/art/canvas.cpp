/*
 * Implements the Canvas shapes, the 5x7 lettering and the noise hash. Every shape is drawn through
 * Set, which ignores pixels outside the canvas, so shapes may run past the edges and are simply
 * clipped. Colour 0 counts as transparent in Stamp and Outline, and Get reads 0 outside the
 * canvas, so the border behaves as empty. Text advances six dots per character times the scale,
 * and glyphs are found by a linear search.
 */
#include "tools/art/canvas.h"

#include <cstdlib>
#include <cstring>

namespace kdzart {

// A zero or negative width or height draws nothing.
void Canvas::Fill(int x, int y, int rw, int rh, int c) {
  for (int j = y; j < y + rh; ++j)
    for (int i = x; i < x + rw; ++i) Set(i, j, c);
}

// The first loop sets the top and bottom rows and the second sets the side columns, so corners are
// set twice. A width or height of 1 collapses the outline to a single line.
void Canvas::Frame(int x, int y, int rw, int rh, int c) {
  for (int i = x; i < x + rw; ++i) {
    Set(i, y, c);
    Set(i, y + rh - 1, c);
  }
  for (int j = y; j < y + rh; ++j) {
    Set(x, j, c);
    Set(x + rw - 1, j, c);
  }
}

// This is integer Bresenham, with dy kept negative and both endpoints drawn. Tracing (0,0) to
// (2,1): dx=2, dy=-1, err=1. The first step has e2=2, which moves x (err 0) and y (err 2). The
// second has e2=4, which moves only x. The pixels are (0,0), (1,1), (2,1).
void Canvas::Line(int x0, int y0, int x1, int y1, int c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::Disc(int cx, int cy, int r, int c) { Ellipse(cx, cy, r, r, c); }

void Canvas::Ellipse(int cx, int cy, int rx, int ry, int c) {
  // A zero or negative radius leaves a single dot at the centre.
  if (rx <= 0 || ry <= 0) {
    Set(cx, cy, c);
    return;
  }
  // This is the test i²/rx² + j²/ry² <= 1 scaled by rx²ry², plus rx*ry of slack so that edge
  // pixels are kept. For r=1 the corners give 1+1 <= 1+1, so the disc is a full 3x3 square.
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry + (rx * ry)) Set(cx + i, cy + j, c);
}

// The face is filled first and the edges are drawn over it. Because the columns go after the rows,
// the top-right corner ends dark and the bottom-left ends light.
void Canvas::Plate(int x, int y, int rw, int rh, int light, int face, int dark) {
  Fill(x, y, rw, rh, face);
  for (int i = x; i < x + rw; ++i) {
    Set(i, y, light);
    Set(i, y + rh - 1, dark);
  }
  for (int j = y; j < y + rh; ++j) {
    Set(x, j, light);
    Set(x + rw - 1, j, dark);
  }
}

void Canvas::Gradient(int x, int y, int rw, int rh, int first, int count) {
  for (int j = 0; j < rh; ++j) {
    // Integer division spreads the ramp over the rows: rh=5, count=3 gives rows 0,0,1,1,2 past
    // first. A one-row gradient uses only first.
    int c = first + (rh > 1 ? j * (count - 1) / (rh - 1) : 0);
    for (int i = 0; i < rw; ++i) Set(x + i, y + j, c);
  }
}

// Source pixels of 0 are skipped, so the destination shows through them. The destination is
// clipped by Set.
void Canvas::Stamp(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i)
      if (uint8_t v = src.px[size_t(j * src.w + i)]) Set(x + i, y + j, v);
}

Canvas Canvas::Mirrored() const {
  Canvas m(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) m.px[size_t(j * w + i)] = px[size_t(j * w + (w - 1 - i))];
  return m;
}

// Areas outside the source read 0 through Get, so a crop past the edges comes back padded with
// transparent pixels.
Canvas Canvas::Crop(int x, int y, int cw, int ch) const {
  Canvas c(cw, ch);
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i) c.px[size_t(j * cw + i)] = Get(x + i, y + j);
  return c;
}

// Any `from` outside 0..255 can never equal a pixel value and changes nothing.
void Canvas::Recolour(int from, int to) {
  for (uint8_t& v : px)
    if (v == from) v = uint8_t(to);
}

void Canvas::Outline(int c) {
  // The test reads a snapshot, so rim pixels set in this pass don't count as painted and the rim
  // stays one pixel wide instead of spreading.
  const Canvas painted = *this;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (painted.Get(x, y) == 0 &&
          (painted.Get(x - 1, y) || painted.Get(x + 1, y) || painted.Get(x, y - 1) || painted.Get(x, y + 1)))
        Set(x, y, c);
}

namespace {

struct Glyph {
  char ch;
  // Seven strings of five characters, top to bottom; '#' marks a dot.
  const char* rows[7];
};

// Five dots wide, seven high; drawn for this project.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
    {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
};

// Returns nullptr for any character without a glyph.
const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

}  // namespace

int TextWidth(const std::string& text, int scale) {
  // Each character takes 5 dots plus a 1-dot gap, and the last gap is dropped. For example, "AB"
  // at scale 2 gives 2*6*2 - 2 = 22.
  return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
}

void DrawText(Canvas& c, const std::string& text, int x, int y, int colour, int scale) {
  for (size_t k = 0; k < text.size(); ++k) {
    // Letters are upper-cased before lookup. A character with no glyph, such as a space, draws
    // nothing but still takes its place, because positions come from k.
    const Glyph* g = FindGlyph(char(std::toupper(uint8_t(text[k]))));
    if (!g) continue;
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 5; ++col)
        if (g->rows[r][col] == '#') c.Fill(x + int(k) * 6 * scale + col * scale, y + r * scale, scale, scale, colour);
  }
}

void DrawShadowText(Canvas& c, const std::string& text, int x, int y, int colour, int shadow, int scale) {
  // The shadow goes first so that the main text overwrites the pixels where the two overlap.
  DrawText(c, text, x + scale, y + scale, shadow, scale);
  DrawText(c, text, x, y, colour, scale);
}

void DrawCentredText(Canvas& c, const std::string& text, int y, int colour, int shadow, int scale) {
  // Text wider than the canvas gets a negative x and is clipped on both sides. A shadow of 0 means
  // no shadow.
  int x = (c.w - TextWidth(text, scale)) / 2;
  if (shadow)
    DrawShadowText(c, text, x, y, colour, shadow, scale);
  else
    DrawText(c, text, x, y, colour, scale);
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  // Only unsigned 32-bit multiplies, xors and shifts are used, so wrap-around is defined and the
  // same inputs give the same value on every build.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA6Bu ^ (c + 0x165667B1u) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

}  // namespace kdzart
