/*
 * Drives the mouse through the INT 33h driver and can draw a 6 x 6 arrow cursor. DriverCall fills
 * the member registers and every reader takes its result from them afterwards. Enable resets the
 * driver, keeps its button count (0 when no driver answered), places the pointer and switches to
 * the polled state, which suspends the cursor callback. Poll turns the left button into the fire
 * flag and a right press into a weapon change. Once StartCursor registers it, MouseCursorCallback
 * reads the position on the timer and keeps the arrow on DrawTarget according to showCount and
 * drawn, saving and restoring the pixels under it.
 */
#include "engine/mouse_input.h"

#include "engine/alert.h"
#include "engine/engine_start.h"
#include "engine/game_services.h"
#include "engine/graphics_params.h"
#include "engine/mode13.h"
#include "engine/timer.h"
#include "engine/weapon_select.h"

const uint8_t MouseCursorImage[36] = {
    0, 2, 2, 2, 2, 0,  //
    2, 2, 2, 0, 0, 0,  //
    2, 2, 2, 0, 0, 0,  //
    2, 0, 0, 2, 0, 0,  //
    2, 0, 0, 0, 2, 0,  //
    0, 0, 0, 0, 0, 2};

namespace {

constexpr int kCursorSize = 6;
constexpr int32_t kCursorPeriod = 9;
constexpr uint16_t kMaxHorizontal = 638;
constexpr uint16_t kMaxVertical = 199;
constexpr int16_t kHomeX = 310;
constexpr int16_t kHomeY = 100;

// One saved square, so at most one arrow can be on the page at a time.
uint8_t CursorBackground[kCursorSize * kCursorSize] = {};

// The part of the 6 x 6 square at (x, y) that lies on the screen.
struct CursorClip {
  int width;
  int height;
};

// Trims the square at the right and bottom edges: with a 320-pixel screen, x 317 gives width 3. A
// negative x or y gives width or height 0, so such a square is neither drawn nor saved.
CursorClip Clip(int x, int y) {
  CursorClip c{kCursorSize, kCursorSize};
  if (x + c.width > kScreenWidth) c.width = kScreenWidth - x;
  if (y + c.height > kScreenHeight) c.height = kScreenHeight - y;
  if (c.width < 0 || x < 0) c.width = 0;
  if (c.height < 0 || y < 0) c.height = 0;
  return c;
}

// The callback draws with operands of its own, never through GraphicsParams,
// which the program may be filling when the tick arrives.
void SaveUnder(int x, int y) {
  if (DrawTarget == nullptr) return;
  const CursorClip c = Clip(x, y);
  for (int row = 0; row < c.height; ++row) {
    for (int col = 0; col < c.width; ++col) {
      CursorBackground[row * kCursorSize + col] = DrawTarget[(y + row) * kScreenWidth + x + col];
    }
  }
}

void PutBack(int x, int y) {
  if (DrawTarget == nullptr) return;
  const CursorClip c = Clip(x, y);
  for (int row = 0; row < c.height; ++row) {
    for (int col = 0; col < c.width; ++col) {
      DrawTarget[(y + row) * kScreenWidth + x + col] = CursorBackground[row * kCursorSize + col];
    }
  }
}

void DrawArrow(int x, int y) {
  if (DrawTarget == nullptr) return;
  const CursorClip c = Clip(x, y);
  for (int row = 0; row < c.height; ++row) {
    for (int col = 0; col < c.width; ++col) {
      const uint8_t colour = MouseCursorImage[row * kCursorSize + col];
      if (colour != 0) DrawTarget[(y + row) * kScreenWidth + x + col] = colour;
    }
  }
}

}  // namespace

MouseInput::MouseInput() : InputDeviceBase(kDeviceMouse, "Mouse_1", kDeviceNotPolled) {
  for (int i = 0; i <= InputEnter; ++i) UnmaskInput(i);
}

MouseInput::~MouseInput() = default;

void MouseInput::DriverCall(uint16_t function, uint16_t cx, uint16_t dx) {
  registers = pc::Regs{};
  registers.eax = function;
  registers.ecx = cx;
  registers.edx = dx;
  pc::Int86(0x33, registers);
}

void MouseInput::Place() {
  // Function 4 takes the driver's units: horizontal 310 is screen x 155, because the readers halve
  // it.
  DriverCall(4, uint16_t(kHomeX), uint16_t(kHomeY));
  // Functions 7 and 8 limit the range to 0..638 and 0..199, so the halved x stays within 0..319.
  DriverCall(7, 0, kMaxHorizontal);
  DriverCall(8, 0, kMaxVertical);
}

void MouseInput::SetState(int32_t s) {
  if (s == kDevicePolled) {
    Timer::SuspendCallback(cursorSlot);
    Place();
  } else if (s == kDeviceNotPolled) {
    Timer::ResumeCallback(cursorSlot);
  }
  state = s;
}

