/*
 * Passes the finished page to the flip callback and waits until the other page is free.
 */
#include "game/page_hand_over.h"

#include "engine/page_flip.h"
#include "platform/machine.h"

void HandOverDrawnPage() {
  PageFlags[DrawingPage].ready = 1;
  PageFlags[DrawingPage].shown = 0;
  DrawingPage = DrawingPage == 1 ? 2 : 1;
  while (PageFlags[DrawingPage].ready == 1) pc::Idle();
}
