/*
 * Drives StartEngine and StopEngine on a test machine in a temporary directory. It checks which
 * engine globals each start builds from the controls file "dodooby". It also checks that each stop
 * leaves every global null, every timer slot free and the device list back at the keyboard alone.
 * The sound tests put a FakeSoundKit on a real-mode vector and compare the kit operations it
 * records, and the blocks they pointed at, with what start and stop should send. SetUp runs the
 * static initialisers and TearDown the finalisers, so each test starts from freshly initialised
 * statics.
 */
#include "engine/engine_start.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/alert.h"
#include "engine/input_devices.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_input.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/mouse_input.h"
#include "engine/multi_actor.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "engine/weapon_class.h"
#include "platform/headless/script.h"
#include "tests/engine/device_test_support.h"
#include "tests/engine/fake_sound_kit.h"

namespace {

using device_test::FakeSoundKit;
using device_test::MachineInTempDir;
using Op = pc::SoundKitFunctionTable;

class EngineStartTest : public MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
  }
  void TearDown() override {
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }

  // Postcondition of StopEngine: every engine global is null, every timer slot is back to id and
  // taken -1, and the timer is no longer installed.
  static void ExpectEverythingStopped() {
    EXPECT_EQ(EngineKeyBoardSupport, nullptr);
    EXPECT_EQ(EngineMouse, nullptr);
    EXPECT_EQ(EngineJoystick, nullptr);
    EXPECT_EQ(EngineScreen, nullptr);
    EXPECT_EQ(EngineAlert, nullptr);
    EXPECT_EQ(EngineTimer, nullptr);
    EXPECT_EQ(EngineWeapons, nullptr);
    EXPECT_EQ(GunkPoolList, nullptr);
    EXPECT_EQ(EngineSoundDevice, nullptr);
    EXPECT_EQ(CurrentMultiActor, nullptr);
    for (const TimerSlot& slot : TimerSlots) {
      EXPECT_EQ(slot.id, -1);
      EXPECT_EQ(slot.taken, -1);
    }
    EXPECT_FALSE(TimerInstalled());
  }

  // Tallies one kit operation in the recorded sequence, used to count how many Tick calls the
  // timer served.
  static int Count(const std::vector<uint16_t>& ops, Op op) {
    return int(std::count(ops.begin(), ops.end(), uint16_t(op)));
  }
};

TEST_F(EngineStartTest, TheDefaultsBuildTheEngineWithoutSoundAndStopLeavesNothing) {
  // A kit is present on vector 0x60, yet with the default controls it must be neither probed nor
  // called.
  FakeSoundKit kit(0x60);
  StartEngine();
  // No controls file is written beforehand, and StartEngine leaves ControlsDefaultLine in it.
  EXPECT_EQ(ReadFile("dodooby"), ControlsDefaultLine);
  EXPECT_NE(EngineKeyBoardSupport, nullptr);
  EXPECT_EQ(EngineMouse, nullptr);
  EXPECT_EQ(EngineJoystick, nullptr);
  EXPECT_NE(EngineScreen, nullptr);
  EXPECT_NE(EngineAlert, nullptr);
  EXPECT_NE(EngineTimer, nullptr);
  EXPECT_NE(EngineWeapons, nullptr);
  EXPECT_NE(GunkPoolList, nullptr);
  EXPECT_NE(EngineSoundDevice, nullptr);
  // The three volumes are set on the sound device even though no kit call is made.
  EXPECT_EQ(EngineSoundDevice->GetVolume1(), 150);
  EXPECT_EQ(EngineSoundDevice->GetVolume2(), 200);
  EXPECT_EQ(EngineSoundDevice->GetVolume3(), 225);
  // The keyboard device is bound from the file.
  EXPECT_EQ(StaticKeyboardInput()->bindings[InputLeft], 75);
  EXPECT_EQ(StaticKeyboardInput()->bindings[InputFire], 57);
  Timer::Wait(20);
  StopEngine();
  ExpectEverythingStopped();
  EXPECT_TRUE(kit.calls.empty());  // not even the periodic service
  EXPECT_EQ(kit.probes, 0);
  // The keyboard device is static, so after stop it remains as the only entry on the list.
  EXPECT_EQ(DeviceList, static_cast<InputProcessControl*>(StaticKeyboardInput()));
}

