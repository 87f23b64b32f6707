// The frame loops' hand-over of a drawn page to the page-flip callback.
#pragma once

// Marks DrawingPage ready and then not shown (in this order: the callback
// clears ready when it copies a page whose shown word is 0), switches to
// the other page and waits until the callback has copied that one.
void HandOverDrawnPage();
