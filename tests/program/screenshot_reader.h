// Reads the headless backend's screenshots back, to look at what a running
// program showed at a given tick.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  // The pixel's red, green and blue as one number, -1 outside the picture.
  int32_t Rgb(int x, int y) const;
};

// False when the file is missing or not an 8-bit RGB PNG.
bool ReadScreenshot(const std::filesystem::path& path, Screenshot& out);

// The colour a mode-13h pixel of 6-bit DAC components shows as in a screenshot.
int32_t ShownColour(const uint8_t* dacEntry);
