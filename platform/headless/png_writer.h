#pragma once
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace pc {

// An RGB image as the bytes of a PNG file; false when it cannot be encoded.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out);
// Writes an RGB image as a PNG file, saved whole; false when the file
// cannot be written.
bool WritePng(const char* path, const RgbImage& image);

}  // namespace pc
