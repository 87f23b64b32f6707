// Hints: up to three per challenge, earned by attempt thresholds, read
// from the hint file "mensch.pud" and shown on the hint page (F3).
#pragma once
#include <cstdint>
#include <cstdio>

extern const char* const HintFileName;  // "mensch.pud"

// The current challenge's hint count.
extern int32_t HintCount;
// Hints earned so far in the current challenge.
extern int32_t HintsShown;
// AttemptCount at which the next hint becomes available; 999 = none.
extern int32_t NextHintAttempts;

constexpr int32_t kNoFurtherHint = 999;
// The reader's line buffer: at most 79 characters of a line.
constexpr int32_t kHintLineBytes = 80;
// Characters of a hint line that fit the page from x 10.
constexpr int32_t kHintLineChars = 38;
// The lowest row at which a hint line (and its shadow) still fits the page.
constexpr int32_t kHintLowestRow = 190;

// At the start of a challenge: takes the record's hint count and first threshold.
void ArmHints(int32_t record);
// At every attempt start and after the help page: the marker (picture 105)
// in the status bar's hint box once the next hint is due.
void DrawHintMarker();
// The hint page: earns the next hint when it is due, shows every hint
// earned, waits for a key and redraws the status bar.
void ShowHintScreen(int32_t record, int32_t challenge);
// Draws the first n hint blocks of the record on the selected page.
void ShowHintText(int32_t record, int32_t n);

// Reads the next line of the hint file, unshifted, into `line` (at most
// kHintLineBytes - 1 characters, newline included when it fits; the rest of
// a longer line is dropped). False at the end of the file.
bool ReadHintLine(FILE* stream, char line[kHintLineBytes]);
