/*
 * Tracks how many of a challenge's hints the player has earned and shows them from the hint file.
 * ArmHints takes the hint count and first attempt threshold at a challenge start, DrawHintMarker
 * puts the marker in the status bar once AttemptCount reaches NextHintAttempts, and ShowHintScreen
 * earns the next hint, moves the threshold on and draws the earned blocks through ShowHintText.
 * Each character of the file is unshifted by TextShiftOffset. The file holds records, each a
 * header line whose third number counts the lines that follow, and those lines are blocks, each
 * led by a line giving its own line count.
 */
#include "game/hints.h"

#include <cstring>

#include "data/text_shift.h"
#include "engine/alert.h"
#include "engine/draw_primitives.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/request_flags.h"
#include "engine/timer.h"
#include "game/bypass_prompt.h"
#include "game/challenge_tables.h"
#include "game/play_state.h"
#include "game/screen_drawing.h"
#include "platform/dos_file.h"

const char* const HintFileName = "mensch.pud";

int32_t HintCount = 0;
int32_t HintsShown = 0;
int32_t NextHintAttempts = kNoFurtherHint;

namespace {

constexpr int32_t kBackdrop = 35;
constexpr int32_t kMarkerPicture = 105;

// An out-of-range record gives null, which Threshold turns into kNoFurtherHint and ArmHints into a
// count of 0.
const ChallengeRecord* RecordAt(int32_t record) {
  if (record < 0 || record >= kChallengeRecordCount) return nullptr;
  return &ChallengeTable[record];
}

int32_t Threshold(const ChallengeRecord* rec, int32_t k) {
  return rec != nullptr ? rec->hintThreshold[k] : kNoFurtherHint;
}

// Reads a line and takes its first whole number; 0 when it holds none.
bool ReadNumberLine(FILE* stream, int32_t* number) {
  char line[kHintLineBytes];
  if (!ReadHintLine(stream, line)) return false;
  int value = 0;
  *number = std::sscanf(line, "%d", &value) == 1 ? int32_t(value) : 0;
  return true;
}

// A header without three numbers counts 0 following lines, so no lines are skipped for that
// record.
bool ReadHeader(FILE* stream, int32_t* following) {
  char line[kHintLineBytes];
  if (!ReadHintLine(stream, line)) return false;
  int first = 0, second = 0, third = 0;
  *following = std::sscanf(line, "%d %d %d", &first, &second, &third) == 3 ? int32_t(third) : 0;
  return true;
}

// Drawn lines stop where the page ends; longer lines are cut to the page.
void DrawHintLine(const char* text, int32_t line) {
  const int32_t y = 30 + 10 * line;
  if (y > kHintLowestRow) return;
  int32_t length = int32_t(std::strlen(text));
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > kHintLineChars) length = kHintLineChars;
  // The shadow goes first, 2 pixels lower, so the text is drawn over it.
  DrawText(text, length, 10, y + 2, kShadowColour);
  DrawText(text, length, 10, y, kPageTextColour);
}

}  // namespace

bool ReadHintLine(FILE* stream, char line[kHintLineBytes]) {
  line[0] = '\0';
  int32_t at = 0;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(stream);
    // A last line without a newline still counts as read; false comes only when no character at
    // all was read.
    if (c == EOF) {
      line[at] = '\0';
      return any;
    }
    any = true;
    if (c == '\n') {
      // Characters stop at kHintLineBytes - 2, which leaves room for the newline after a
      // 78-character line as well as the terminator.
      if (at < kHintLineBytes - 1) line[at++] = '\n';
      line[at] = '\0';
      return true;
    }
    // Characters past the limit are still read and dropped, so the next call starts at the next
    // line.
    if (at < kHintLineBytes - 2) line[at++] = char(uint8_t((c - TextShiftOffset) & 0xFF));
  }
}

// With no hints, HintsShown and NextHintAttempts keep their old values; HintCount 0 alone keeps
// DrawHintMarker from drawing.
void ArmHints(int32_t record) {
  const ChallengeRecord* rec = RecordAt(record);
  const int32_t count = rec != nullptr ? rec->hintCount : 0;
  if (count >= 1) {
    HintsShown = 0;
    NextHintAttempts = Threshold(rec, 0);
    HintMarkerPending = 1;
    HintRequest = 1;
  }
  HintCount = count;
}

