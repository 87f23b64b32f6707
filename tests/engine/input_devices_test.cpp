/*
 * Exercises the input device chain. Each InputDeviceBase links itself at the head of DeviceList,
 * ahead of the static keyboard. PollAll asks each polled device to lower entries of InputFlags,
 * where 0 means active and 1 idle, and ResetInputs sets them all idle again. The keyboard is bound
 * from a controls line through UseControls and BindKeys and also lowers the request flags, while
 * per-device masks hold chosen inputs idle. SetUp binds the default line, and both SetUp and
 * TearDown reset the request and play flags to 1 so no test inherits another's state.
 */
#include "engine/input_devices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/controls_file.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mouse_input.h"
#include "engine/request_flags.h"
#include "engine/static_init.h"
#include "platform/headless/script.h"
#include "tests/engine/device_test_support.h"

namespace {

using device_test::MachineInTempDir;
constexpr uint64_t kMs = 1000000;

// A device that records its polls and reports a fixed set of inputs.
class ScriptedDevice : public InputDeviceBase {
 public:
  // Type 9, named "scripted", built in the polled state.
  explicit ScriptedDevice(std::vector<int32_t>* log, int32_t id)
      : InputDeviceBase(9, "scripted", kDevicePolled), log_(log), id_(id) {}
  // Each poll logs the id and counts itself, and from poll activeFrom on it lowers every listed
  // input, so a test can see the polling order and delay when an input appears.
  int32_t Poll() override {
    log_->push_back(id_);
    ++polls;
    if (polls >= activeFrom) {
      for (int32_t i : active) InputFlags[i] = 0;
    }
    return 0;
  }
  int32_t Enable() override { state = kDevicePolled; return 0; }

  int polls = 0;
  int activeFrom = 1;
  std::vector<int32_t> active;

 private:
  std::vector<int32_t>* log_;
  int32_t id_;
};

class InputDevicesTest : public MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    InitKeyboardStatics();
    UseControls(ControlsDefaultLine);
    StaticKeyboardInput()->BindKeys();
    PassRequest = HintRequest = GiveUpRequest = HelpRequest = PauseRequest = 1;
    BypassLocked = HintMarkerPending = 1;
    LastScanCode = -1;
  }
  void TearDown() override {
    ReleaseKeyboardStatics();
    PassRequest = HintRequest = GiveUpRequest = HelpRequest = PauseRequest = 1;
    BypassLocked = HintMarkerPending = 1;
    MachineInTempDir::TearDown();
  }

  // KeyStates uses the same convention as InputFlags: 0 for a held key, 1 for a key that is up.
  static void Press(int32_t code) { KeyStates[code] = 0; }
  static void Release(int32_t code) { KeyStates[code] = 1; }
  static std::vector<int32_t> Active() {
    std::vector<int32_t> active;
    for (int i = 0; i < kLogicalInputCount; ++i) {
      if (InputFlags[i] == 0) active.push_back(i);
    }
    return active;
  }
  // One frame of input: clear every logical input to idle, then let each polled device report.
  static void Poll() {
    InputProcessControl::ResetInputs();
    InputProcessControl::PollAll();
  }
};

TEST_F(InputDevicesTest, DevicesLinkNewestFirstAndLeaveTheListWhenDeleted) {
  std::vector<int32_t> log;
  InputFlags[3] = 0;
  auto a = std::make_unique<ScriptedDevice>(&log, 1);
  EXPECT_EQ(InputFlags[3], 1);  // building a device sets every input idle
  auto b = std::make_unique<ScriptedDevice>(&log, 2);
  EXPECT_EQ(DeviceList, b.get());
  EXPECT_EQ(b->next, a.get());
  EXPECT_EQ(a->next, static_cast<InputProcessControl*>(StaticKeyboardInput()));
  InputProcessControl::PollAll();
  // Polled newest first: b (id 2) before a (id 1).
  EXPECT_EQ(log, (std::vector<int32_t>{2, 1}));
  // Destroying a unlinks it, leaving b pointing straight at the keyboard.
  a.reset();
  EXPECT_EQ(b->next, static_cast<InputProcessControl*>(StaticKeyboardInput()));
  // A device that is not polled stays on the list, but PollAll skips it.
  b->SetState(kDeviceNotPolled);
  log.clear();
  InputProcessControl::PollAll();
  EXPECT_TRUE(log.empty());
  b.reset();
  EXPECT_EQ(DeviceList, static_cast<InputProcessControl*>(StaticKeyboardInput()));
}

TEST_F(InputDevicesTest, WithTheKeyboardAloneOnlyTheKeyboardIsPolled) {
  EXPECT_EQ(DeviceList, static_cast<InputProcessControl*>(StaticKeyboardInput()));
  EXPECT_EQ(DeviceList->next, nullptr);
  EXPECT_EQ(DeviceList->GetType(), 1);
  EXPECT_STREQ(DeviceList->GetName(), "KeyBoard Driver (Standard 101)");
}

