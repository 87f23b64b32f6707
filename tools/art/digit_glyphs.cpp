#include "tools/art/digit_glyphs.h"

namespace kdzart {

void DrawSegmentDigit(Canvas& c, int d, int x, int y, int w, int h, int on, int off) {
  // segments a b c d e f g
  static const char* kSegments[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  auto has = [&](char s) {
    for (const char* p = kSegments[d % 10]; *p; ++p)
      if (*p == s) return true;
    return false;
  };
  int mid = y + (h - 1) / 2;
  auto hseg = [&](char s, int yy) {
    for (int i = x + 1; i < x + w - 1; ++i) c.Set(i, yy, has(s) ? on : off);
  };
  auto vseg = [&](char s, int xx, int y0, int y1) {
    for (int j = y0; j <= y1; ++j) c.Set(xx, j, has(s) ? on : off);
  };
  if (off) {
    hseg('a', y);
    hseg('g', mid);
    hseg('d', y + h - 1);
  }
  vseg('f', x, y + 1, mid - 1);
  vseg('b', x + w - 1, y + 1, mid - 1);
  vseg('e', x, mid + 1, y + h - 2);
  vseg('c', x + w - 1, mid + 1, y + h - 2);
  hseg('a', y);
  hseg('g', mid);
  hseg('d', y + h - 1);
  // corners, so the figures read as solid
  auto corner = [&](int xx, int yy, char s1, char s2) {
    if (has(s1) || has(s2)) c.Set(xx, yy, on);
  };
  corner(x, y, 'a', 'f');
  corner(x + w - 1, y, 'a', 'b');
  corner(x, mid, 'f', 'e');
  corner(x + w - 1, mid, 'b', 'c');
  corner(x, y + h - 1, 'd', 'e');
  corner(x + w - 1, y + h - 1, 'd', 'c');
  if (d == 1) {  // a one: the right column whole, with a flag at its top
    c.Set(x + w - 1, y, on);
    c.Set(x + w - 1, mid, on);
    c.Set(x + w - 1, y + h - 1, on);
    c.Set(x + w - 2, y + 1, on);
    if (h > 7) c.Set(x + w - 3, y + 2, on);
  }
}

}  // namespace kdzart
