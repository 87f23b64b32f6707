/*
 * Drives the game from player choice to shut-down: the main menu loops, and a result of 0 or more
 * starts a run of challenges from its start position through position 4. The player record is
 * written whenever a position is entered or won. Leaving a challenge plays the menu song and
 * returns to the menu. Finishing the run past position 4, or choosing quit, goes to ExitGame,
 * which shows the exit picture, waits for a key, closes both archive files and stops the engine
 * before the order screen.
 */
#include "game/challenge_sequence.h"

#include <cstdio>

#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/sound_device.h"
#include "game/challenge_tables.h"
#include "game/end_screens.h"
#include "game/main_menu.h"
#include "game/menu_frame.h"
#include "game/palettes.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"
#include "game/player_selection.h"
#include "game/screen_archive.h"
#include "game/screen_drawing.h"
#include "platform/machine.h"

namespace {

constexpr int32_t kExitPicture = 240;
constexpr int32_t kMenuSong = 163;

void ChoosePlayer() {
  SelectPage(1);
  ClearPage(0);
  DrawMenuFrame(0);
  SelectPlayer();
}

}  // namespace

void RunGame() {
  ClearPage(0);
  ChoosePlayer();
  for (;;) {
    const int32_t menu = RunMainMenu();
    if (menu == kMenuQuit) break;
    if (menu == kMenuNewPlayer) {
      ChoosePlayer();
      continue;
    }
    // Other negative results go back to the menu.
    if (menu < 0) continue;
    FadeOut();
    FreeImages();
    if (EngineSoundDevice != nullptr) EngineSoundDevice->StopSong();
    ClearPage(0);
    LoadPalette(GamePalette);

    int32_t position = RunStartPosition(menu);
    bool firstSinceMenu = true;
    bool backToMenu = false;
    while (position <= kLastPosition) {
      bool found = true;
      // When every position is completed, found is false and the record is not written, but the
      // position is still played.
      position = ChooseRunPosition(CurrentPlayer, position, firstSinceMenu, &found);
      if (found) {
        EnterPosition(CurrentPlayer, position);
        WritePlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
      }
      const int32_t result = PlayChallenge(position);
      // After the first challenge, ChooseRunPosition skips completed positions.
      firstSinceMenu = false;
      if (result == kChallengeLeft) {
        if (EngineSoundDevice != nullptr) EngineSoundDevice->PlaySong(kMenuSong);
        ClearPage(0);
        backToMenu = true;
        break;
      }
      if (result == kChallengeWon) {
        CurrentPlayer.positionState[position] = kPositionCompleted;
        WritePlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
      }
      // The position advances after a win or any other result except leaving; past 4 the run ends
      // and backToMenu stays false, so the game exits.
      ++position;
    }
    if (!backToMenu) break;
  }
  ExitGame();
}

void ExitGame() {
  LoadImage(kExitPicture);
  LoadPalette(ExitPalette);
  DrawPicture(kExitPicture, 0, 0, 320, 200);
  if (EngineKeyBoardSupport != nullptr) {
    EngineKeyBoardSupport->GetKeyReleased();
  } else {
    pc::ReadKeyNoEcho();
  }
  // The pointers are cleared after closing so that later checks see no open file.
  if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
  if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
  ScreenDataFile = nullptr;
  StopEngine();
  ShowOrderScreen();
}
