/*
 * Encodes an RGB image as PNG bytes in memory through libpng, with Append growing the caller's
 * vector and libpng errors returning through setjmp. WritePng hands the finished bytes to
 * SaveWholeFile.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <new>

#include "platform/file_save.h"

namespace pc {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool held = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    held = false;
  }
  // The allocation failure is caught first so that no exception crosses libpng's C frames;
  // png_error then jumps back to the setjmp in EncodePng.
  if (!held) png_error(png, "out of memory");  // leaves through the jump, past no destructor
}

void FlushNothing(png_structp) {}

}  // namespace

bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out) {
  out.clear();
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() < size_t(image.width) * size_t(image.height) * 3) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns nonzero when a later libpng call fails, landing here to free both structures
  // and return false.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Append, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows are stored top to bottom, three bytes per pixel, with no padding.
    png_write_row(png, const_cast<png_bytep>(&image.rgb[size_t(y) * size_t(image.width) * 3]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const char* path, const RgbImage& image) {
  std::vector<uint8_t> png;
  return path != nullptr && EncodePng(image, png) && SaveWholeFile(path, png.data(), png.size()) == SaveResult::Saved;
}

}  // namespace pc
