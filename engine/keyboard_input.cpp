/*
 * Polls the keyboard through the KeyStates that the interrupt handler fills. Each poll first
 * raises request words by writing 0 to them, then selects weapons from the four weapon keys, then
 * marks active each logical input whose bound key is down. Bindings are 0 until BindKeys runs, and
 * 0 never reads down. Centre, Step and Run stay 0 even after BindKeys.
 */
#include "engine/keyboard_input.h"

#include "engine/controls_file.h"
#include "engine/keyboard_interrupt.h"
#include "engine/request_flags.h"
#include "engine/weapon_select.h"

bool ScanCodeDown(int32_t code) { return code >= 1 && code <= 255 && KeyStates[code] == 0; }

KeyBoardInput::KeyBoardInput()
    : InputDeviceBase(kDeviceKeyboard, "KeyBoard Driver (Standard 101)", kDevicePolled) {
  SetState(kDevicePolled);
}

KeyBoardInput::~KeyBoardInput() {
  if (state != kDeviceNotPolled) Disable();
}

int32_t KeyBoardInput::Enable() {
  state = kDevicePolled;
  return 0;
}

void KeyBoardInput::BindKeys() {
  bindings[InputLeft] = ControlsRecord.KeyLeft;
  bindings[InputRight] = ControlsRecord.KeyRight;
  bindings[InputUp] = ControlsRecord.KeyUp;
  bindings[InputDown] = ControlsRecord.KeyDown;
  bindings[InputFire] = ControlsRecord.KeyFire;
  bindings[InputEnter] = kScanEnter;
  bindings[InputEscape] = kScanEsc;
  bindings[InputEnterAlt] = kScanEnter;
  bindings[InputPageUp] = kScanPageUp;
  bindings[InputPageDown] = kScanPageDown;
}

int32_t KeyBoardInput::Poll() {
  if (state != kDevicePolled) return 0;
  if (ScanCodeDown(kScanF2) && BypassLocked == 0) PassRequest = 0;
  if (ScanCodeDown(kScanF3) && HintMarkerPending == 0) HintRequest = 0;
  if (ScanCodeDown(ControlsRecord.KeyGiveUp)) GiveUpRequest = 0;
  if (ScanCodeDown(kScanF1)) HelpRequest = 0;
  if (ScanCodeDown(ControlsRecord.KeyPause)) PauseRequest = 0;

  const int32_t weaponKeys[4] = {ControlsRecord.KeyWeapon1, ControlsRecord.KeyWeapon2,
                                 ControlsRecord.KeyWeapon3, ControlsRecord.KeyWeapon4};
  for (int32_t k = 0; k < 4; ++k) {
    if (ScanCodeDown(weaponKeys[k])) SelectWeaponFromKey(k);
  }

  static constexpr LogicalInput kOrder[] = {InputEscape, InputEnter, InputPageUp, InputPageDown,
                                            InputEnterAlt, InputFire, InputLeft, InputRight,
                                            InputUp, InputDown};
  for (LogicalInput input : kOrder) {
    if (ScanCodeDown(bindings[input])) InputFlags[input] = 0;
  }
  // Runs after the marking above, so a masked input whose key is down ends idle. This also resets
  // a 0 that another device wrote to that flag earlier in the same poll.
  for (int32_t i = 0; i < kLogicalInputCount; ++i) {
    if (masks[i] == 1 && ScanCodeDown(bindings[i])) InputFlags[i] = 1;
  }
  return 0;
}
