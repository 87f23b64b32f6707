// The wait of the boxes a key press leads to: it ends on an input that
// begins after it, never on the key (or button) held when it began.
#include "engine/fresh_input_wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input_devices.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mouse_input.h"
#include "engine/request_flags.h"
#include "engine/static_init.h"
#include "platform/headless/script.h"
#include "tests/engine/device_test_support.h"

namespace {

// Machine time counts 1,000,000 units per millisecond, so times below are written as multiples of
// kMs.
constexpr uint64_t kMs = 1000000;
constexpr int32_t kEnter = 28;
constexpr int32_t kA = 30;

enum class Source { Key, MouseButtons, StickButton };

// One scripted event; Queue turns it into a key byte, a mouse button mask or a stick button edge
// at base plus ms.
struct Input {
  Source source;
  uint64_t ms;    // from the start of the wait (0 and below: before it)
  int32_t value;  // key byte, mouse button mask, or stick button 0-3 (+16 = up)
};

// endsAfterMs and endsBeforeMs bracket how long WaitFreshInput may run, measured from the moment
// the during inputs are queued.
struct Case {
  const char* name;
  std::vector<Input> before;  // delivered before the wait begins
  std::vector<Input> during;
  uint64_t endsAfterMs;  // the wait has run at least this long
  uint64_t endsBeforeMs;
};

class FreshInputWaitTest : public device_test::MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    // The keyboard statics are rebuilt and LastScanCode cleared so that nothing from an earlier
    // test counts as input, and the stick is reported present so its buttons are read.
    InitKeyboardStatics();
    LastScanCode = -1;
    pc::headless::SetStickPresent(true);
  }
  void TearDown() override {
    EngineMouse = nullptr;
    EngineJoystick = nullptr;
    ReleaseKeyboardStatics();
    // Request flags go back to 1, the value they hold when nothing is requested, because keys
    // pressed here may lower them.
    PassRequest = HintRequest = GiveUpRequest = HelpRequest = PauseRequest = 1;
    MachineInTempDir::TearDown();
  }

  static void Queue(const Input& in, uint64_t base) {
    const uint64_t at = base + in.ms * kMs;
    switch (in.source) {
      case Source::Key:
        pc::headless::KeyByteAt(at, uint8_t(in.value));
        break;
      case Source::MouseButtons:
        pc::headless::MouseButtonsAt(at, unsigned(in.value));
        break;
      case Source::StickButton:
        // A value of 16 or more marks a release: the button is value & 3, so 16 releases button 0
        // and 1 presses button 1.
        pc::headless::StickButtonAt(at, in.value & 3, in.value < 16);
        break;
    }
  }
};

TEST_F(FreshInputWaitTest, EndsOnlyOnAnInputThatBeginsAfterIt) {
  const Case cases[] = {
      {"the held key's repeats and release do not end it; the next key does, once released",
       {{Source::Key, 1, kEnter}},
       {{Source::Key, 10, kEnter}, {Source::Key, 20, kEnter}, {Source::Key, 30, kEnter + 128},
        {Source::Key, 300, kA}, {Source::Key, 400, kA + 128}},
       400, 410},
      {"the held key pressed again after its release ends it",
       {{Source::Key, 1, kEnter}},
       {{Source::Key, 30, kEnter + 128}, {Source::Key, 200, kEnter}, {Source::Key, 250, kEnter + 128}},
       250, 260},
      {"a stray release or a prefix byte is no input",
       {},
       {{Source::Key, 10, kA + 128}, {Source::Key, 20, 0xE0}, {Source::Key, 300, kA},
        {Source::Key, 310, kA + 128}},
       310, 320},
      {"a key held at the start, another pressed meanwhile: the other ends it",
       {{Source::Key, 1, kEnter}},
       {{Source::Key, 100, kA}, {Source::Key, 150, kA + 128}},
       150, 160},
      {"a mouse button held at the start counts once released and pressed again",
       {{Source::MouseButtons, 1, 1}},
       {{Source::MouseButtons, 100, 0}, {Source::MouseButtons, 300, 1}},
       300, 320},
      {"a second mouse button pressed while the first is held ends it",
       {{Source::MouseButtons, 1, 1}},
       {{Source::MouseButtons, 200, 3}},
       200, 220},
      {"a stick button held at the start counts once released and pressed again",
       {{Source::StickButton, 1, 0}},
       {{Source::StickButton, 100, 16}, {Source::StickButton, 300, 1}},
       300, 320},
  };
  // Real mouse and stick objects are hooked into the engine globals for the whole loop; TearDown
  // sets the globals back to null.
  MouseInput mouse;
  ASSERT_EQ(mouse.Enable(), 0);
  JoystickInput stick;
  stick.SetState(kDevicePolled);
  EngineMouse = &mouse;
  EngineJoystick = &stick;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from every button up and Enter released, settled over 10 ms, so any held
    // input comes only from the case's before list.
    pc::headless::MouseButtonsAt(pc::Now() + kMs, 0);
    for (int b = 0; b < 4; ++b) pc::headless::StickButtonAt(pc::Now() + kMs, b, false);
    pc::headless::KeyByteAt(pc::Now() + kMs, kEnter + 128);
    pc::headless::RunUntil(pc::Now() + 10 * kMs);
    uint64_t base = pc::Now();
    for (const Input& in : c.before) Queue(in, base);
    pc::headless::RunUntil(base + 10 * kMs);
    base = pc::Now();
    // The wait begins here. In the first case, the bounds of 400 to 410 ms show it ends on the
    // release of A at 400 ms, not on the repeats or the release of the held Enter.
    for (const Input& in : c.during) Queue(in, base);
    WaitFreshInput();
    const uint64_t took = pc::Now() - base;
    EXPECT_GE(took, c.endsAfterMs * kMs);
    EXPECT_LT(took, c.endsBeforeMs * kMs);
    // The input that ended the wait has been consumed, so no scan code is left pending.
    EXPECT_EQ(LastScanCode, -1);
    pc::headless::RunUntil(pc::Now() + 500 * kMs);  // whatever the case left queued
  }
}

}  // namespace
