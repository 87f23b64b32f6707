/*
 * Drives the mouse, joystick and weapon keys on the headless machine. Each test schedules pointer,
 * button or stick events at virtual times, runs the clock past them, polls a device, and checks
 * the logical input flags, the selected weapon or pixels in video memory. A flag reads 0 when its
 * input is active and 1 when it is idle. The fixture builds the four-weapon array and resets the
 * selection and the inputs around every test, so counts set with Counts last for one test only.
 * Joystick tests calibrate first, because Enable runs through the scheduled button presses before
 * it returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/controls_file.h"
#include "engine/graphics_params.h"
#include "engine/image_cache.h"
#include "engine/input_devices.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "engine/mode13.h"
#include "engine/mouse_input.h"
#include "engine/page_flip.h"
#include "engine/weapon_class.h"
#include "engine/weapon_select.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/engine/cached_picture_support.h"

namespace {

// Virtual-clock units per millisecond: RunMs adds ms * kMs to pc::Now(), so 5 ms is 5000000 units.
constexpr uint64_t kMs = 1000000;

using picture_test::PutPicture;

// Mouse and joystick on the headless machine, with the four weapons and the
// status-bar pictures the weapon cycling draws.
class PointerAndStickTest : public picture_test::StatusPicturesTest {
 protected:
  void SetUp() override {
    StartWithPictures(false);
    // Raw array owned by the fixture and freed in TearDown; the tests' Counts and the weapon
    // cycling index it by slot 0 to 3.
    EngineWeapons = new WeaponClass[kWeaponCount];
    SelectWeapon(0);
    // Starts every test with all logical inputs idle, so only what a test schedules shows up in
    // InputFlags.
    InputProcessControl::ResetInputs();
  }
  void TearDown() override {
    delete[] EngineWeapons;
    EngineWeapons = nullptr;
    // Puts the global selection back to slot 0, so the next test does not inherit a slot chosen by
    // cycling.
    SelectWeapon(0);
    StatusPicturesTest::TearDown();
  }

  // Sets the ammunition count of slots 0 to 3, in that order.
  static void Counts(int32_t a, int32_t b, int32_t c, int32_t d) {
    EngineWeapons[0].SetCount(a);
    EngineWeapons[1].SetCount(b);
    EngineWeapons[2].SetCount(c);
    EngineWeapons[3].SetCount(d);
  }
  static void RunMs(uint64_t ms) { pc::headless::RunUntil(pc::Now() + ms * kMs); }
  // Reads one pixel of the 320-byte-wide linear video memory, row by row: (270, 5) is byte 5 * 320
  // + 270 = 1870.
  static uint8_t Screen(int32_t x, int32_t y) { return pc::Linear(pc::kVideoMemory)[y * 320 + x]; }

};

TEST_F(PointerAndStickTest, MouseLeftButtonFiresOnEveryPoll) {
  MouseInput mouse;
  EXPECT_EQ(mouse.GetState(), kDeviceNotPolled);
  EXPECT_EQ(mouse.Enable(), 0);
  EXPECT_EQ(mouse.GetState(), kDevicePolled);
  EXPECT_EQ(mouse.GetType(), 2);
  EXPECT_STREQ(mouse.GetName(), "Mouse_1");
  // Button mask 1 one millisecond ahead; the 5 ms run puts it in effect before the first poll.
  pc::headless::MouseButtonsAt(pc::Now() + kMs, 1);
  RunMs(5);
  // The button stays held through all three polls, and each poll after a reset reports it again,
  // so this mapping is not a one-shot.
  for (int i = 0; i < 3; ++i) {
    InputProcessControl::ResetInputs();
    InputProcessControl::PollAll();
    // The left button sets InputLeft, not InputFire.
    EXPECT_EQ(InputFlags[InputFire], 0);
    EXPECT_EQ(InputFlags[InputLeft], 1);
  }
}

TEST_F(PointerAndStickTest, MouseRightClickCyclesToTheNextArmedWeaponOncePerClick) {
  // Only slots 1 and 3 are armed, so from slot 1 the next armed slot is 3.
  Counts(0, 5, 0, 7);
  SelectWeapon(1);
  MouseInput mouse;
  mouse.Enable();
  pc::headless::MouseButtonsAt(pc::Now() + kMs, 2);
  RunMs(5);
  for (int i = 0; i < 3; ++i) mouse.Poll();
  EXPECT_EQ(GetSelectedWeapon(), 3);
  EXPECT_EQ(Screen(265 + 5, 5), 99);  // slot 3 marked selected
  EXPECT_EQ(Screen(169 + 5, 5), 98);  // slot 1 no longer
  // Release at +1 ms and press again at +2 ms. The poll between them sees the button up, so the
  // later press cycles again: from 3 it wraps past the empty slot 0 to slot 1.
  pc::headless::MouseButtonsAt(pc::Now() + kMs, 0);
  pc::headless::MouseButtonsAt(pc::Now() + 2 * kMs, 2);
  RunMs(1);
  mouse.Poll();
  RunMs(5);
  mouse.Poll();
  EXPECT_EQ(GetSelectedWeapon(), 1);
}

TEST_F(PointerAndStickTest, MouseRightClickWithNoAmmunitionChangesNothing) {
  Counts(0, 0, 0, 0);
  SelectWeapon(2);
  MouseInput mouse;
  mouse.Enable();
  pc::headless::MouseButtonsAt(pc::Now() + kMs, 2);
  RunMs(5);
  mouse.Poll();
  EXPECT_EQ(GetSelectedWeapon(), 2);
  // With nothing armed the click is not used up: the device stays armed until a poll can act on
  // it.
  EXPECT_EQ(mouse.rightArmed, 1);
  // Slot 2 gains ammunition while the button is still held. The next poll cycles, finds only the
  // selected slot armed, keeps it, and clears rightArmed.
  Counts(0, 0, 4, 0);
  mouse.Poll();
  EXPECT_EQ(GetSelectedWeapon(), 2);  // the selected weapon alone: it stays
  EXPECT_EQ(mouse.rightArmed, 0);
}

TEST_F(PointerAndStickTest, TheDriverCallsNothingInTheGameMakes) {
  // The wait after SetPosition counts this timer's ticks, so it must exist before the calls.
  Timer timer;  // the position's wait counts its ticks
  MouseInput mouse;
  mouse.Enable();
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t result;
    uint64_t waitedMs;  // at least
  };
  const Case cases[] = {
      {"the position set, then 10 ticks of waiting",
       [&] {
         mouse.SetPosition(200, 50);
         return 0;
       },
       0, 64},  // 10 ticks from within one: more than 9 whole ticks
      {"the screen x: half the horizontal position", [&] { return mouse.ReadX(); }, 100, 0},
      {"the y", [&] { return mouse.ReadY(); }, 50, 0},
      {"the buttons", [&] { return mouse.ReadButtons(); }, 1, 0},
      {"function 5's AX: the buttons held", [&] { return mouse.ButtonPressCount(); }, 1, 0},
  };
  // Holds the left button before the table runs, so the button reads and function 5 all see one
  // press.
  pc::headless::MouseButtonsAt(pc::Now() + kMs, 1);
  RunMs(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = pc::Now();
    EXPECT_EQ(c.call(), c.result);
    // Each call's elapsed virtual time is held against its minimum; the read cases allow zero.
    EXPECT_GE(pc::Now() - before, c.waitedMs * kMs);
  }
  // After function 5 the device's saved BX holds the number of left-button presses counted.
  EXPECT_EQ(mouse.registers.bx(), 1u) << "function 5 counted the one press of the left button";
}

TEST_F(PointerAndStickTest, WithoutAMouseDriverTheDeviceReportsNothing) {
  // With no pointer driver, Enable still returns 0 and marks the device polled, but a poll leaves
  // every flag at 1.
  pc::headless::SetPointerPresent(false);
  MouseInput mouse;
  EXPECT_EQ(mouse.Enable(), 0);
  EXPECT_EQ(mouse.GetState(), kDevicePolled);
  mouse.Poll();
  for (int32_t flag : InputFlags) EXPECT_EQ(flag, 1);
}

TEST_F(PointerAndStickTest, TheCursorCallbackFollowsThePointerAndRestoresTheScreen) {
  MouseInput mouse;
  mouse.Enable();
  // The cursor callback reaches the device through this global; it is cleared at the end because
  // mouse is a local.
  EngineMouse = &mouse;
  SelectPage(0);
  // Fills the whole 64000-byte page with 7, so any cursor pixel or missed restore shows against
  // it.
  std::memset(pc::Linear(pc::kVideoMemory), 7, 64000);
  pc::headless::MouseAt(pc::Now() + kMs, 318, 197);
  RunMs(5);
  MouseCursorCallback();
  const int32_t x = mouse.x;
  const int32_t y = mouse.y;
  // The x the callback stores may be one off from the scheduled 318; y is exact.
  EXPECT_NEAR(x, 318, 1);
  EXPECT_EQ(y, 197);
  EXPECT_EQ(mouse.drawn, 0);  // hidden: nothing drawn
  EXPECT_EQ(Screen(x, y + 1), 7);
  // A showCount of 0 makes the cursor visible; -1 below hides it again.
  mouse.showCount = 0;
  MouseCursorCallback();
  EXPECT_EQ(mouse.drawn, 1);
  EXPECT_EQ(Screen(x, y + 1), 2);  // the arrow's column 0, row 1, cut at the edges
  EXPECT_EQ(Screen(x, y), 7);      // transparent corner
  // Same position as before: the callback neither redraws nor erases.
  MouseCursorCallback();           // unchanged position: nothing redrawn
  EXPECT_EQ(Screen(x, y + 1), 2);
  // Moving to (10, 10) puts back the saved pixels at the old place and draws the arrow at the new
  // one.
  pc::headless::MouseAt(pc::Now() + kMs, 10, 10);
  RunMs(5);
  MouseCursorCallback();
  EXPECT_EQ(Screen(x, y + 1), 7);  // put back
  EXPECT_EQ(Screen(mouse.x + 1, mouse.y), 2);
  mouse.showCount = -1;
  MouseCursorCallback();
  EXPECT_EQ(mouse.drawn, 0);
  EXPECT_EQ(Screen(mouse.x + 1, mouse.y), 7);
  EngineMouse = nullptr;
}

TEST_F(PointerAndStickTest, AbsentJoystickStaysUnpolled) {
  // With no stick, JoystickPresent returns 1, Enable fails with 1, and the device stays unpolled.
  pc::headless::SetStickPresent(false);
  EXPECT_EQ(JoystickPresent(), 1);
  JoystickInput stick;
  EXPECT_EQ(stick.Enable(), 1);
  EXPECT_EQ(stick.GetState(), kDeviceNotPolled);
  // An axis that never stops still ends the count.
  EXPECT_EQ(JoystickAxisTime(kJoystickAxisX), kJoystickAxisLimit);
}

class JoystickTest : public PointerAndStickTest {
 protected:
  void SetUp() override {
    PointerAndStickTest::SetUp();
    // The base SetUp runs first, then the stick is made present for every joystick test.
    pc::headless::SetStickPresent(true);
  }
  // Calibrates with the stick held lower right, then upper left.
  static void Calibrate(JoystickInput& stick) {
    const uint64_t now = pc::Now();
    // Scheduled at 10 ms steps: lower right, press and release, upper left, press and release.
    // Enable reads the stick at each press, so it returns only after the 60 ms have passed on the
    // virtual clock.
    pc::headless::StickAt(now + 10 * kMs, 0, 1, 1);
    pc::headless::StickButtonAt(now + 20 * kMs, 0, true);
    pc::headless::StickButtonAt(now + 30 * kMs, 0, false);
    pc::headless::StickAt(now + 40 * kMs, 0, -1, -1);
    pc::headless::StickButtonAt(now + 50 * kMs, 0, true);
    pc::headless::StickButtonAt(now + 60 * kMs, 0, false);
    ASSERT_EQ(stick.Enable(), 0);
    EXPECT_GE(pc::Now() - now, 60 * kMs);
  }
  static void StickTo(double x, double y) {
    // Moves the stick 1 ms ahead and runs 3 ms, so the next read sees the new position.
    pc::headless::StickAt(pc::Now() + kMs, 0, x, y);
    RunMs(3);
  }
};

TEST_F(JoystickTest, CalibrationWaitsForTheButtonAndMeasuresTheSpan) {
  JoystickInput stick;
  Calibrate(stick);
  EXPECT_EQ(stick.GetState(), kDevicePolled);
  // The span between the two calibration readings must exceed 500 and stay below the axis limit.
  EXPECT_GT(stick.xRange, 500);
  EXPECT_GT(stick.yRange, 500);
  EXPECT_LT(stick.xRange, kJoystickAxisLimit);
}

struct DirectionCase {
  double x, y;
  std::vector<int32_t> inputs;
};

class JoystickDirections : public JoystickTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(JoystickDirections, AxesGiveOneOfFiveDirections) {
  JoystickInput stick;
  Calibrate(stick);
  StickTo(GetParam().x, GetParam().y);
  InputProcessControl::ResetInputs();
  stick.Poll();
  std::vector<int32_t> active;
  for (int i = 0; i < kLogicalInputCount; ++i) {
    // Collects the inputs a poll made active (flag 0), in index order, to compare with the table.
    if (InputFlags[i] == 0) active.push_back(i);
  }
  EXPECT_EQ(active, GetParam().inputs) << GetParam().x << ", " << GetParam().y << " scaled " << stick.scaledX
                                       << ", " << stick.scaledY;
}

// The centre and the half-way diagonal (0.5, -0.5) both give InputCentre; the full diagonals give
// no direction at all.
INSTANTIATE_TEST_SUITE_P(
    Table, JoystickDirections,
    ::testing::Values(DirectionCase{0, 0, {InputCentre}}, DirectionCase{-1, 0, {InputLeft}},
                      DirectionCase{1, 0, {InputRight}}, DirectionCase{0, -1, {InputUp}},
                      DirectionCase{0, 1, {InputDown}}, DirectionCase{0.5, -0.5, {InputCentre}},
                      DirectionCase{1, 1, {}}, DirectionCase{-1, 1, {}}, DirectionCase{-1, -1, {}}));

// The stick's x position whose axis timing reads `reads`, found on the
// machine's own game port (its timing is exact on the virtual clock).
double PositionForReads(int32_t reads) {
  // Bisection over the stick's x range: low stays below the target reading and high at or above
  // it. After 40 halvings high is the smallest position found that reads `reads`.
  double low = -1, high = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2;
    pc::headless::StickAt(pc::Now() + kMs, 0, mid, 0);
    pc::headless::RunUntil(pc::Now() + 3 * kMs);
    if (JoystickAxisTime(kJoystickAxisX) < reads) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return high;
}

struct ThresholdCase {
  int32_t reads;
  int32_t scaled;
  int32_t input;
};

class JoystickThresholds : public JoystickTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(JoystickThresholds, ReadingsScaleAgainstTheSpan) {
  JoystickInput stick;
  Calibrate(stick);
  const double x = PositionForReads(GetParam().reads);
  StickTo(x, 0);
  ASSERT_EQ(JoystickAxisTime(kJoystickAxisX), GetParam().reads);
  // A span of 400 replaces the calibrated one. Every row of the table fits reads * 32 / 400,
  // truncated: 37 gives 2.96, so 2 (left), and 363 gives 29.04, so 29 (right).
  stick.xRange = 400;  // as from an upper-left reading of 20 and a lower-right one of 420
  InputProcessControl::ResetInputs();
  stick.ReadAxes();
  EXPECT_EQ(stick.scaledX, GetParam().scaled);
  // The threshold input for the row must be active after reading the axes.
  EXPECT_EQ(InputFlags[GetParam().input], 0);
}

INSTANTIATE_TEST_SUITE_P(Table, JoystickThresholds,
                         ::testing::Values(ThresholdCase{37, 2, InputLeft}, ThresholdCase{38, 3, InputCentre},
                                           ThresholdCase{220, 17, InputCentre}, ThresholdCase{362, 28, InputCentre},
                                           ThresholdCase{363, 29, InputRight}, ThresholdCase{420, 33, InputRight}));

TEST_F(JoystickTest, ButtonOneFiresAndButtonTwoCyclesOncePerPress) {
  JoystickInput stick;
  Calibrate(stick);
  // Slots 0 and 2 are armed. From slot 0 the second button goes to 2; from 2 it wraps past the
  // empty slot 3 back to 0.
  Counts(3, 0, 2, 0);
  SelectWeapon(0);
  StickTo(0, 0);
  // Both buttons go down together. Button 0 must set InputFire on each of the three polls.
  pc::headless::StickButtonAt(pc::Now() + kMs, 0, true);
  pc::headless::StickButtonAt(pc::Now() + kMs, 1, true);
  RunMs(3);
  for (int i = 0; i < 3; ++i) {
    InputProcessControl::ResetInputs();
    stick.Poll();
    EXPECT_EQ(InputFlags[InputFire], 0);
  }
  EXPECT_EQ(GetSelectedWeapon(), 2);
  // Release, poll, then press again: the poll that saw the button up lets the next press cycle
  // from 2 to 0.
  pc::headless::StickButtonAt(pc::Now() + kMs, 1, false);
  RunMs(3);
  stick.Poll();
  pc::headless::StickButtonAt(pc::Now() + kMs, 1, true);
  RunMs(3);
  stick.Poll();
  EXPECT_EQ(GetSelectedWeapon(), 0);
}

TEST_F(PointerAndStickTest, HeldWeaponKeySelectsOnceAndRedrawsTheCountOnEveryPoll) {
  InitKeyboardStatics();
  const ControlsValues saved = ControlsRecord;
  // The record holds keys 63 to 66 next to each other; key 64 is the one held below.
  ControlsRecord = {1, 2, 2, 4, 1, 75, 77, 72, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1};
  StaticKeyboardInput()->BindKeys();
  Counts(12, 34, 0, 0);
  SelectWeapon(0);
  uint8_t* video = pc::Linear(pc::kVideoMemory);
  // A key state of 0 means held.
  KeyStates[64] = 0;  // F6
  for (int poll = 0; poll < 3; ++poll) {
    // Video is cleared before each poll, so the checks below see only what that poll drew.
    std::memset(video, 0, 64000);
    InputProcessControl::ResetInputs();
    InputProcessControl::PollAll();
    EXPECT_EQ(GetSelectedWeapon(), 1);
    // Slot 1 holds 34: the tens digit at column 200 draws as 109 + 3, the units at 209 as 109 + 4.
    EXPECT_EQ(Screen(206 + 3, 9), 109 + 4) << poll;  // slot 1's count, units digit
    EXPECT_EQ(Screen(197 + 3, 9), 109 + 3) << poll;
    EXPECT_EQ(Screen(169 + 5, 2), poll == 0 ? 99 : 0) << poll;  // markers only on the change
    EXPECT_EQ(Screen(121 + 5, 2), poll == 0 ? 98 : 0) << poll;
  }
  // Two weapon keys at once: the higher slot wins.
  KeyStates[64] = 1;
  KeyStates[63] = 0;
  KeyStates[65] = 0;
  InputProcessControl::PollAll();
  EXPECT_EQ(GetSelectedWeapon(), 2);
  // Releases both keys and restores the saved bindings, so later tests start with their own setup.
  KeyStates[63] = 1;
  KeyStates[65] = 1;
  ControlsRecord = saved;
  ReleaseKeyboardStatics();
}

// The cycling of the right mouse button and the second stick button: the
// next slot after the selected one, wrapping, whose weapon has ammunition;
// the selected slot itself comes last.
struct CyclingCase {
  // Name of the instantiated case.
  const char* name;
  int32_t counts[4];
  int8_t selected;
  // What SelectNextArmedWeapon must return; false only when no slot is armed.
  bool moves;
  int8_t expected;
};

class WeaponCycling : public PointerAndStickTest,
                      public ::testing::WithParamInterface<CyclingCase> {};

TEST_P(WeaponCycling, TakesTheNextArmedSlot) {
  const CyclingCase c = GetParam();
  Counts(c.counts[0], c.counts[1], c.counts[2], c.counts[3]);
  SelectWeapon(c.selected);
  SelectPage(0);
  // Paints the top 20 rows with 7 on page 0, so an untouched marker reads 7, then returns to the
  // drawing page.
  std::memset(pc::Linear(pc::kVideoMemory), 7, 320 * 20);
  SelectPage(DrawingPage);
  EXPECT_EQ(SelectNextArmedWeapon(), c.moves);
  EXPECT_EQ(GetSelectedWeapon(), c.expected);
  for (int32_t slot = 0; slot < 4; ++slot) {
    // The marker column is the slot's status-bar x - 37 + 5. Slot 1's table x of 206 puts its
    // marker at column 174, the column checked earlier.
    const uint8_t marker = Screen(WeaponSlotTable[slot][SlotStatusBarX] - 37 + 5, 5);
    uint8_t expected = 7;  // untouched
    // After a move, the new slot reads 99 and the old one 98. When the selected slot keeps the
    // weapon, the first branch wins and it reads 99.
    if (c.moves && slot == c.expected) expected = 99;
    else if (c.moves && slot == c.selected) expected = 98;
    EXPECT_EQ(marker, expected) << "slot " << slot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponCycling,
    ::testing::Values(CyclingCase{"NextOne", {5, 5, 5, 5}, 0, true, 1},
                      CyclingCase{"SkipsEmpty", {5, 0, 0, 5}, 0, true, 3},
                      CyclingCase{"WrapsAround", {5, 0, 0, 5}, 3, true, 0},
                      CyclingCase{"NegativeCountsAreEmpty", {-1, 0, 4, -3}, 3, true, 2},
                      CyclingCase{"TheSelectedAloneStays", {0, 0, 4, 0}, 2, true, 2},
                      CyclingCase{"NothingArmed", {0, 0, 0, 0}, 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
