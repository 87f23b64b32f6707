/*
 * Keeps every input device in one list, newest first, and holds the InputFlags that all devices
 * write during a poll. Building a device links it and sets every flag idle, and destroying it
 * unlinks it. PollAll visits only the devices in the polled state.
 */
#include "engine/input_devices.h"

#include "engine/keyboard_interrupt.h"
#include "platform/machine.h"

int32_t InputFlags[kLogicalInputCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
InputProcessControl* DeviceList = nullptr;

InputProcessControl::InputProcessControl() {
  next = DeviceList;
  DeviceList = this;
  ResetInputs();
}

InputProcessControl::~InputProcessControl() {
  // Walks the address of each link, so the head and inner links are unlinked in the same way; a
  // device not found leaves the list unchanged.
  for (InputProcessControl** link = &DeviceList; *link != nullptr; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      break;
    }
  }
  next = nullptr;
}

void InputProcessControl::PollAll() {
  for (InputProcessControl* device = DeviceList; device != nullptr; device = device->next) {
    if (device->GetState() == kDevicePolled) device->Poll();
  }
}

int32_t InputProcessControl::GetInput(int8_t input) {
  if (input < 0 || input >= kLogicalInputCount) return 1;
  return InputFlags[input];
}

void InputProcessControl::ResetInputs() {
  for (int32_t& flag : InputFlags) flag = 1;
}

void InputProcessControl::WaitAnyInput() {
  ResetInputs();
  LastScanCode = -1;
  for (;;) {
    PollAll();
    if (LastScanCode != -1) {
      const int32_t code = LastScanCode;
      // A press code (below 128) also waits for its release code, which is 128 higher: 30 waits
      // for 158. A release code returns at once.
      if (code < 128) {
        while (LastScanCode != code + 128) pc::Idle();
      }
      LastScanCode = -1;
      return;
    }
    for (int i = InputLeft; i < kLogicalInputCount; ++i) {
      if (InputFlags[i] == 0) return;
    }
    pc::Idle();
  }
}
