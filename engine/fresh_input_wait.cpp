#include "engine/fresh_input_wait.h"

#include <cstdint>

#include "engine/input_devices.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mouse_input.h"
#include "platform/machine.h"

namespace {

constexpr int32_t kKeyCodes = 128;

// The mouse buttons in bits 0 to 2 and the four game-port buttons in bits
// 4 to 7, set while held; only devices being polled are read.
uint32_t HeldButtons() {
  uint32_t held = 0;
  if (EngineMouse != nullptr && EngineMouse->GetState() == kDevicePolled && EngineMouse->buttons != 0) {
    pc::Regs regs;
    regs.eax = 3;
    pc::Int86(0x33, regs);
    held |= regs.ebx & 7u;
  }
  if (EngineJoystick != nullptr && EngineJoystick->GetState() == kDevicePolled) {
    // The port reads a held button as 0.
    held |= ~uint32_t(pc::In(kGamePort)) & 0xF0u;
  }
  return held;
}

}  // namespace

void WaitFreshInput() {
  bool held[kKeyCodes];
  for (int32_t code = 0; code < kKeyCodes; ++code) held[code] = KeyStates[code] == 0;
  uint32_t buttonsHeld = HeldButtons();
  LastScanCode = -1;
  for (;;) {
    InputProcessControl::ResetInputs();
    InputProcessControl::PollAll();
    const int32_t code = LastScanCode;
    if (code != -1) {
      LastScanCode = -1;
      if (code < kKeyCodes && !held[code]) {
        while (LastScanCode != code + kKeyCodes && KeyStates[code] == 0) pc::Idle();
        LastScanCode = -1;
        return;
      }
      // A held key's repeats change nothing; its release lets it count
      // again when it is next pressed.
      if (code >= kKeyCodes) held[code - kKeyCodes] = false;
    }
    for (int32_t key = 0; key < kKeyCodes; ++key) {
      if (held[key] && KeyStates[key] != 0) held[key] = false;
    }
    const uint32_t buttons = HeldButtons();
    if ((buttons & ~buttonsHeld) != 0) return;
    buttonsHeld &= buttons;
    pc::Idle();
  }
}
