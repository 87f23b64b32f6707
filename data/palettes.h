// The game's three palettes: 256 entries of red, green, blue, each 0..63.
// One source for the program (which loads them) and the art generator
// (which paints with them), so that pictures and palettes always agree.
//
// GamePalette layout (the art paints by these ranges):
//   0         black (transparent in frames)
//   1..31     steel grey, light to dark (2 the mouse arrow; 12, 15, 18 the
//             alert box edges and face)
//   32..47    skin, light to dark
//   48..63    hair and suit red, light to dark
//   64..79    creature blue, dark to light
//   80..95    fire, bright yellow (80, the pause text) to red (95, the
//             difficulty mark)
//   96..111   green, dark to light
//   112       (program entry)
//   113..127  teal glow, dark to light
//   128..159  cave rock, dark to light
//   160..191  violet cave shadow, dark to light
//   192..223  fixture metal, dark to light
//   224..239  force-field magenta, dark to light
//   240..250  accents: white, red, dark red, orange, gold, lime, sky,
//             navy, brown, cream, mid grey
//   251       shadow black; 252..255 greys
//
// Entries the program draws in itself (ProgramEntries below: menu labels
// 106/112, texts 108, shadows 251, list marks, ...) keep the program's
// values in GamePalette whatever the painters used them for.
//
// TitlePalette and ExitPalette equal GamePalette except 128..223, which
// hold each picture's own sky and light; the frame picture drawn over the
// title uses no entry of that range.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace palette_detail {

using Palette = std::array<uint8_t, 768>;

constexpr void Set(Palette& p, int i, int r, int g, int b) {
  p[std::size_t(3 * i)] = uint8_t(r);
  p[std::size_t(3 * i + 1)] = uint8_t(g);
  p[std::size_t(3 * i + 2)] = uint8_t(b);
}

// Entries first..first+count-1 from colour a to colour b.
constexpr void Ramp(Palette& p, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1) {
  for (int k = 0; k < count; ++k) {
    int d = count > 1 ? count - 1 : 1;
    Set(p, first + k, r0 + (r1 - r0) * k / d, g0 + (g1 - g0) * k / d, b0 + (b1 - b0) * k / d);
  }
}

// The colours the painters paint with. The game's palette is this one with
// the entries the program itself draws in (menu labels, texts, shadows, the
// challenge list's marks) set to the program's own values; the art generator
// moves painted pixels off those entries onto the nearest other colour.
constexpr Palette MakeArtPalette() {
  Palette p{};
  Ramp(p, 1, 31, 63, 63, 63, 3, 3, 5);          // steel grey
  Set(p, 12, 44, 48, 56);                        // alert edge, light
  Set(p, 15, 26, 30, 42);                        // alert face
  Set(p, 18, 12, 14, 22);                        // alert edge, dark
  Ramp(p, 32, 16, 63, 52, 42, 30, 16, 8);        // skin
  Ramp(p, 48, 16, 63, 30, 22, 22, 4, 6);         // hair and suit red
  Ramp(p, 64, 16, 4, 8, 22, 36, 52, 63);         // creature blue
  Ramp(p, 80, 8, 63, 63, 24, 63, 40, 4);         // fire: yellow to orange
  Ramp(p, 88, 8, 63, 36, 4, 63, 8, 6);           //       orange to red
  Ramp(p, 96, 16, 2, 12, 4, 40, 63, 40);         // green
  Set(p, 106, 63, 58, 22);                       // selected label
  Set(p, 108, 26, 63, 26);                       // text green
  Set(p, 112, 40, 56, 63);                       // ordinary label
  Ramp(p, 113, 15, 2, 14, 16, 30, 63, 58);       // teal glow
  Ramp(p, 128, 32, 8, 6, 5, 50, 42, 32);         // cave rock
  Ramp(p, 160, 32, 4, 2, 10, 40, 30, 54);        // violet shadow
  Ramp(p, 192, 32, 6, 8, 12, 54, 58, 63);        // fixture metal
  Ramp(p, 224, 16, 20, 0, 20, 63, 40, 63);       // force-field magenta
  Set(p, 240, 63, 63, 63);
  Set(p, 241, 63, 12, 10);
  Set(p, 242, 36, 4, 4);
  Set(p, 243, 63, 34, 6);
  Set(p, 244, 63, 52, 12);
  Set(p, 245, 36, 63, 10);
  Set(p, 246, 24, 44, 63);
  Set(p, 247, 4, 6, 28);
  Set(p, 248, 34, 20, 8);
  Set(p, 249, 63, 58, 44);
  Set(p, 250, 32, 32, 34);
  Set(p, 251, 3, 3, 4);
  Set(p, 252, 16, 16, 18);
  Set(p, 253, 24, 24, 26);
  Set(p, 254, 48, 48, 50);
  Set(p, 255, 63, 63, 63);
  return p;
}

