/*
 * Reads the analogue joystick by timing the game port's axis bits: a write to the port starts the
 * timers, and the number of reads until a bit drops to 0 measures that axis. Enable checks that
 * the joystick is present and then runs Calibrate, whose two corner readings give each axis range.
 * Poll scales every reading against its range and turns it into one direction or centre, and it
 * also reads fire and the weapon switch on button 2.
 */
#include "engine/joystick_input.h"

#include "engine/alert.h"
#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/weapon_select.h"
#include "platform/machine.h"

namespace {

constexpr int kSettleReads = 1024;
constexpr int32_t kPresenceReads = 4096;
constexpr int32_t kScale = 32;
constexpr int32_t kLow = 3;    // below: left or up
constexpr int32_t kHigh = 28;  // above: right or down

// Starts both timers and counts the reads while the axis bit stays 1, at
// most `limit`; returns the count and whether the timer stopped.
int32_t TimeAxis(uint8_t axisBit, int32_t limit, bool& stopped) {
  // Waits, for at most 1,024 reads, for a timer still running from an earlier read to finish, so
  // that the new count starts from a cleared bit.
  for (int i = 0; i < kSettleReads && (pc::In(kGamePort) & axisBit) != 0; ++i) {
  }
  // Interrupts stay off while counting, so that no handler lengthens the count.
  pc::DisableInterrupts();
  pc::Out(kGamePort, 0);
  int32_t count = 0;
  stopped = false;
  while (count < limit) {
    if ((pc::In(kGamePort) & axisBit) == 0) {
      stopped = true;
      break;
    }
    ++count;
  }
  pc::EnableInterrupts();
  return count;
}

void WaitButton1PressAndRelease() {
  while (JoystickButton1() == 0) pc::Idle();
  while (JoystickButton1() != 0) pc::Idle();
}

void Prompt(const char* first) {
  EngineAlert->Open(12, 4, 5, 2, 7, 7, 7, 4, first, 1);
  EngineAlert->Open(12, 10, 5, 1, 7, 7, 7, 4, "and press the FIRE button to continue...", 1);
}

// Keeps a range at least 1, so the divisions in ReadAxes never divide by zero.
int32_t AtLeastOne(int32_t v) { return v > 0 ? v : 1; }

}  // namespace

int32_t JoystickAxisTime(uint8_t axisBit) {
  bool stopped = false;
  return TimeAxis(axisBit, kJoystickAxisLimit, stopped);
}

int32_t JoystickPresent() {
  bool stopped = false;
  TimeAxis(kJoystickAxisX, kPresenceReads, stopped);
  return stopped ? 0 : 1;
}

int32_t JoystickButton1() { return (pc::In(kGamePort) & kJoystickButton1) == 0 ? 1 : 0; }

int32_t JoystickButton2() { return (pc::In(kGamePort) & kJoystickButton2) == 0 ? 1 : 0; }

JoystickInput::JoystickInput() : InputDeviceBase(kDeviceJoystick, "Joystick_A", kDeviceNotPolled) {
  for (int i = 0; i <= InputEnter; ++i) UnmaskInput(i);
}

JoystickInput::~JoystickInput() = default;

int32_t JoystickInput::Enable() {
  // JoystickPresent returns 0 when the joystick is there, so a nonzero result means the timer
  // never stopped. The device then stays unpolled, and the alert shows only in text mode.
  if (JoystickPresent() != 0) {
    if (GraphicsMode == 0 && EngineAlert != nullptr) {
      EngineAlert->Open(12, 4, 5, 2, 7, 7, 7, 4, "Joystick Not Operational", 1);
      EngineAlert->Open(50, 18, 5, 1, 7, 7, 7, 4, "<ANY INPUT>", 0);
    }
    return 1;
  }
  Calibrate();
  SetState(kDevicePolled);
  return 0;
}

void JoystickInput::Calibrate() {
  if (EngineAlert != nullptr) Prompt("Hold joystick arm to its LOWER RIGHT hand corner");
  WaitButton1PressAndRelease();
  if (EngineAlert != nullptr) EngineAlert->CloseAll();
  xRange = AtLeastOne(JoystickAxisTime(kJoystickAxisX));
  yRange = AtLeastOne(JoystickAxisTime(kJoystickAxisY));

  if (EngineAlert != nullptr) Prompt("Hold joystick arm to its UPPER LEFT hand corner");
  WaitButton1PressAndRelease();
  if (EngineAlert != nullptr) EngineAlert->CloseAll();
  // The range is the lower-right time minus the upper-left time: 900 and 100 give a range of 800.
  xRange = AtLeastOne(xRange - JoystickAxisTime(kJoystickAxisX));
  yRange = AtLeastOne(yRange - JoystickAxisTime(kJoystickAxisY));
}

void JoystickInput::ReadAxes() {
  // Scales each time by 32 over its range, without subtracting the upper-left time: a time of 400
  // against a range of 800 gives 16. Below kLow reads left or up, and above kHigh reads right or
  // down.
  scaledX = JoystickAxisTime(kJoystickAxisX) * kScale / xRange;
  scaledY = JoystickAxisTime(kJoystickAxisY) * kScale / yRange;
  // Left and right count only while Y is in the middle band, so a diagonal sets nothing. X is
  // tested before Y, so a poll sets at most one of the five direction flags.
  const bool yMiddle = scaledY >= kLow && scaledY <= kHigh;
  if (scaledX < kLow) {
    if (yMiddle && masks[InputLeft] == 0) InputFlags[InputLeft] = 0;
  } else if (scaledX > kHigh) {
    if (yMiddle && masks[InputRight] == 0) InputFlags[InputRight] = 0;
  } else if (scaledY < kLow) {
    if (masks[InputUp] == 0) InputFlags[InputUp] = 0;
  } else if (scaledY > kHigh) {
    if (masks[InputDown] == 0) InputFlags[InputDown] = 0;
  } else if (masks[InputCentre] == 0) {
    InputFlags[InputCentre] = 0;
  }
}

void JoystickInput::ReadButtons() {
  if (JoystickButton1() != 0 && masks[InputFire] == 0) InputFlags[InputFire] = 0;
  const bool pressed = JoystickButton2() != 0;
  // Each press selects only one weapon: after a selection succeeds, the button disarms until it
  // reads released. A selection that fails stays armed and is tried again on the next poll.
  if (button2Armed == 1 && pressed) {
    if (SelectNextArmedWeapon()) button2Armed = 0;
  }
  if (button2Armed == 0 && !pressed) button2Armed = 1;
}

int32_t JoystickInput::Poll() {
  ReadAxes();
  ReadButtons();
  return 0;
}
