#pragma once
#include "platform/render.h"

namespace pc {

// Writes an RGB image as a PNG file; false when the file cannot be written.
bool WritePng(const char* path, const RgbImage& image);

}  // namespace pc