TEST_F(EngineStartTest, MouseAndJoystickAreBuiltMouseFirstAndLeaveTheListAtStop) {
  // This controls line builds both the mouse and the joystick; with the stick reported absent,
  // start waits for input, and the key press at 50 ms and its release at 60 ms let it finish.
  WriteFile("dodooby", "1 2 2 4 4 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  pc::headless::SetStickPresent(false);
  // The missing stick is reported in text mode and waits for any input.
  pc::headless::KeyByteAt(pc::Now() + 50 * 1000000ull, 57);
  pc::headless::KeyByteAt(pc::Now() + 60 * 1000000ull, 57 + 128);
  StartEngine();
  // StartEngine cannot return before the scripted release at 60 ms has been read.
  EXPECT_GE(pc::Now(), 60 * 1000000ull);
  ASSERT_NE(EngineMouse, nullptr);
  ASSERT_NE(EngineJoystick, nullptr);
  // Devices link newest first, so the joystick, built after the mouse, heads the list ahead of the
  // mouse and the keyboard.
  EXPECT_EQ(DeviceList, static_cast<InputProcessControl*>(EngineJoystick));
  EXPECT_EQ(EngineJoystick->next, static_cast<InputProcessControl*>(EngineMouse));
  EXPECT_EQ(EngineMouse->next, static_cast<InputProcessControl*>(StaticKeyboardInput()));
  EXPECT_EQ(EngineMouse->GetState(), kDevicePolled);
  EXPECT_EQ(EngineJoystick->GetState(), kDeviceNotPolled);  // no stick on the port
  EXPECT_GE(EngineMouse->cursorSlot, 0);
  StopEngine();
  ExpectEverythingStopped();
  EXPECT_EQ(DeviceList, static_cast<InputProcessControl*>(StaticKeyboardInput()));
}

TEST_F(EngineStartTest, WithSoundOnTheKitIsBroughtUpAndServedEveryTick) {
  WriteFile("dodooby", "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  FakeSoundKit kit(0x63);
  StartEngine();
  const std::vector<uint16_t> startOps = kit.Ops();
  // Start issues exactly five kit operations in this order: the first carries the hardware request
  // (port 0x220, DMA 1, IRQ 7), the second the settings block, and the last three set the volumes
  // 150, 200 and 225 in CX.
  ASSERT_EQ(startOps, (std::vector<uint16_t>{2, 3, 7, 6, 5}));
  EXPECT_EQ(kit.SeenHardware(0), (std::vector<uint32_t>{0x220, 1, 7}));
  pc::SoundKitSettings settings = kit.Seen<pc::SoundKitSettings>(1);
  EXPECT_EQ(settings.useMusic, 1);
  EXPECT_EQ(settings.useDigitized, 8);
  EXPECT_EQ(settings.playbackRate, 8000);
  EXPECT_EQ(settings.maxSounds, 16);
  EXPECT_EQ(settings.externalTick, 1);
  EXPECT_EQ(kit.calls[2].cx, 150);
  EXPECT_EQ(kit.calls[3].cx, 200);
  EXPECT_EQ(kit.calls[4].cx, 225);

  Timer::Wait(10);
  // With externalTick set to 1, the engine timer calls the kit's Tick itself, so after Wait(10) at
  // least 9 Tick calls must have been recorded.
  EXPECT_GE(Count(kit.Ops(), Op::Tick), 9);
  StopEngine();
  // Shutdown is the last call StopEngine makes to the kit.
  EXPECT_EQ(kit.Ops().back(), uint16_t(Op::Shutdown));
  ExpectEverythingStopped();
}

TEST_F(EngineStartTest, OverridesGoToTheKitInsteadOfTheTables) {
  // The two numbers before the final -1 replace the table values: the hardware request shows port
  // 0x240 and DMA 5, with IRQ still 7.
  WriteFile("dodooby", "0 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 240 5 -1");
  FakeSoundKit kit(0x60);
  StartEngine();
  ASSERT_FALSE(kit.calls.empty());
  EXPECT_EQ(kit.SeenHardware(0), (std::vector<uint32_t>{0x240, 5, 7}));
  StopEngine();
}

TEST_F(EngineStartTest, AFailedDetectionLeavesOnlyTheDigitizedLevelWithAPortOverride) {
  WriteFile("dodooby", "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 220 -1 -1");
  FakeSoundKit kit(0x60);
  // With detection failing, start stops after three kit operations and lowers SoundLevel to 1; the
  // Tick service stays registered, and stop sends no Shutdown.
  kit.detectResult = 0;
  StartEngine();
  EXPECT_EQ(ControlsRecord.SoundLevel, 1);
  EXPECT_EQ(kit.Ops(), (std::vector<uint16_t>{2, 3, 7}));
  Timer::Wait(5);
  EXPECT_GE(Count(kit.Ops(), Op::Tick), 4);  // the service is still registered
  StopEngine();
  EXPECT_EQ(Count(kit.Ops(), Op::Shutdown), 0);
  ExpectEverythingStopped();
}

TEST_F(EngineStartTest, WithoutAKitSoundIsSwitchedOffAndNothingIsCalled) {
  // No kit is installed, so SoundLevel falls to 1, music stays off and loading an effect fails
  // with -1 without any kit call.
  WriteFile("dodooby", "3 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  StartEngine();
  EXPECT_EQ(ControlsRecord.SoundLevel, 1);
  EXPECT_FALSE(MusicOn());
  EngineSoundDevice->PlaySong(3);  // no archive, no alert: music is off
  EXPECT_EQ(EngineSoundDevice->LoadEffect(3), -1);
  Timer::Wait(5);
  StopEngine();
  ExpectEverythingStopped();
}

TEST_F(EngineStartTest, StopDeletesTheSceneAndThePoolEntries) {
  StartEngine();
  // StopEngine must delete the current MultiActor with its three actors, and the pool entries on
  // both the gunk list and weapon 2's list.
  CurrentMultiActor = new MultiActor;
  CurrentMultiActor->CreateActors(3);
  GunkPoolList->Append(new PoolEntry{1, 1});
  EngineWeapons[2].poolList.Append(new PoolEntry{2, 1});
  StopEngine();  // nothing leaks (the test runs under the leak checker)
  ExpectEverythingStopped();
}

// A second start after a stop must rebuild the engine, so stop leaves nothing behind that would
// block it.
TEST_F(EngineStartTest, StartAndStopTwice) {
  StartEngine();
  StopEngine();
  StartEngine();
  EXPECT_NE(EngineTimer, nullptr);
  StopEngine();
  ExpectEverythingStopped();
}

}  // namespace