// Entries whose colours the program relies on: {index, red, green, blue}.
inline constexpr int ProgramEntryCount = 12;
inline constexpr int ProgramEntries[ProgramEntryCount][4] = {
    {0, 0, 0, 0},     {15, 31, 31, 31}, {30, 15, 15, 15}, {41, 4, 4, 4},   {86, 36, 0, 0},   {106, 0, 57, 0},
    {108, 0, 47, 0},  {110, 0, 36, 0},  {112, 0, 26, 0},  {137, 43, 43, 0}, {251, 0, 0, 1},  {255, 0, 0, 0}};

constexpr bool IsProgramEntry(int index) {
  for (const auto& e : ProgramEntries)
    if (e[0] == index) return true;
  return false;
}

constexpr Palette MakeGamePalette() {
  Palette p = MakeArtPalette();
  for (const auto& e : ProgramEntries) Set(p, e[0], e[1], e[2], e[3]);
  return p;
}

// Where a painted pixel of colour `index` goes in the game's palette: itself
// unless the program took that entry over, else the nearest colour that is
// neither transparent nor the program's. The near-black shadow stays.
constexpr uint8_t GameEntryForArt(int index) {
  if (index == 0 || index == 251 || !IsProgramEntry(index)) return uint8_t(index);
  const Palette art = MakeArtPalette();
  const Palette game = MakeGamePalette();
  int best = index, bestDistance = 1 << 30;
  for (int i = 1; i < 256; ++i) {
    if (IsProgramEntry(i)) continue;
    int d = 0;
    for (int c = 0; c < 3; ++c) {
      const int delta = int(game[std::size_t(3 * i + c)]) - int(art[std::size_t(3 * index + c)]);
      d += delta * delta;
    }
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return uint8_t(best);
}

// The title picture: a deep night sky over glowing caverns.
constexpr Palette MakeTitlePalette() {
  Palette p = MakeGamePalette();
  Ramp(p, 128, 32, 0, 0, 8, 10, 14, 40);     // night sky, top to horizon
  Ramp(p, 160, 32, 10, 4, 2, 63, 42, 18);    // ember glow of the lair mouth
  Ramp(p, 192, 32, 2, 6, 16, 28, 54, 63);    // lettering, deep blue to ice
  return p;
}

// The exit picture: dawn over the surface, light after the lair.
constexpr Palette MakeExitPalette() {
  Palette p = MakeGamePalette();
  Ramp(p, 128, 32, 20, 28, 58, 63, 50, 36);  // dawn sky, high blue to warm horizon
  Ramp(p, 160, 32, 6, 14, 4, 30, 52, 18);    // meadow, shade to sunlit
  Ramp(p, 192, 32, 40, 28, 10, 63, 63, 46);  // sun and its rays
  return p;
}

}  // namespace palette_detail

inline constexpr std::array<uint8_t, 768> GamePaletteValues = palette_detail::MakeGamePalette();
// Painted colour index -> the index it takes in pictures shown in GamePalette.
inline constexpr std::array<uint8_t, 256> ArtToGameEntry = [] {
  std::array<uint8_t, 256> map{};
  for (int i = 0; i < 256; ++i) map[std::size_t(i)] = palette_detail::GameEntryForArt(i);
  return map;
}();
inline constexpr std::array<uint8_t, 768> TitlePaletteValues = palette_detail::MakeTitlePalette();
inline constexpr std::array<uint8_t, 768> ExitPaletteValues = palette_detail::MakeExitPalette();
