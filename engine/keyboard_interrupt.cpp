/*
 * Takes over interrupt 9 so that each keyboard byte updates LastScanCode and KeyStates. The hook
 * object saves the vector it replaces and gives it back when removed.
 */
#include "engine/keyboard_interrupt.h"

#include "platform/machine.h"

int32_t LastScanCode = -1;
int32_t KeyStates[256] = {};
int32_t KeyboardHookOff = 1;

namespace {
pc::InterruptHandler SavedKeyboardHandler = nullptr;
}  // namespace

void KeyboardInterrupt() {
  const uint8_t byte = pc::In(0x60);
  LastScanCode = byte;
  // Sends end-of-interrupt to the interrupt controller. A byte of 128 or more is a release: 158
  // marks key 30 up.
  pc::Out(0x20, 0x20);
  if (byte < 128) {
    KeyStates[byte] = 0;
  } else {
    KeyStates[byte - 128] = 1;
  }
}

KeyboardHook::KeyboardHook() {
  KeyboardHookOff = 0;
  SavedKeyboardHandler = pc::GetVect(9);
  pc::SetVect(9, KeyboardInterrupt);
  for (int32_t& state : KeyStates) state = 1;
}

KeyboardHook::~KeyboardHook() { RemoveKeyboardHook(); }

int32_t RemoveKeyboardHook() {
  KeyboardHookOff = 1;
  // Removed once already (by this or the destructor): whatever holds the
  // vector now stays.
  if (pc::GetVect(9) == &KeyboardInterrupt) pc::SetVect(9, SavedKeyboardHandler);
  SavedKeyboardHandler = nullptr;
  return 0;
}
