/*
 * Loads pictures from the image archive into ImageCache on demand, keeping each picture's length
 * beside it, and frees them one at a time or all together. Failures are reported through the
 * services' alert boxes, each group ending in a box that waits for any input. A memory failure
 * while loading ends the program with code 255; a short or failed read keeps what was read and
 * only warns.
 */
#include "engine/image_cache.h"

#include <cstdio>
#include <new>

#include "engine/game_services.h"
#include "engine/pud_archive.h"

uint8_t* ImageCache[kImageCacheSize] = {};
int32_t ImageCacheLength[kImageCacheSize] = {};

namespace {

struct Placement {
  int32_t x, y, padX, padY;
};
constexpr Placement kGraphicsFirst{10, 40, 20, 10};
constexpr Placement kGraphicsSecond{10, 80, 20, 10};
constexpr Placement kGraphicsAny{200, 170, 15, 6};
constexpr Placement kTextFirst{12, 4, 5, 2};
constexpr Placement kTextSecond{12, 10, 5, 1};
constexpr Placement kTextAny{50, 18, 5, 1};
// The order is the upper edge, face, lower edge and text colour that OpenAlert takes.
constexpr int32_t kGraphicsColours[4] = {12, 15, 18, 90};
constexpr int32_t kTextColours[4] = {7, 7, 7, 4};
// 64 MiB: a directory length above this is treated as an allocation failure.
constexpr uint32_t kLargestPictureItem = 64u << 20;

void Box(const Placement& at, bool graphics, const char* text, int32_t keepOpen) {
  const int32_t* colours = graphics ? kGraphicsColours : kTextColours;
  Services().OpenAlert(at.x, at.y, at.padX, at.padY, colours[0], colours[1], colours[2], colours[3],
                       text, keepOpen);
}

// Three boxes: two lines kept open, then "<ANY INPUT>", which waits and closes them all.
void AlertSet(const char* first, const char* second, bool textPlacements) {
  // Text placements also select the text colours, since graphics is their opposite.
  const bool graphics = !textPlacements;
  Box(graphics ? kGraphicsFirst : kTextFirst, graphics, first, 1);
  Box(graphics ? kGraphicsSecond : kTextSecond, graphics, second, 1);
  // Only this box has keepOpen 0, so it waits for any input and closes all three.
  Box(graphics ? kGraphicsAny : kTextAny, graphics, "<ANY INPUT>", 0);
}

[[noreturn]] void AllocationFailure() {
  if (Services().GraphicsMode() == 1) {
    // The first set follows the display mode; the second set always uses the graphics placements.
    AlertSet("Allocate Error - Save & EXIT", "cp_Initted_IPPs", false);
  } else {
    AlertSet("Unable to allocate memory - Save work and EXIT", "cp_Initted_IPPs", true);
  }
  AlertSet("Error Allocating Memory", "Shutting Down System", false);
  // All cached pictures are freed before the exit.
  FreeImages();
  // The program ends because it failed: the launcher must not hand on a 0.
  EngineExit(255);
}

}  // namespace

void LoadImage(int32_t n) {
  // Out-of-range numbers and pictures already in the cache are left alone.
  if (n < 0 || n >= kImageCacheSize) return;
  if (ImageCache[n] != nullptr) return;
  PudEntry entry;
  const bool located = ReadPudDirectoryEntry(ImageArchiveFile, n, entry) &&
                       std::fseek(ImageArchiveFile, static_cast<long>(entry.offset), SEEK_SET) == 0;
  // An entry that cannot be located gets length 0, so a one-byte buffer still fills the slot and
  // the read-error boxes are shown below.
  if (!located) entry.length = 0;
  // A length no picture can have is taken as memory that cannot be had.
  if (entry.length > kLargestPictureItem) AllocationFailure();
  // Zeroed, so that whatever a short read leaves out reads as colour 0.
  uint8_t* buffer = new (std::nothrow) uint8_t[entry.length > 0 ? entry.length : 1]();
  // A null from the nothrow new goes the same way as an oversized length.
  if (buffer == nullptr) AllocationFailure();
  ImageCache[n] = buffer;
  ImageCacheLength[n] = static_cast<int32_t>(entry.length);
  // Nothing is read for a zero length; a short read leaves the zeroed tail in place.
  const size_t got = entry.length > 0 ? std::fread(buffer, 1, entry.length, ImageArchiveFile) : 0;
  if (!located || got < entry.length) AlertSet("Error in IPP RAM Copy", "You should SAVE & EXIT", false);
}

void FreeImages() {
  for (int32_t n = 0; n < kImageCacheSize; ++n) ReleaseImage(n);
}

void ReleaseImage(int32_t n) {
  if (n < 0 || n >= kImageCacheSize) return;
  // Deleting a slot that was never loaded does nothing, and the length is reset to 0.
  delete[] ImageCache[n];
  ImageCache[n] = nullptr;
  ImageCacheLength[n] = 0;
}

// A non-null pointer returns 0 at once. For null, mode 1 only warns, while other modes free every
// picture first and show the exiting message; both return 1 without ending the program, so the
// caller acts on it.
int32_t CheckAllocation(const void* pointer, const char* text, int32_t mode) {
  if (pointer != nullptr) return 0;
  const bool graphics = Services().GraphicsMode() == 1;
  if (mode == 1) {
    AlertSet(graphics ? "Allocate Error - Save & EXIT" : "Unable to allocate memory - Save work and EXIT",
             text, !graphics);
  } else {
    FreeImages();
    AlertSet(graphics ? "Allocation Error - EXITING" : "Unable to allocate memory - EXITING", text,
             !graphics);
  }
  return 1;
}
