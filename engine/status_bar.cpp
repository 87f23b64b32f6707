/*
 * Draws the status bar pieces from cached pictures straight into page 0. Each drawing loads its
 * pictures first, then checks that the cached data holds the seven-byte header plus width x height
 * pixels, skipping without a word any picture that is absent or too short.
 */
#include "engine/status_bar.h"

#include "engine/draw_primitives.h"
#include "engine/graphics_params.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/weapon_class.h"

namespace {

constexpr int32_t kHeaderBytes = 7;
constexpr int32_t kBanner = 36;
constexpr int32_t kHintNone = 104;
constexpr int32_t kHintAvailable = 105;
constexpr int32_t kFirstDigit = 109;
constexpr int32_t kMarkerOff = 98;
constexpr int32_t kMarkerOn = 99;
constexpr int32_t kDigitWidth = 7;
constexpr int32_t kDigitHeight = 13;
constexpr int32_t kDigitStep = 9;
constexpr int32_t kMarkerWidth = 47;
constexpr int32_t kMarkerHeight = 17;
constexpr int32_t kMarkerLeft = 37;

// Pixels of a cached picture when it holds at least width x height of them.
uint8_t* Pixels(int32_t picture, int32_t width, int32_t height) {
  if (ImageCache[picture] == nullptr) return nullptr;
  // Example: the 320 x 20 banner needs at least 7 + 6400 = 6407 bytes.
  if (ImageCacheLength[picture] < kHeaderBytes + width * height) return nullptr;
  return ImageCache[picture] + kHeaderBytes;
}

void Draw(int32_t picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed) {
  uint8_t* pixels = Pixels(picture, width, height);
  if (pixels == nullptr) return;
  if (keyed) {
    BlitKeyedAt(pixels, x, y, width, height, 0);
  } else {
    BlitOpaqueAt(pixels, x, y, width, height);
  }
}

}  // namespace

void DrawStatusBar(uint8_t flag) {
  const int32_t keptPage = CurrentPage;
  uint8_t* const keptTarget = DrawTarget;
  SelectPage(0);
  const int32_t hint = flag == 1 ? kHintNone : kHintAvailable;
  LoadImage(kBanner);
  LoadImage(hint);
  Draw(kBanner, 0, 0, 320, 20, false);
  Draw(hint, 89, 2, 27, 15, false);
  // The page is put back by restoring both variables rather than through SelectPage, unlike the
  // two functions below.
  CurrentPage = keptPage;
  DrawTarget = keptTarget;
}

void DrawCounter(int32_t value, int32_t x) {
  for (int32_t d = 0; d < 10; ++d) LoadImage(kFirstDigit + d);
  SelectPage(0);
  if (value < 0) value = 0;
  // Values below 10 get a leading 0 one step to the left, so 7 shows as 07.
  if (value < 10) Draw(kFirstDigit, x - kDigitStep, 3, kDigitWidth, kDigitHeight, false);
  int32_t k = 0;
  do {
    // Digits go right to left, 9 pixels apart: 345 draws 5 at x, 4 at x - 9 and 3 at x - 18.
    Draw(kFirstDigit + value % 10, x - kDigitStep * k, 3, kDigitWidth, kDigitHeight, false);
    value /= 10;
    ++k;
  } while (value > 0);
  SelectPage(DrawingPage);
}

void DrawWeaponMarker(int32_t slot, uint8_t flag) {
  LoadImage(kMarkerOff);
  LoadImage(kMarkerOn);
  SelectPage(0);
  if (slot >= 0 && slot < kWeaponCount) {
    // The marker's left edge sits 37 pixels left of the slot's status-bar x.
    const int32_t x = WeaponSlotTable[slot][SlotStatusBarX] - kMarkerLeft;
    Draw(flag == 0 ? kMarkerOn : kMarkerOff, x, 1, kMarkerWidth, kMarkerHeight, true);
  }
  SelectPage(DrawingPage);
}
