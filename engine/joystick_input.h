// The analogue joystick on the game port (201h): five directions from the
// two axis timers, button 1 fires, button 2 selects the next weapon with
// ammunition. Enabling tests for it and runs the calibration prompts.
#pragma once
#include <cstdint>

#include "engine/input_devices.h"

constexpr uint16_t kGamePort = 0x201;
constexpr uint8_t kJoystickAxisX = 0x01;
constexpr uint8_t kJoystickAxisY = 0x02;
constexpr uint8_t kJoystickButton1 = 0x10;
constexpr uint8_t kJoystickButton2 = 0x20;

// Reads of the game port while the axis timer runs. An axis whose timer
// never stops reads kJoystickAxisLimit.
constexpr int32_t kJoystickAxisLimit = 16384;
int32_t JoystickAxisTime(uint8_t axisBit);
// 0 when the X timer of joystick A stops within 4,096 reads, else 1.
int32_t JoystickPresent();
// 1 while the button reads pressed (its bit 0), else 0.
int32_t JoystickButton1();
int32_t JoystickButton2();

class JoystickInput : public InputDeviceBase {
 public:
  JoystickInput();
  ~JoystickInput() override;

  int32_t Poll() override;
  int32_t Enable() override;

  void Calibrate();
  void ReadAxes();
  void ReadButtons();

  int32_t xRange = 1;
  int32_t yRange = 1;
  int32_t scaledX = 0;
  int32_t scaledY = 0;
  int32_t button2Armed = 1;
};

extern JoystickInput* EngineJoystick;
