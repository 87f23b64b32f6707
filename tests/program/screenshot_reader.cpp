/*
 * Reads 8-bit RGB PNG files into a flat row-major buffer using libpng, looks pixels up as one
 * 0xRRGGBB number, and converts 6-bit VGA DAC entries to the 8-bit colours a screenshot shows.
 */
#include "tests/program/screenshot_reader.h"

#include <png.h>

#include <cstdio>

int32_t Screenshot::Rgb(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  // Three bytes per pixel in row order: x 2, y 1 at width 320 starts at (320 + 2) * 3 = 966.
  const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return p[0] << 16 | p[1] << 8 | p[2];
}

bool ReadScreenshot(const std::filesystem::path& path, Screenshot& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng longjmps back here on any read error, so this branch also frees the structures and
  // closes the file after a failed read.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const bool rgb8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  if (rgb8) {
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
    for (int y = 0; y < out.height; ++y) png_read_row(png, &out.rgb[size_t(y) * size_t(out.width) * 3], nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  // For any other colour type or depth, out is left unchanged and false is returned.
  return rgb8;
}

int32_t ShownColour(const uint8_t* dacEntry) {
  int32_t rgb = 0;
  for (int c = 0; c < 3; ++c) {
    const int v = dacEntry[c] & 63;
    // Widens 6 bits to 8 by repeating the top bits at the bottom: v 63 gives 252 | 3 = 255, and v
    // 32 gives 128 | 2 = 130.
    rgb = rgb << 8 | (v << 2 | v >> 4);
  }
  return rgb;
}
