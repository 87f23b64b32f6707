// The program's own keyboard interrupt: every byte from the keyboard
// controller lands in LastScanCode and KeyStates, never in the BIOS buffer.
#pragma once
#include <cstdint>

// The last byte read from port 60h (0..255), or -1 for none. Readers set it
// back to -1 when they have taken a code or before they wait for one.
extern int32_t LastScanCode;
// Key states by scan code: 0 = down, 1 = up. Only entries 0..127 change.
extern int32_t KeyStates[256];
// 1 while the hook is not installed, 0 while it is.
extern int32_t KeyboardHookOff;

// Interrupt 9 handler.
void KeyboardInterrupt();

// Gives interrupt 9 back to the handler the hook found, as the hook's
// destructor does, without the hook object; a vector the hook no longer
// holds is left alone. Returns 0.
int32_t RemoveKeyboardHook();

// Installs KeyboardInterrupt on interrupt 9 for its lifetime.
class KeyboardHook {
 public:
  KeyboardHook();
  virtual ~KeyboardHook();
  KeyboardHook(const KeyboardHook&) = delete;
  KeyboardHook& operator=(const KeyboardHook&) = delete;
};
