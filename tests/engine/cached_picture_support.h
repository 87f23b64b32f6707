// Pictures put straight into the picture cache for tests of what draws
// them: every pixel of picture n has colour n, so what was drawn where
// shows; a marker may leave its first column transparent.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/image_cache.h"

namespace picture_test {

inline void PutPicture(int32_t n, int32_t width, int32_t height,
                       bool transparentFirstColumn = false) {
  ReleaseImage(n);
  const int32_t length = 7 + width * height;
  auto* item = new uint8_t[size_t(length)];
  std::memset(item, 0, 7);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      item[7 + y * width + x] = (transparentFirstColumn && x == 0) ? 0 : uint8_t(n);
    }
  }
  ImageCache[n] = item;
  ImageCacheLength[n] = length;
}

}  // namespace picture_test
