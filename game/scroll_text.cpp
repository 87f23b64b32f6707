/*
 * Rolls the lines of a shifted text file up the screen. PlayScrollText sets the four-ramp palette
 * and fills 20 blank slots. While a timer callback flips pages, it moves every slot up one row per
 * frame by decrementing ScrollOffset. Every tenth frame the offset returns to 0, and
 * AdvanceScrollLines reads one more line, unshifts it and puts it in the bottom slot. Each frame
 * is drawn into page 1 or 2 in turn and marked ready for the callback. The row colours come from
 * ScrollTextColour.
 */
#include "game/scroll_text.h"

#include <cstring>

#include "data/text_shift.h"
#include "engine/draw_primitives.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"
#include "game/bypass_prompt.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

const char* const ScrollTextFileName = "magoo.pud";

char* ScrollLines[kScrollSlotCount] = {};
char ScrollReadBuffer[kScrollReadBytes] = {};
int32_t ScrollOffset = 0;

namespace {

// Each ramp takes 64 entries from its base, in the same order as the rows that SetScrollPalette
// writes.
constexpr int32_t kGreyRamp = 0;
constexpr int32_t kBlueRamp = 64;
constexpr int32_t kGreenRamp = 128;
constexpr int32_t kYellowRamp = 192;

// The ramp each kind glows in between the grey bands.
int32_t RampOf(int32_t kind) {
  switch (kind) {
    case 1: return kYellowRamp;
    case 2: return kBlueRamp;
    default: return kGreenRamp;
  }
}

void SetBlankSlot(char* slot) {
  slot[0] = ' ';
  slot[1] = '\0';
}

// Copies the buffered line into a slot: the kind letter, at most
// kScrollVisibleChars characters of text, the newline and a NUL.
void CopyLineToSlot(const char* line, char* slot) {
  const size_t length = std::strlen(line);
  if (length == 0) {
    SetBlankSlot(slot);
    return;
  }
  size_t text = length - 1;  // after the kind letter
  const bool newline = line[length - 1] == '\n';
  if (newline && text > 0) --text;
  if (text > size_t(kScrollVisibleChars)) text = kScrollVisibleChars;
  size_t out = 0;
  slot[out++] = line[0];
  std::memcpy(slot + out, line + 1, text);
  out += text;
  if (newline) slot[out++] = '\n';
  slot[out] = '\0';
}

void FreeSlots() {
  for (char*& slot : ScrollLines) {
    delete[] slot;
    slot = nullptr;
  }
}

}  // namespace

// Rows 23 to 47 are grey, rising from level 1. Rows 48 to 79 climb the kind's ramp from 32 to 63,
// and rows 80 to 119 hold 63. Rows 120 to 161 fall from 63 to 22, and rows 162 to 198 are grey,
// falling from 37 to 1.
int32_t ScrollTextColour(int32_t kind, int32_t y) {
  if (kind < 0 || kind > 2) kind = 0;
  const int32_t ramp = RampOf(kind);
  if (y < 23) return kGreyRamp;
  if (y < 48) return y - 22;
  if (y < 80) return ramp + y - 16;       // ramp level 32 at row 48
  if (y < 120) return ramp + 63;
  if (y < 162) return ramp + 183 - y;     // ramp level 63 at row 120
  if (y < 199) return 199 - y;
  return kGreyRamp;
}

void SetScrollPalette() {
  // These are the red, green and blue factors of each ramp. Entry 64r + s gets level s in each set
  // channel, so entry 70 is blue at level 6.
  const int32_t ramps[4][3] = {{1, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}};
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t s = 0; s < 64; ++s) {
      SetDacEntryTo(uint8_t(64 * r + s), uint8_t(ramps[r][0] * s), uint8_t(ramps[r][1] * s),
                    uint8_t(ramps[r][2] * s));
    }
  }
}

int32_t ReadScrollLine(FILE* stream) {
  ScrollReadBuffer[0] = '\0';
  ScrollReadBuffer[1] = '\0';
  if (stream == nullptr) return -1;
  int32_t at = 0;
  for (;;) {
    const int c = std::fgetc(stream);
    // A last line that has no newline returns -1 and is never shown.
    if (c == EOF) return -1;
    const char value = char(uint8_t((c - TextShiftOffset) & 0xFF));
    if (value == '\n') {
      ScrollReadBuffer[at] = '\n';
      ScrollReadBuffer[at + 1] = '\0';
      return 0;
    }
    // Room is kept for the newline and the NUL; the rest of a longer line is cut.
    if (at < kScrollReadBytes - 2) {
      ScrollReadBuffer[at++] = value;
      ScrollReadBuffer[at] = '\0';
    }
  }
}

