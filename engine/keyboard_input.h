// The keyboard input device "KeyBoard Driver (Standard 101)": reads
// KeyStates, raises the request words, selects weapons and marks the
// logical inputs whose bound keys are down.
#pragma once
#include <cstdint>

#include "engine/input_devices.h"

constexpr int32_t kScanEsc = 1;
constexpr int32_t kScanEnter = 28;
constexpr int32_t kScanPageUp = 73;
constexpr int32_t kScanPageDown = 81;
constexpr int32_t kScanF1 = 59;
constexpr int32_t kScanF2 = 60;
constexpr int32_t kScanF3 = 61;

class KeyBoardInput : public InputDeviceBase {
 public:
  KeyBoardInput();
  ~KeyBoardInput() override;

  int32_t Poll() override;
  int32_t Enable() override;

  // Bindings from ControlsRecord (and the fixed Enter, Esc, PgUp, PgDn).
  void BindKeys();

  int32_t bindings[kLogicalInputCount] = {};
};

// True when a scan code 1..255 reads down in KeyStates; 0 is no key, and
// other values never read down.
bool ScanCodeDown(int32_t code);
