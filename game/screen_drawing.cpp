/*
 * Draws the parts of full-screen pages: DrawPicture loads a cached picture and blits it opaque
 * after checking that the item is large enough, and the text helpers place 8-pixel-wide glyphs on
 * the 320-pixel screen.
 */
#include "game/screen_drawing.h"

#include <cstring>

#include "engine/animation.h"
#include "engine/draw_primitives.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"

bool DrawPicture(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (n < 0 || n >= kImageCacheSize || width <= 0 || height <= 0) return false;
  LoadImage(n);
  uint8_t* item = ImageCache[n];
  if (item == nullptr) return false;
  // The item must hold its header plus one byte per pixel, so a 320 by 200 picture needs
  // kPictureHeaderBytes + 64000 bytes.
  if (ImageCacheLength[n] < kPictureHeaderBytes + width * height) return false;
  BlitOpaqueAt(item + kPictureHeaderBytes, x, y, width, height);
  return true;
}

int32_t CentredX(const char* text) {
  return (320 - 8 * static_cast<int32_t>(std::strlen(text))) / 2;
}

void DrawShadowedText(const char* text, int32_t x, int32_t y, int32_t shadowDx, uint8_t colour) {
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  DrawText(text, length, x + shadowDx, y + 2, kShadowColour);
  DrawText(text, length, x, y, colour);
}
