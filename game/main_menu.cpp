/*
 * Runs the main menu. ShowMenu draws it on page 1, copies it to the screen and leaves page 0
 * selected for the key loop's item redraws. An item that neither returns nor quits redraws the
 * whole menu and puts the highlight back on item 2.
 */
#include "game/main_menu.h"

#include <cstring>
#include <memory>

#include "engine/draw_primitives.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"
#include "game/challenge_list.h"
#include "game/menu_frame.h"
#include "game/options_screen.h"
#include "game/player_records.h"
#include "game/screen_drawing.h"
#include "platform/machine.h"

namespace {

constexpr const char* kItems[6] = {"NEW GAME", "SELECT SCREEN", "RESUME LAST GAME",
                                   "LOAD NEW PLAYER", "OPTIONS", "QUIT"};
constexpr int32_t kQuitPicture = 258;
constexpr int32_t kQuitX = 77;
constexpr int32_t kQuitY = 72;
constexpr int32_t kQuitWidth = 166;
constexpr int32_t kQuitHeight = 56;
constexpr int32_t kNewGamePicture = 333;

// Without keyboard support, falls back to the platform's unechoed key read.
int32_t ReadKey() {
  return EngineKeyBoardSupport != nullptr ? EngineKeyBoardSupport->GetKeyReleased() : pc::ReadKeyNoEcho();
}

// 89 and 121 are 'Y' and 'y' in ASCII.
bool IsYes(int32_t key) { return key == 89 || key == 121; }

void ShowMenu() {
  SelectPage(1);
  ClearPage(0);
  DrawMenuFrame(2);
  for (int32_t i = 0; i < 6; ++i) DrawMainMenuItem(i, i == 2 ? kSelectedColour : kLabelColour);
  WaitRetraceStart();
  CopyPage1ToScreen();
  SelectPage(0);
  if (PaletteShown == 0) FadeIn();
  LoadMenuEffect(kEffectMenuUp);
  LoadMenuEffect(kEffectMenuDown);
  LoadMenuEffect(kEffectLeft);
  LoadMenuEffect(kEffectChosen);
}

bool AnyCompleted() {
  for (uint8_t s : CurrentPlayer.positionState) {
    if (s == kPositionCompleted) return true;
  }
  return false;
}

}  // namespace

void DrawMainMenuItem(int32_t index, uint8_t colour) {
  if (index < 0 || index > 5) return;
  const char* text = kItems[index];
  // Rows are 10 pixels apart from 87: QUIT, index 5, sits at 137.
  DrawText(text, static_cast<int32_t>(std::strlen(text)), CentredX(text), 87 + 10 * index, colour);
}

int32_t AskQuit() {
  // Holds the 166 by 56 pixels the box covers, 9296 bytes, freed on either return.
  std::unique_ptr<uint8_t[]> saved(new uint8_t[kQuitWidth * kQuitHeight]);
  SaveRectAt(saved.get(), kQuitX, kQuitY, kQuitWidth, kQuitHeight);
  DrawPicture(kQuitPicture, kQuitX, kQuitY, kQuitWidth, kQuitHeight);
  ReleaseImage(kQuitPicture);
  // On Y the covered area is not restored; both callers leave the menu then.
  if (IsYes(ReadKey())) return 0;
  BlitOpaqueAt(saved.get(), kQuitX, kQuitY, kQuitWidth, kQuitHeight);
  return 1;
}

int32_t RunMainMenu() {
  ShowMenu();
  int32_t selection = 2;
  for (;;) {
    const int32_t key = ReadKey();
    if (key == 47 || key == 46) {
      PlayMenuEffect(key == 47 ? kEffectMenuUp : kEffectMenuDown);
      DrawMainMenuItem(selection, kLabelColour);
      // Adding 5 modulo 6 steps up with wrap-around, so 0 becomes 5. Going down, 5 becomes 0.
      selection = key == 47 ? (selection + 5) % 6 : (selection + 1) % 6;
      DrawMainMenuItem(selection, kSelectedColour);
      continue;
    }
    if (key == 27) {
      if (AskQuit() == 0) {
        PlayMenuEffect(kEffectLeft);
        return kMenuQuit;
      }
      ShowMenu();
      selection = 2;
      continue;
    }
    if (key != 13) continue;
    PlayMenuEffect(kEffectChosen);
    switch (selection) {
      case 0: {
        bool reset = true;
        // The confirmation picture shows only when some position is completed. After it, any key
        // but Y keeps the record.
        if (AnyCompleted()) {
          DrawPicture(kNewGamePicture, 18, 67, 284, 102);
          ReleaseImage(kNewGamePicture);
          reset = IsYes(ReadKey());
        }
        if (reset) {
          ResetPlayerRecord(CurrentPlayerSlot);
          ReadPlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
          return 0;
        }
        break;
      }
      case 1: {
        const int32_t chosen = SelectChallenge();
        // -1 from SelectChallenge means nothing was picked; the menu comes back after
        // Timer::Wait(14).
        if (chosen != -1) return chosen;
        Timer::Wait(14);
        break;
      }
      case 2:
        return CurrentPlayer.lastPosition;
      case 3:
        return kMenuNewPlayer;
      case 4:
        RunVolumeMenu();
        break;
      case 5:
        if (AskQuit() == 0) {
          PlayMenuEffect(kEffectLeft);
          return kMenuQuit;
        }
        break;
      default:
        break;
    }
    ShowMenu();
    selection = 2;
  }
}
