/*
 * Opens message boxes over the screen, in graphics or text mode, and puts back what they covered
 * when they close. Open sizes one box from its text, clips it to the screen and saves the
 * background it covers. It then draws the box and pushes it on the boxes array at count. CloseAll
 * restores the saved backgrounds in the order the boxes were opened and empties the stack. A box
 * opened with keepOpen 0 waits for any input and then closes every box.
 */
#include "engine/alert.h"

#include <cstring>
#include <new>

#include "engine/draw_primitives.h"
#include "engine/input_devices.h"
#include "engine/mode13.h"
#include "engine/text_console.h"

namespace {

uint8_t* AllocateBackground(size_t bytes) {
  uint8_t* buffer = new (std::nothrow) uint8_t[bytes];
  // A failed nothrow allocation is tried once more; if both fail, null comes back and the box is
  // drawn with no saved background.
  if (buffer == nullptr) buffer = new (std::nothrow) uint8_t[bytes];
  return buffer;
}

}  // namespace

Alert::~Alert() {
  for (AlertBox& box : boxes) {
    delete[] box.saved;
    box.saved = nullptr;
  }
}

void Alert::Open(int32_t x, int32_t y, int32_t padX, int32_t padY, uint8_t upperEdge, uint8_t face,
                 uint8_t lowerEdge, uint8_t textColour, const char* text, int32_t keepOpen) {
  const int32_t n = text != nullptr ? int32_t(std::strlen(text)) : 0;
  const bool graphics = GraphicsMode == 1;
  const int32_t screenWidth = graphics ? kScreenWidth : kTextColumns;
  const int32_t screenHeight = graphics ? kScreenHeight : kTextRows;
  // Graphics text is 8 pixels per character. For "HELLO" with padX 16 and padY 4, graphics mode
  // gives 56x16 and text mode gives 20x9 cells.
  int32_t width = graphics ? 8 * n + padX : n + padX - 1;
  int32_t height = graphics ? 2 * padY + 8 : 2 * padY + 1;
  if (width > screenWidth) width = screenWidth;
  // The box stays on the screen: whatever would reach past the right or the
  // bottom edge is cut off.
  if (x + width > screenWidth) width = screenWidth - x;
  if (y + height > screenHeight) height = screenHeight - y;

  // A fifth box first closes the four open ones, so a new box always lands in cells 0 to 3.
  if (count == 4) CloseAll();

  AlertBox& box = boxes[count];
  box.saved = nullptr;
  box.graphics = graphics ? 1 : 0;
  // A box that is clipped to nothing or starts off-screen still takes a slot, with null saved, and
  // CloseAll skips it.
  const bool visible = width > 0 && height > 0 && x >= 0 && y >= 0;
  if (visible) {
    if (graphics) {
      box.saved = AllocateBackground(size_t(width) * size_t(height));
      if (box.saved != nullptr) {
        SaveRectAt(box.saved, x, y, width, height);
      }
      DrawAlertBox(x, y, width, height, upperEdge, face, lowerEdge, textColour, text);
    } else {
      // Text mode saves two bytes per cell.
      box.saved = AllocateBackground(size_t(width) * size_t(height) * 2);
      if (box.saved != nullptr) Text::SaveRect(box.saved, x, y, width, height);
      Text::DrawAlertBox(uint8_t(x), uint8_t(y), uint8_t(width), uint8_t(height), face,
                         textColour, text);
    }
  }
  box.x = x;
  box.y = y;
  box.width = width;
  box.height = height;
  ++count;

  if (keepOpen == 0) {
    InputProcessControl::WaitAnyInput();
    CloseAll();
  }
}

void Alert::CloseAll() {
  if (count == 0) return;
  const bool graphics = GraphicsMode == 1;
  for (int32_t i = 0; i < count; ++i) {
    AlertBox& box = boxes[i];
    if (box.saved == nullptr) continue;
    // A background saved in the other display mode has another layout; it
    // is dropped rather than read as the wrong kind.
    if (graphics && box.graphics == 1) {
      BlitOpaqueAt(box.saved, box.x, box.y, box.width, box.height);
    } else if (!graphics && box.graphics == 0) {
      Text::RestoreRect(box.saved, box.x, box.y, box.width, box.height);
    }
    delete[] box.saved;
    box.saved = nullptr;
  }
  GraphicsParams.pixels = nullptr;
  count = 0;
}