TEST_F(InputDevicesTest, AMaskedKeyReadsIdleEvenWhenAnotherDeviceFoundItActive) {
  std::vector<int32_t> log;
  ScriptedDevice stick(&log, 1);
  stick.active = {InputLeft, InputFire};
  KeyBoardInput* keyboard = StaticKeyboardInput();
  keyboard->MaskInput(InputLeft);
  Press(75);
  Press(57);
  Poll();
  // The stick is polled first and reports both; the keyboard then reports
  // fire and takes the masked left back to idle while its key is held.
  EXPECT_EQ(Active(), std::vector<int32_t>{InputFire});
  Release(75);
  Poll();
  // With the masked key up, the keyboard no longer forces left idle, so the stick's left stands.
  EXPECT_EQ(Active(), (std::vector<int32_t>{InputLeft, InputFire}));
  keyboard->UnmaskInput(InputLeft);
  Press(75);
  Poll();
  // Once unmasked, the held key and the stick both report left.
  EXPECT_EQ(Active(), (std::vector<int32_t>{InputLeft, InputFire}));
}

TEST_F(InputDevicesTest, EveryDeviceKeepsItsMasksWithinTheThirteenInputs) {
  auto mouse = std::make_unique<MouseInput>();
  auto joystick = std::make_unique<JoystickInput>();
  InputDeviceBase* devices[] = {StaticKeyboardInput(), mouse.get(), joystick.get()};
  for (InputDeviceBase* device : devices) {
    const std::vector<int32_t> before(device->masks, device->masks + kLogicalInputCount);
    // Indices -1, 13 and 1000 lie outside the 13 inputs and must change no mask; 12 is the last
    // valid index.
    for (int32_t outside : {-1, 13, 1000}) {
      device->MaskInput(outside);
      device->UnmaskInput(outside);
    }
    EXPECT_EQ(std::vector<int32_t>(device->masks, device->masks + kLogicalInputCount), before)
        << device->GetName();
    device->MaskInput(12);
    EXPECT_EQ(device->masks[12], 1) << device->GetName();
    device->UnmaskInput(12);
    EXPECT_EQ(device->masks[12], 0) << device->GetName();
  }
}

TEST_F(InputDevicesTest, TypesNamesAndDisabling) {
  auto mouse = std::make_unique<MouseInput>();
  auto joystick = std::make_unique<JoystickInput>();
  struct Expected {
    InputDeviceBase* device;
    int32_t type;
    const char* name;
    int32_t state;
  };
  const Expected cases[] = {
      {StaticKeyboardInput(), 1, "KeyBoard Driver (Standard 101)", kDevicePolled},
      {mouse.get(), 2, "Mouse_1", kDeviceNotPolled},
      {joystick.get(), 3, "Joystick_A", kDeviceNotPolled},
  };
  for (const Expected& c : cases) {
    EXPECT_EQ(c.device->GetType(), c.type);
    EXPECT_STREQ(c.device->GetName(), c.name);
    EXPECT_EQ(c.device->GetState(), c.state) << c.name;
    // Disable returns 0 and leaves any device not polled; the shared keyboard is re-enabled
    // afterwards so later polls still reach it.
    c.device->SetState(kDevicePolled);
    EXPECT_EQ(c.device->Disable(), 0) << c.name;
    EXPECT_EQ(c.device->GetState(), kDeviceNotPolled) << c.name;
  }
  StaticKeyboardInput()->Enable();
  EXPECT_EQ(StaticKeyboardInput()->GetState(), kDevicePolled);
}

TEST_F(InputDevicesTest, GetInputReadsTheTableAndNothingOutsideIt) {
  InputProcessControl::ResetInputs();
  InputFlags[4] = 0;
  EXPECT_EQ(InputProcessControl::GetInput(4), 0);
  EXPECT_EQ(InputProcessControl::GetInput(5), 1);
  // Indices outside the table read as idle (1).
  EXPECT_EQ(InputProcessControl::GetInput(13), 1);
  EXPECT_EQ(InputProcessControl::GetInput(-1), 1);
  EXPECT_EQ(InputProcessControl::GetInput(127), 1);
}

TEST_F(InputDevicesTest, ASecondPollWithoutResetKeepsTheFirstPollsInputs) {
  Press(75);
  Poll();
  Release(75);
  InputProcessControl::PollAll();
  // Without ResetInputs in between, left stays active from the first poll although its key is up;
  // only the reset in the next Poll clears it.
  EXPECT_EQ(Active(), std::vector<int32_t>{InputLeft});
  Poll();
  EXPECT_TRUE(Active().empty());
}

struct BindingCase {
  int32_t code;
  std::vector<int32_t> inputs;
};

class KeyboardBindings : public InputDevicesTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(KeyboardBindings, BoundKeysRaiseTheirInputs) {
  Press(GetParam().code);
  Poll();
  EXPECT_EQ(Active(), GetParam().inputs) << "scan code " << GetParam().code;
}