int32_t MouseInput::Enable() {
  DriverCall(0);
  // A driver is present only when the reset returns AX 0xFFFF and a nonzero button count in BX.
  const bool present = registers.ax() == 0xFFFF && registers.bx() != 0;
  buttons = present ? int16_t(registers.bx()) : int16_t(0);
  // The alert appears only when GraphicsMode is 0 and an alert object exists. Enable returns 0
  // either way.
  if (!present && GraphicsMode == 0 && EngineAlert != nullptr) {
    EngineAlert->Open(12, 4, 5, 2, 7, 7, 7, 4, "Mouse Not Operational", 1);
    EngineAlert->Open(50, 18, 5, 1, 7, 7, 7, 4, "<ANY INPUT>", 0);
  }
  Place();
  SetState(kDevicePolled);
  return 0;
}

int32_t MouseInput::Poll() {
  // Without a driver that answered the reset there is nothing to read.
  if (buttons == 0) return 0;
  DriverCall(3);
  const bool left = (registers.bx() & 1) != 0;
  const bool right = (registers.bx() & 2) != 0;
  // The fire flag is set to 0 only while the left button is down and the fire mask word is 0.
  if (left && masks[InputFire] == 0) InputFlags[InputFire] = 0;
  // rightArmed makes one press give one change. It is cleared only when a weapon was actually
  // selected, so a press held while selection fails tries again on each poll. It is set again once
  // the button is released.
  if (rightArmed == 1 && right && buttons > 1) {
    if (SelectNextArmedWeapon()) rightArmed = 0;
  }
  if (rightArmed == 0 && !right) rightArmed = 1;
  return 0;
}

void MouseInput::DriverCursorOn() { DriverCall(1); }

void MouseInput::DriverCursorOff() { DriverCall(2); }

int32_t MouseInput::ButtonPressCount() {
  DriverCall(5);
  return registers.ax();
}

void MouseInput::SetPosition(uint16_t horizontal, uint16_t vertical) {
  DriverCall(4, horizontal, vertical);
  Timer::Wait(10);
}

int32_t MouseInput::ReadButtons() {
  DriverCall(3);
  return registers.bx();
}

int32_t MouseInput::ReadX() {
  DriverCall(3);
  return registers.cx() / 2;
}

int32_t MouseInput::ReadY() {
  DriverCall(3);
  return registers.dx();
}

void MouseInput::StartCursor() {
  // showCount starts at -1, so the cursor stays hidden until the first ShowCursor call.
  showCount = -1;
  cursorSlot = Timer::AddCallback(MouseCursorCallback, kCursorPeriod);
  if (cursorSlot == -1) Services().FatalError("Timer not found!", -1);
}

void MouseInput::ShowCursor() {
  // Show and hide calls nest, and the arrow is shown while the count is 0 or more. The 10-tick
  // wait is longer than the 9-tick callback period.
  ++showCount;
  Timer::Wait(10);
}

void MouseInput::HideCursor() {
  --showCount;
  Timer::Wait(10);
}

void MouseCursorCallback() {
  MouseInput* mouse = EngineMouse;
  if (mouse == nullptr) return;
  // Registers of its own: a poll that this tick interrupts keeps its results.
  pc::Regs regs;
  regs.eax = 3;
  pc::Int86(0x33, regs);
  const int16_t x = int16_t(regs.cx() / 2);
  // The registers are cleared again before the second query so that it starts from the same inputs
  // as the first.
  regs = pc::Regs{};
  regs.eax = 3;
  pc::Int86(0x33, regs);
  const int16_t y = int16_t(regs.dx());
  // The position is stored even while the cursor is hidden.
  mouse->x = x;
  mouse->y = y;

  const bool shown = mouse->showCount >= 0;
  if (!shown && mouse->drawn == 0) return;
  if (shown && mouse->drawn == 0) {
    SaveUnder(x, y);
    DrawArrow(x, y);
    mouse->drawn = 1;
    mouse->previousX = x;
    mouse->previousY = y;
    return;
  }
  if (!shown) {
    // The arrow is hidden, so the saved pixels go back at the place where it was drawn.
    PutBack(mouse->previousX, mouse->previousY);
    mouse->drawn = 0;
    return;
  }
  // An unmoved arrow is left alone, so the cursor does not flicker.
  if (x == mouse->previousX && y == mouse->previousY) return;
  // The old square is restored before the new one is saved, or the saved background would contain
  // part of the old arrow.
  PutBack(mouse->previousX, mouse->previousY);
  SaveUnder(x, y);
  DrawArrow(x, y);
  mouse->previousX = x;
  mouse->previousY = y;
}
