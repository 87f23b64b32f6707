// The data tool's pictures: RGB pixels made into a PNG in memory and saved
// whole, so that a failed write leaves the old picture (or none), never a
// cut one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kdzdata {

// `rgb` (width x height x 3 bytes) is taken. False with `why` on failure.
bool WritePng(const std::string& pngPath, int width, int height, std::vector<uint8_t>& rgb, std::string& why);

}  // namespace kdzdata
