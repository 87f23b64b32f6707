/*
 * Shows the F2 bypass page over a backdrop picture and reads one released key, redraws every
 * status-bar counter from the weapon slots, and polls each input device once to learn whether
 * anything is active. The prompt draws on page 0, fades in, and releases the picture before it
 * waits for the key.
 */
#include "game/bypass_prompt.h"

#include "engine/engine_start.h"
#include "engine/input_devices.h"
#include "engine/keyboard_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/keyboard_support.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/request_flags.h"
#include "engine/status_bar.h"
#include "engine/weapon_class.h"
#include "game/play_state.h"
#include "game/screen_drawing.h"

namespace {

constexpr int32_t kBackdropPicture = 35;

// A slot without a weapon draws as 0 on the status bar.
int32_t CountOf(int32_t slot) {
  const WeaponClass* weapon = WeaponOfSlot(slot);
  return weapon != nullptr ? weapon->GetCount() : 0;
}

}  // namespace

int32_t AskBypass() {
  LoadImage(kBackdropPicture);
  SelectPage(0);
  DrawPicture(kBackdropPicture, 0, 0, 320, 200);
  const char* lines[3] = {"Bypass Screen Option Now Enabled!", "Press F2 Key to Pass This Screen",
                          "Any Other to Continue Current Screen"};
  const int32_t rows[3] = {40, 80, 100};
  for (int i = 0; i < 3; ++i) DrawShadowedText(lines[i], CentredX(lines[i]), rows[i], 2);
  FadeIn();
  ReleaseImage(kBackdropPicture);
  // Without keyboard support the key is -1, which is not F2, so the prompt returns 1 and clears
  // BypassLocked.
  const int32_t key = EngineKeyBoardSupport != nullptr ? EngineKeyBoardSupport->GetKeyReleased() : -1;
  if (key == kScanF2) return 0;
  BypassLocked = 0;
  return 1;
}

void RedrawStatusBar(int32_t challenge, uint8_t hintBoxFlag) {
  DrawStatusBar(hintBoxFlag);
  constexpr int32_t order[4] = {0, 1, 3, 2};
  for (int32_t slot : order) DrawCounter(CountOf(slot), WeaponSlotTable[slot][SlotStatusBarX]);
  // A SelectedWeapon outside 0 to kWeaponCount - 1 falls back to slot 0, so the table index stays
  // in range; its count is drawn again, over the four drawn above.
  const int32_t selected = SelectedWeapon >= 0 && SelectedWeapon < kWeaponCount ? SelectedWeapon : 0;
  DrawCounter(CountOf(selected), WeaponSlotTable[selected][SlotStatusBarX]);
  DrawCounter(AttemptCount, 75);
  DrawCounter(challenge, 21);
  DrawWeaponMarker(selected, 0);
}

int32_t PollAnyInput() {
  // A pending scan code answers 7 at once, and no device is polled.
  if (LastScanCode != -1) return 7;
  // Every flag starts at 1, so after polling only a flag brought to 0 counts as active below.
  for (int32_t& flag : InputFlags) flag = 1;
  for (InputProcessControl* device = DeviceList; device != nullptr; device = device->next) {
    if (device->GetState() == kDevicePolled) device->Poll();
  }
  // Index 0 is never checked; the first flag found at 0 ends the scan with 7.
  for (int32_t i = 1; i < kLogicalInputCount; ++i) {
    if (InputFlags[i] == 0) return 7;
  }
  return 0;
}
