// Turns a presented picture into RGB pixels: mode 13h through the DAC at
// 320x200, text modes as 80x25 cells of the 8x8 font at 640x200.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace pc {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

void RenderPicture(const Picture& picture, RgbImage& out);
// The 16 text colours as RGB.
const uint8_t* TextColour(int index);
// 64-bit hash of what decides a picture: the mode, and in mode 13h the
// pixel bytes and the DAC, in text modes the cells and the cursor. Equal
// pictures hash equal; it never renders.
uint64_t HashPicture(const Picture& picture);

}  // namespace pc
