/*
 * Hands the caller's RGB buffer to an image, encodes it as PNG in memory and then replaces the
 * target file whole.
 */
#include "tools/png_output.h"

#include "platform/headless/png_writer.h"
#include "tools/byte_order.h"

namespace kdzdata {

bool WritePng(const std::string& pngPath, int width, int height, std::vector<uint8_t>& rgb, std::string& why) {
  pc::RgbImage image;
  image.width = width;
  image.height = height;
  // Swapping moves the pixels in without a copy, so the caller's vector no longer holds them.
  image.rgb.swap(rgb);
  Bytes png;
  if (!pc::EncodePng(image, png)) return why = "PNG writing failed", false;
  return ReplaceWholeFile(pngPath, png, &why);
}

}  // namespace kdzdata