void DrawHintMarker() {
  // With NextHintAttempts 5, AttemptCount 4 draws nothing and AttemptCount 5 draws the marker.
  if (HintCount < 1 || AttemptCount < NextHintAttempts) return;
  // The current page is saved and restored because the marker goes on page 0 whatever page is
  // being drawn.
  const int32_t page = GetPage();
  SelectPage(0);
  DrawPicture(kMarkerPicture, 89, 2, 27, 15);
  HintMarkerPending = 0;
  SelectPage(page);
}

void ShowHintText(int32_t record, int32_t n) {
  FILE* stream = pc::DosOpen(HintFileName, "r");
  if (stream == nullptr) {
    if (EngineAlert != nullptr) {
      EngineAlert->Open(10, 40, 20, 10, 12, 15, 18, 90, "Error Opening Mensch.Pud?", 1);
      EngineAlert->Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 0);
    }
    return;
  }
  char line[kHintLineBytes];
  bool ok = true;
  // Skipping a record reads its header and exactly the lines it counts; a short file ends the
  // walk, and nothing is drawn.
  for (int32_t r = 0; ok && r < record; ++r) {
    int32_t following = 0;
    ok = ReadHeader(stream, &following);
    for (int32_t k = 0; ok && k < following; ++k) ok = ReadHintLine(stream, line);
  }
  // The record's own lines bound what is shown: a record holding fewer
  // hint blocks than asked for shows what it holds and nothing of the next.
  int32_t remaining = 0;
  if (ok) ok = ReadHeader(stream, &remaining);
  int32_t drawn = 0;
  for (int32_t block = 0; ok && block < n && remaining > 0; ++block) {
    int32_t lines = 0;
    ok = ReadNumberLine(stream, &lines);
    --remaining;
    for (int32_t k = 0; ok && k < lines && remaining > 0; ++k) {
      ok = ReadHintLine(stream, line);
      --remaining;
      if (ok) DrawHintLine(line, drawn++);
    }
    // A blank row separates one block from the next.
    ++drawn;
  }
  std::fclose(stream);
}

void ShowHintScreen(int32_t record, int32_t challenge) {
  const ChallengeRecord* rec = RecordAt(record);
  SelectPage(0);
  DrawPicture(kBackdrop, 0, 0, 320, 200);
  static const char kTitle[] = "HINT SCREEN";
  static const char kRule[] = "___________";
  DrawShadowedText(kTitle, CentredX(kTitle), 5, 0);
  DrawShadowedText(kRule, CentredX(kRule), 6, 0);

  uint8_t flag = 1;
  if (HintsShown == HintCount) {
    ShowHintText(record, HintCount);
    NextHintAttempts = kNoFurtherHint;
  } else {
    // A hint is earned only once its threshold is reached; otherwise the page shows only the hints
    // already earned.
    if (AttemptCount >= NextHintAttempts) ++HintsShown;
    if (HintsShown == 1 || HintsShown == 2) {
      if (HintsShown >= HintCount) {
        NextHintAttempts = kNoFurtherHint;
      } else {
        NextHintAttempts = Threshold(rec, HintsShown);
        // Example with thresholds 3, 6, 9: at AttemptCount 7 the first hint is earned, the next
        // threshold becomes 6 and flag becomes 0 because that hint is due as well; flag is passed
        // on to RedrawStatusBar.
        flag = AttemptCount >= NextHintAttempts ? 0 : 1;
      }
      ShowHintText(record, HintsShown);
    } else {
      ShowHintText(record, 3);
      NextHintAttempts = kNoFurtherHint;
    }
  }

  static const char kAnyKey[] = "<ANY KEY>";
  DrawShadowedText(kAnyKey, 240, 170, 0);
  Timer::Wait(90);
  if (EngineKeyBoardSupport != nullptr) EngineKeyBoardSupport->GetKeyReleased();
  HintRequest = 1;
  RedrawStatusBar(challenge, flag);
  SelectPage(DrawingPage);
  ReleaseImage(kBackdrop);
}
