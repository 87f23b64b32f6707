// Pictures put straight into the picture cache for tests of what draws
// them: every pixel of picture n has colour n, so what was drawn where
// shows; a marker may leave its first column transparent.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "platform/machine.h"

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

// A headless machine in mode 13h drawing page 1, with the pictures of the
// status bar's counters (digits 109 to 118) and weapon markers (98, 99).
class StatusPicturesTest : public ::testing::Test {
 protected:
  void StartWithPictures(bool transparentMarkerColumn) {
    pc::MachineOptions options;
    options.backend = "headless";
    pc::StartMachine(options);
    screen_ = std::make_unique<Mode13>();
    EnterGraphicsMode();
    for (int d = 0; d < 10; ++d) PutPicture(109 + d, 7, 13);
    PutPicture(98, 47, 17, transparentMarkerColumn);
    PutPicture(99, 47, 17, transparentMarkerColumn);
    DrawingPage = 1;
  }
  void TearDown() override {
    FreeImages();
    screen_.reset();
    pc::StopMachine();
  }

  std::unique_ptr<Mode13> screen_;
};

}  // namespace picture_test