// Default bindings: 28 raises both Enter inputs, while 20, 31 and 0 raise no logical input.
INSTANTIATE_TEST_SUITE_P(
    Defaults, KeyboardBindings,
    ::testing::Values(BindingCase{75, {InputLeft}}, BindingCase{77, {InputRight}}, BindingCase{72, {InputUp}},
                      BindingCase{80, {InputDown}}, BindingCase{57, {InputFire}},
                      BindingCase{28, {InputEnter, InputEnterAlt}}, BindingCase{1, {InputEscape}},
                      BindingCase{73, {InputPageUp}}, BindingCase{81, {InputPageDown}}, BindingCase{20, {}},
                      BindingCase{31, {}}, BindingCase{0, {}}));

TEST_F(InputDevicesTest, RebindingFollowsTheControlsFile) {
  // This line rebinds the movement and fire keys, so 75 no longer raises left while 17 and 29
  // raise up and fire.
  UseControls("1 2 2 4 1 30 32 17 31 29 63 64 65 66 48 25 -1 -1 -1");
  StaticKeyboardInput()->BindKeys();
  Press(75);
  Poll();
  EXPECT_TRUE(Active().empty());
  Press(17);
  Press(29);
  Poll();
  EXPECT_EQ(Active(), (std::vector<int32_t>{InputUp, InputFire}));
}

TEST_F(InputDevicesTest, BeforeBindingNoKeyRaisesAnInputButF1AlreadyAsksForHelp) {
  // A fresh, unbound keyboard raises no logical input, yet 59 already lowers HelpRequest while 60
  // and 61 change nothing.
  ReleaseKeyboardStatics();
  InitKeyboardStatics();  // a fresh, unbound device
  Press(75);
  Press(28);
  Press(59);
  Press(60);
  Press(61);
  Poll();
  EXPECT_TRUE(Active().empty());
  EXPECT_EQ(HelpRequest, 0);
  EXPECT_EQ(PassRequest, 1);
  EXPECT_EQ(HintRequest, 1);
}

TEST_F(InputDevicesTest, RequestKeysFollowTheirPlayFlags) {
  Press(60);
  Press(61);
  Poll();
  // Keys 60 and 61 lower PassRequest and HintRequest only once BypassLocked and HintMarkerPending
  // are 0.
  EXPECT_EQ(PassRequest, 1);
  EXPECT_EQ(HintRequest, 1);
  BypassLocked = 0;
  HintMarkerPending = 0;
  Poll();
  EXPECT_EQ(PassRequest, 0);
  EXPECT_EQ(HintRequest, 0);
  Release(60);
  Release(61);
  Press(48);
  Press(25);
  Poll();
  EXPECT_EQ(GiveUpRequest, 0);
  EXPECT_EQ(PauseRequest, 0);
  // T and S raise nothing.
  PassRequest = HintRequest = GiveUpRequest = HelpRequest = PauseRequest = 1;
  Release(48);
  Release(25);
  Press(20);
  Press(31);
  Poll();
  EXPECT_EQ(PassRequest + HintRequest + GiveUpRequest + HelpRequest + PauseRequest, 5);
  EXPECT_TRUE(Active().empty());
}

TEST_F(InputDevicesTest, WeaponKeysDoNothingBeforeTheWeaponsExist) {
  // Before the weapons exist, key 64 raises nothing.
  Press(64);
  Poll();
  EXPECT_TRUE(Active().empty());
}

// WaitAnyInput returns only after the pressed key is released at 300 ms, and it leaves
// LastScanCode cleared.
TEST_F(InputDevicesTest, WaitAnyInputReturnsAfterTheKeysRelease) {
  const uint64_t now = pc::Now();
  pc::headless::KeyByteAt(now + 10 * kMs, 20);
  pc::headless::KeyByteAt(now + 300 * kMs, 20 + 128);
  InputProcessControl::WaitAnyInput();
  EXPECT_GE(pc::Now() - now, 300 * kMs);
  EXPECT_EQ(LastScanCode, -1);
}

// Here a prefix byte at 10 ms already ends the wait, long before the key at 300 ms.
TEST_F(InputDevicesTest, WaitAnyInputReturnsAtOnceOnAReleaseOrPrefix) {
  const uint64_t now = pc::Now();
  pc::headless::KeyByteAt(now + 10 * kMs, 0xE0);
  pc::headless::KeyByteAt(now + 300 * kMs, 75);
  InputProcessControl::WaitAnyInput();
  EXPECT_LT(pc::Now() - now, 300 * kMs);
}

// The stick's centre input alone does not end the wait; it runs until the button device raises
// fire on its 50th poll, with both devices polled in step.
TEST_F(InputDevicesTest, WaitAnyInputEndsOnALogicalInputButNotOnTheStickAtRest) {
  std::vector<int32_t> log;
  ScriptedDevice stick(&log, 3);
  stick.active = {InputCentre};
  ScriptedDevice button(&log, 4);
  button.active = {InputFire};
  button.activeFrom = 50;
  InputProcessControl::WaitAnyInput();
  EXPECT_EQ(button.polls, 50);
  EXPECT_EQ(stick.polls, 50);
}

}  // namespace
