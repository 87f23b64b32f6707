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
// 64-bit FNV-1a of the image's size and pixels.
uint64_t HashImage(const RgbImage& image);

}  // namespace pc
