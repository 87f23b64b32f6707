#include "engine/page_flip.h"

#include "engine/mode13.h"

int32_t FlipCount = 1;
int32_t DrawingPage = 1;
int32_t DisplayPage = 1;
PageFlagRow PageFlags[3] = {{1, 1}, {1, 0}, {1, 0}};
int32_t PaletteShown = 1;
int32_t FlipTimerSlot = -1;

void ResetPageFlags() {
  DisplayPage = 1;
  DrawingPage = 1;
  PageFlags[0] = {1, 1};
  PageFlags[1] = {1, 0};
  PageFlags[2] = {1, 0};
}

// The frame loop finishes a page by storing ready = 1 and then shown = 0;
// the callback copies only a page whose shown word is 0 and gives it back
// by storing shown = 1 and then ready = 0, after the copy.
void FlipPageCallback() {
  const int32_t p = DisplayPage;
  if (p != 1 && p != 2) return;
  if (PageFlags[p].shown != 0) return;
  ++FlipCount;
  if (p == 1) {
    CopyPage1ToScreenLow();
  } else {
    CopyPage2ToScreenLow();
  }
  PageFlags[p].shown = 1;
  PageFlags[p].ready = 0;
  DisplayPage = p == 1 ? 2 : 1;
}

void FlipFullPageCallback() {
  const int32_t p = DisplayPage;
  if (p != 1 && p != 2) return;
  if (PageFlags[p].shown != 0) return;
  if (p == 1) {
    CopyPage1ToScreen();
  } else {
    CopyPage2ToScreen();
  }
  PageFlags[p].shown = 1;
  PageFlags[p].ready = 0;
  DisplayPage = p == 1 ? 2 : 1;
}
