/*
 * Sets up the player selection by making sure the records file exists, then reading each of the
 * nine slots into CurrentPlayer to draw its row on page 1 before copying that page to the screen.
 * A released digit picks a slot. That slot is read again, its name is edited in place by
 * EditPlayerName, it is written back when fresh or confirmed with Enter, and its three sound
 * levels go to the sound device. CurrentPlayer serves as scratch during the row loop, so it holds
 * the chosen player only after the last read.
 */
#include "game/player_selection.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_start.h"
#include "engine/keyboard_interrupt.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/sound_device.h"
#include "game/menu_frame.h"
#include "game/player_records.h"
#include "game/screen_drawing.h"
#include "platform/machine.h"

// Set to 1 by the first choice; from then on Esc at the digit prompt rereads CurrentPlayerSlot,
// since the row loop has overwritten CurrentPlayer with slot 8.
int32_t PlayerChosen = 0;

namespace {

constexpr uint8_t kFieldBackground = 41;
constexpr int32_t kNameLimit = 21;
constexpr int32_t kRowX = 19;
constexpr int32_t kNameX = 43;
constexpr int32_t kCompletedX = 211;
constexpr int32_t kTriesX = 267;

struct RowNumbers {
  int32_t completed = 0;
  int32_t tries = 0;
};

// Ten pixels per row: slot 0 at y 69, slot 8 at y 149, above the prompt at 159.
int32_t RowY(int32_t slot) { return 69 + 10 * slot; }

void DrawString(const std::string& text, int32_t x, int32_t y, uint8_t colour) {
  DrawText(text.c_str(), static_cast<int32_t>(text.size()), x, y, colour);
}

void DrawRowNumbers(int32_t slot, const RowNumbers& n, uint8_t colour, const char* name) {
  char head[48];
  // "%.30s" caps the name at 30 characters, so "9: " plus the name fits in 48 bytes; the counts
  // that follow fit in 16, e.g. 100 completed gives "100/5 " and 9,900 tries gives "9900".
  std::snprintf(head, sizeof head, "%d: %.30s", static_cast<int>(slot + 1), name != nullptr ? name : "");
  DrawString(head, kRowX, RowY(slot), colour);
  char text[16];
  std::snprintf(text, sizeof text, "%2d/5 ", static_cast<int>(n.completed));
  DrawString(text, kCompletedX, RowY(slot), colour);
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(n.tries));
  DrawString(text, kTriesX, RowY(slot), colour);
}

int32_t ReadKeyReleased() {
  // Without keyboard support the key comes from the platform's no-echo read.
  return EngineKeyBoardSupport != nullptr ? EngineKeyBoardSupport->GetKeyReleased() : pc::ReadKeyNoEcho();
}

// One key as it is pressed: a press code other than left shift.
int32_t ReadKeyPressed() {
  if (KeyboardHookOff != 0 || EngineKeyBoardSupport == nullptr) return pc::ReadKeyNoEcho();
  // Cleared first so a code left from before the call is not taken as this press.
  LastScanCode = -1;
  for (;;) {
    const int32_t code = LastScanCode;
    if (code >= 0 && code < 128 && code != 42) {
      LastScanCode = -1;
      return EngineKeyBoardSupport->ToAscii(code);
    }
    // Any other code (128 and above, or 42) is dropped so the next poll waits for a new one.
    if (code != -1) LastScanCode = -1;
    pc::Idle();
  }
}

}  // namespace

int32_t EditPlayerName(char* name, int32_t limit, int32_t x, int32_t y, uint8_t colour) {
  if (name == nullptr || limit < 1) return 0;
  // kept holds at most limit - 1 characters and is what Esc restores; name is terminated at the
  // same length.
  std::string kept(name, strnlen(name, static_cast<size_t>(limit - 1)));
  name[kept.size()] = 0;
  int32_t len = static_cast<int32_t>(kept.size());
  // An empty name first blanks six cells so the field's old text does not show.
  if (len == 0) DrawTextOpaque("      ", 6, x, y, colour, kFieldBackground);
  for (;;) {
    DrawTextOpaque(name, len, x, y, colour, kFieldBackground);
    DrawTextOpaque("_", 1, x + 8 * len, y, colour, kFieldBackground);
    const int32_t key = ReadKeyPressed();
    if (key == 27) {
      std::memcpy(name, kept.c_str(), kept.size() + 1);
      PlayMenuEffect(kEffectLeft);
      return 0;
    }
    if (key == 8) {
      // The cursor cell is blanked before shortening; the next redraw puts the cursor one cell (8
      // pixels) to the left.
      DrawTextOpaque(" ", 1, x + 8 * len, y, colour, kFieldBackground);
      if (len > 0) name[--len] = 0;
      continue;
    }
    if (key == 13) {
      PlayMenuEffect(kEffectChosen);
      return 1;
    }
    if (key == -1) continue;
    // Keys past the limit are ignored: with kNameLimit 21, at most 20 characters are kept.
    if (len < limit - 1) {
      name[len++] = static_cast<char>(key);
      name[len] = 0;
    }
  }
}

int32_t SelectPlayer() {
  FindOrCreatePlayerFile();
  RowNumbers rows[kPlayerSlots];
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    ReadPlayerRecord(slot, &CurrentPlayer);
    rows[slot].completed = CompletedCount(CurrentPlayer);
    rows[slot].tries = TriesSum(CurrentPlayer);
    DrawRowNumbers(slot, rows[slot], kLabelColour, CurrentPlayer.playerName);
  }
  const char* prompt = "PLEASE SELECT A GAME [1-9]:";
  DrawString(prompt, CentredX(prompt), 159, kLabelColour);
  WaitRetraceStart();
  CopyPage1ToScreen();
  SelectPage(0);
  LoadMenuEffect(kEffectChosen);
  LoadMenuEffect(kEffectLeft);

  int32_t slot = -1;
  while (slot < 0) {
    const int32_t key = ReadKeyReleased();
    if (key == 27 && PlayerChosen == 1) {
      ReadPlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
      return 0;
    }
    if (key >= '1' && key <= '9') slot = key - '1';
  }
  PlayerChosen = 1;
  PlayMenuEffect(kEffectChosen);
  ReadPlayerRecord(slot, &CurrentPlayer);
  const int32_t y = RowY(slot);
  // A never-played slot has its "EMPTY" name cleared, so the editor starts with an empty field.
  const bool fresh = CurrentPlayer.lastPosition == kNeverPlayed;
  if (fresh) CurrentPlayer.playerName[0] = 0;
  // The chosen row is redrawn in the selected colour with no name, and the editor then draws the
  // name over it.
  DrawRowNumbers(slot, rows[slot], kSelectedColour, "");
  const int32_t answer = EditPlayerName(CurrentPlayer.playerName, kNameLimit, kNameX, y, kSelectedColour);
  // A fresh slot is written whichever key ends editing, and lastPosition 0 keeps it from being
  // treated as fresh again; a played slot is written only on Enter.
  if (fresh) {
    CurrentPlayer.lastPosition = 0;
    WritePlayerRecord(slot, &CurrentPlayer);
  } else if (answer == 1) {
    WritePlayerRecord(slot, &CurrentPlayer);
  }
  CurrentPlayerSlot = slot;
  if (EngineSoundDevice != nullptr) {
    // Device channels 3, 2 and 1 get the master, music and effects levels.
    EngineSoundDevice->SetVolume(3, CurrentPlayer.masterLevel);
    EngineSoundDevice->SetVolume(2, CurrentPlayer.musicLevel);
    EngineSoundDevice->SetVolume(1, CurrentPlayer.effectsLevel);
  }
  return 0;
}
