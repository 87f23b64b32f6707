// The input devices' common base, the device list and the 13 logical inputs.
#pragma once
#include <cstdint>

// Logical inputs, indexes of InputFlags.
enum LogicalInput : int32_t {
  InputCentre = 0,
  InputLeft = 1,
  InputRight = 2,
  InputUp = 3,
  InputDown = 4,
  InputFire = 5,
  InputEnter = 6,
  InputEscape = 7,
  InputStep = 8,
  InputRun = 9,
  InputEnterAlt = 10,
  InputPageUp = 11,
  InputPageDown = 12,
};
constexpr int kLogicalInputCount = 13;

// 0 = active, 1 = idle. Reset to 1 before a poll; polls write only 0s.
extern int32_t InputFlags[kLogicalInputCount];

// Device states.
constexpr int32_t kDevicePolled = 0;
constexpr int32_t kDeviceNotPolled = 2;

// Device types.
constexpr int32_t kDeviceKeyboard = 1;
constexpr int32_t kDeviceMouse = 2;
constexpr int32_t kDeviceJoystick = 3;

class InputProcessControl {
 public:
  // Links the device in front of DeviceList and sets every input idle.
  InputProcessControl();
  // Takes the device out of DeviceList.
  virtual ~InputProcessControl();
  InputProcessControl(const InputProcessControl&) = delete;
  InputProcessControl& operator=(const InputProcessControl&) = delete;

  virtual int32_t Poll() = 0;
  virtual int32_t GetType() = 0;
  virtual const char* GetName() = 0;
  virtual int32_t GetState() = 0;
  virtual void SetState(int32_t state) = 0;
  virtual int32_t Enable() = 0;
  virtual int32_t Disable() = 0;
  virtual void UnmaskInput(int32_t input) = 0;
  virtual void MaskInput(int32_t input) = 0;
  virtual void ResetLatches() = 0;

  // Class-wide operations over DeviceList and InputFlags.
  static void PollAll();
  // InputFlags[i]; an index outside 0..12 reads idle.
  static int32_t GetInput(int8_t input);
  static void ResetInputs();
  // Waits for one input of any kind: a key (until its release), or any
  // logical input but the stick at rest.
  static void WaitAnyInput();

  InputProcessControl* next = nullptr;
};

// What the keyboard, the mouse and the joystick have in common: their type,
// name and state, one mask per logical input, and the plain operations on
// them. Disabling goes through SetState, so a device that does more on a
// state change (the mouse's cursor) does it on disabling too.
class InputDeviceBase : public InputProcessControl {
 public:
  InputDeviceBase(int32_t deviceType, const char* deviceName, int32_t initialState)
      : type(deviceType), name(deviceName), state(initialState) {}

  int32_t GetType() override { return type; }
  const char* GetName() override { return name; }
  int32_t GetState() override { return state; }
  void SetState(int32_t s) override { state = s; }
  int32_t Disable() override {
    SetState(kDeviceNotPolled);
    return 0;
  }
  // Mask i = 0 or 1; an index outside 0..12 changes nothing.
  void UnmaskInput(int32_t input) override { SetMask(input, 0); }
  void MaskInput(int32_t input) override { SetMask(input, 1); }
  void ResetLatches() override {}

  int32_t type;
  const char* name;
  int32_t masks[kLogicalInputCount] = {};
  int32_t state;

 private:
  void SetMask(int32_t input, int32_t value) {
    if (input >= 0 && input < kLogicalInputCount) masks[input] = value;
  }
};

// Head of the device list, newest first.
extern InputProcessControl* DeviceList;
