// The mouse: left button fires, right button selects the next weapon with
// ammunition; a timer callback follows the pointer and can keep a small
// arrow cursor on the screen.
#pragma once
#include <cstdint>

#include "engine/input_devices.h"
#include "platform/machine.h"

class MouseInput : public InputDeviceBase {
 public:
  MouseInput();
  ~MouseInput() override;

  int32_t Poll() override;
  // Polled: the cursor callback is suspended and the pointer placed; not
  // polled: the callback runs again.
  void SetState(int32_t s) override;
  int32_t Enable() override;

  // Registers MouseCursorCallback every 9 ticks; no free slot is fatal.
  void StartCursor();
  void ShowCursor();
  void HideCursor();

  // The driver's own pointer shown or hidden (functions 1 and 2).
  void DriverCursorOn();
  void DriverCursorOff();
  // AX of function 5 for the left button: the driver's button state then.
  int32_t ButtonPressCount();
  // Moves the pointer to (horizontal, vertical) in the driver's units, then
  // waits 10 ticks.
  void SetPosition(uint16_t horizontal, uint16_t vertical);
  // From function 3: the button bits, the screen x (half the horizontal
  // position) or the y.
  int32_t ReadButtons();
  int32_t ReadX();
  int32_t ReadY();

  pc::Regs registers;
  int16_t buttons = 0;
  int16_t x = 310;
  int16_t y = 100;
  int16_t previousX = 310;
  int16_t previousY = 100;
  int32_t rightArmed = 1;
  int32_t showCount = -1;
  int32_t cursorSlot = -1;
  uint8_t drawn = 0;

 private:
  void DriverCall(uint16_t function, uint16_t cx = 0, uint16_t dx = 0);
  void Place();
};

extern MouseInput* EngineMouse;

// 6 x 6 arrow, colour 2 on 0 (transparent).
extern const uint8_t MouseCursorImage[36];

// The cursor callback, every 9 ticks from the timer interrupt.
void MouseCursorCallback();