int32_t AdvanceScrollLines(FILE* stream) {
  if (ReadScrollLine(stream) == -1) return 1;
  for (int32_t k = 0; k < kScrollSlotCount - 1; ++k) {
    if (ScrollLines[k] != nullptr && ScrollLines[k + 1] != nullptr)
      std::memcpy(ScrollLines[k], ScrollLines[k + 1], kScrollSlotBytes);
  }
  if (ScrollLines[kScrollSlotCount - 1] != nullptr)
    CopyLineToSlot(ScrollReadBuffer, ScrollLines[kScrollSlotCount - 1]);
  return 0;
}

// n leaves out the kind letter and the newline: "Chello\n" gives n = 5, centred at x = (320 - 40)
// / 2 = 140.
void DrawScrollLine(const char* line, int32_t y) {
  if (line == nullptr || line[0] == '\0') return;
  const int32_t length = int32_t(strnlen(line, kScrollSlotBytes - 1));
  int32_t n = length - 2;
  if (n < 0) n = 0;
  if (n > kScrollVisibleChars) n = kScrollVisibleChars;
  int32_t x = 0;
  int32_t colour = 0;
  switch (line[0]) {
    case 'L':
      colour = ScrollTextColour(0, y);
      break;
    case 'R':
      x = 320 - 8 * n;
      colour = ScrollTextColour(0, y);
      break;
    case 'C':
      x = (320 - 8 * n) / 2;
      colour = ScrollTextColour(0, y);
      break;
    case 'T': {
      x = (320 - 8 * n) / 2;
      // A title takes its colour from the underline row 8 rows below it, so the title and its line
      // share one row's level.
      colour = ScrollTextColour(1, y + 8);
      if (y + 8 <= 199 && y + 8 >= 0) {
        // One pixel left of the text, but never left of the page.
        const int32_t left = x > 0 ? x - 1 : 0;
        const int32_t right = x + 8 * n;
        if (right > left) DrawLineFrom(left, y + 8, right, y + 8, uint8_t(ScrollTextColour(2, y + 8)));
      }
      break;
    }
    default:
      break;
  }
  if (y > 0 && y <= 190) DrawText(line + 1, n, x, y, uint8_t(colour));
}

void DrawScrollFrame() {
  WaitRetraceStart();
  ClearPage(0);
  for (int32_t i = 0; i < kScrollSlotCount; ++i) {
    // With ScrollOffset between 0 and -9, slot 0 is skipped once the offset is negative, and slot
    // 19 sits between rows 181 and 190.
    const int32_t y = 10 * i + ScrollOffset;
    if (y < 0) continue;
    DrawScrollLine(ScrollLines[i], y);
  }
  Timer::Wait(3);
}

void PlayScrollText() {
  SetScrollPalette();
  FILE* stream = pc::DosOpen(ScrollTextFileName, "rb");
  if (stream == nullptr) return;  // nothing to scroll
  for (char*& slot : ScrollLines) {
    slot = new char[kScrollSlotBytes];
    SetBlankSlot(slot);
  }
  const int32_t timerSlot = Timer::AddCallback(FlipFullPageCallback, 6);
  if (timerSlot != -1) {
    DisplayPage = 1;
    DrawingPage = 1;
    for (PageFlagRow& row : PageFlags) row.shown = 1;
    PageFlags[0].ready = 1;
    PageFlags[1].ready = 0;
    PageFlags[2].ready = 0;
    ScrollOffset = 0;
    for (;;) {
      --ScrollOffset;
      // After ten frames the slots shift up one and the offset returns to 0. A line that was at
      // row 10(i+1) - 9 now sits at row 10i, one row higher, so the motion stays even.
      if (ScrollOffset <= -10) {
        ScrollOffset = 0;
        if (AdvanceScrollLines(stream) == 1) break;
      }
      SelectPage(DrawingPage);
      DrawScrollFrame();
      // A poll result of 7 ends the run before this frame is handed to the flip.
      if (PollAnyInput() == 7) break;
      PageFlags[DrawingPage].ready = 1;
      PageFlags[DrawingPage].shown = 0;
      // Pages 1 and 2 alternate; the loop then waits while the next page is still marked ready.
      DrawingPage = DrawingPage == 1 ? 2 : 1;
      while (PageFlags[DrawingPage].ready == 1) pc::Idle();
    }
    Timer::RemoveCallback(timerSlot);
  }
  std::fclose(stream);
  FreeSlots();
}
