/*
 * Composes the challenge list on page 1 (menu frame, help lines, one row per position coloured by
 * its state, the ordering notice) and copies it to the screen. SelectChallenge then moves a
 * highlight by redrawing only the row it leaves and the row it reaches, always on list page 0. A
 * row's title comes from ChallengeTable through ChallengeOrder, and its tries come from
 * CurrentPlayer. Enter returns a row only when that position or the next one has a nonzero state.
 */
#include "game/challenge_list.h"

#include <cstdio>
#include <cstring>

#include "data/order_screen.h"
#include "engine/engine_start.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "game/challenge_tables.h"
#include "game/menu_frame.h"
#include "game/player_records.h"

namespace {

// Rows start at x 19, and the first is at y 69; each further row is 10 pixels lower.
constexpr int32_t kRowX = 19;
constexpr int32_t kFirstRowY = 69;

// Key values of the list.
constexpr int32_t kKeyUp = 47;
// Values as GetKeyReleased returns them; these are not ASCII except Enter and Esc.
constexpr int32_t kKeyDown = 46;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyPageUp = 43;
constexpr int32_t kKeyPageDown = 42;
constexpr int32_t kKeyEsc = 27;

void DrawCentredOpaque(const char* text, int32_t y, uint8_t foreground, uint8_t background) {
  const int32_t length = int32_t(std::strlen(text));
  // Centring in 8-pixel characters: a 13-character text starts at (320 - 104) / 2 = 108.
  DrawTextOpaque(text, length, (320 - 8 * length) / 2, y, foreground, background);
}

// The order number as the notice shows it: its 14 characters.
void OrderNumberLine(char line[15]) {
  // The number is padded with spaces on the right or cut, so the line is always exactly 14
  // characters.
  std::snprintf(line, 15, "%-14.14s", OrderPhoneNumber);
}

}  // namespace

int32_t FormatChallengeRow(int32_t position, char text[80]) {
  // A negative position is treated as 0; a position or record outside the table leaves the title
  // empty.
  const int32_t p = position < 0 ? 0 : position;
  const char* title = "";
  if (p < kChallengeRecordCount) {
    const int32_t record = ChallengeOrder[p];
    if (record >= 0 && record < kChallengeRecordCount) title = ChallengeTable[record].title;
  }
  const int32_t tries = p < kPositionEntries ? CurrentPlayer.positionTries[p] : 0;
  // Positions 0 to 8 get a leading space so that " 3: " and "10: " are both 4 characters wide;
  // with the title padded to 29, a row is 35 characters while tries has two digits.
  std::snprintf(text, 80, p < 9 ? " %d: %-29.29s%02d" : "%d: %-29.29s%02d", int(p + 1), title,
                int(tries));
  // A damaged tries count must not run the row off the page.
  text[kChallengeRowChars] = '\0';
  return int32_t(std::strlen(text));
}

bool ChallengeRowAccepted(int32_t position, const uint8_t* states) {
  // The next position must also be in range, so the last entry can never be accepted.
  if (position < 0 || position + 1 >= kPositionEntries) return false;
  return states[position] != 0 || states[position + 1] != 0;
}

uint8_t ChallengeRowColour(uint8_t state) {
  switch (state) {
    // Any state other than these two, including reached, takes the played colour.
    case kPositionNotReached: return kRowNotReachedColour;
    case kPositionCompleted: return kRowCompletedColour;
    default: return kRowPlayedColour;
  }
}

void DrawChallengeRow(int32_t row, int32_t page, uint8_t background, const uint8_t* states) {
  // Page and row combine into a position: page 1, row 2 is position 12; a position outside the
  // entries draws nothing.
  const int32_t p = 10 * page + row;
  if (p < 0 || p >= kPositionEntries) return;
  char text[80];
  const int32_t length = FormatChallengeRow(p, text);
  // Row 4 lands at y 69 + 40 = 109.
  DrawTextOpaque(text, length, kRowX, kFirstRowY + 10 * row, ChallengeRowColour(states[p]),
                 background);
}

void DrawListHelpLines(uint8_t colour) {
  static const char kPageLine[] = "PG UP = PREV PAGE  PG DN = NEXT PAGE";
  static const char kMoveLine[] = "\x18 \x19 = UP/DOWN    <ENTER> = SELECT";
  const char* lines[2] = {kPageLine, kMoveLine};
  const int32_t ys[2] = {180, 189};
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t length = int32_t(std::strlen(lines[i]));
    // Centred like DrawCentredOpaque, but without a background colour.
    DrawText(lines[i], length, (320 - 8 * length) / 2, ys[i], colour);
  }
}

void DrawChallengeList(int32_t page, uint8_t highlight, const uint8_t* states) {
  // The list is composed on page 1 and copied in one step, and page 0 is selected again at the end
  // so that the row redraws in SelectChallenge go to page 0.
  SelectPage(1);
  ClearPage(0);
  DrawMenuFrame(1);
  DrawListHelpLines(15);
  // Only row 0 starts highlighted, to match the row variable in SelectChallenge, which also starts
  // at 0.
  DrawChallengeRow(0, page, highlight, states);
  for (int32_t row = 1; row < kChallengeListRows; ++row) DrawChallengeRow(row, page, kRowPlain, states);
  char number[15];
  OrderNumberLine(number);
  DrawCentredOpaque("FOR 15 MORE PUZZLES", 129, kRowPlayedColour, 0);
  DrawCentredOpaque("3 NEW WEAPONS", 139, kRowPlayedColour, 0);
  DrawCentredOpaque("CALL", 149, kRowPlayedColour, 0);
  DrawCentredOpaque(number, 159, kRowPlayedColour, 0);
  WaitRetraceStart();
  CopyPage1ToScreen();
  SelectPage(0);
}

int32_t SelectChallenge() {
  const uint8_t* states = CurrentPlayer.positionState;
  DrawChallengeList(0, kRowHighlight, states);
  LoadMenuEffect(kEffectMenuUp);
  LoadMenuEffect(kEffectMenuDown);
  LoadMenuEffect(kEffectLeft);
  LoadMenuEffect(kEffectChosen);
  int32_t row = 0;
  for (;;) {
    // Without keyboard support every read counts as Esc, so the list returns -1 at once.
    const int32_t key = EngineKeyBoardSupport != nullptr ? EngineKeyBoardSupport->GetKeyReleased()
                                                         : kKeyEsc;
    switch (key) {
      case kKeyUp:
        PlayMenuEffect(kEffectMenuUp);
        DrawChallengeRow(row, 0, kRowPlain, states);
        // Moving up from row 0 wraps to row 4, and moving down from row 4 wraps to row 0.
        row = row == 0 ? kChallengeListRows - 1 : row - 1;
        DrawChallengeRow(row, 0, kRowHighlight, states);
        break;
      case kKeyDown:
        PlayMenuEffect(kEffectMenuDown);
        DrawChallengeRow(row, 0, kRowPlain, states);
        row = row == kChallengeListRows - 1 ? 0 : row + 1;
        DrawChallengeRow(row, 0, kRowHighlight, states);
        break;
      case kKeyEnter:
        PlayMenuEffect(kEffectChosen);
        // A refused Enter still plays the chosen sound and keeps the list open.
        if (ChallengeRowAccepted(row, states)) return row;
        break;
      // The page keys only play a sound; the rows redrawn here always use list page 0.
      case kKeyPageUp:
      case kKeyPageDown:
        PlayMenuEffect(kEffectChosen);
        break;
      case kKeyEsc:
        PlayMenuEffect(kEffectLeft);
        return -1;
      default:
        break;
    }
  }
}
