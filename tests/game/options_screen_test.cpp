/*
 * These tests cover the volume menu: where each row's knob is drawn, how a step changes a level
 * and clamps it, how the knob is redrawn, how levels are stored in the player's record on leaving,
 * and how the effects row's looping sample is started and stopped. OptionsScreenTest builds on
 * FlowScreenTest's machine and recording sound kit. It saves CurrentPlayer and CurrentPlayerSlot
 * and restores them, because the menu writes into them. The menu runs through RunVolumeMenu, with
 * keys scheduled by PressIn at given ticks.
 */
#include "game/options_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/player_records.h"
#include "tests/game/flow_screens_support.h"

namespace {

using flow_screens::FlowScreenTest;
using flow_screens::PictureColour;

TEST(VolumeKnob, Columns) {
  // The x column advances one pixel for every two levels: 0 gives 93, 200 and 201 both give 193,
  // and 255 gives 220. Rows lie 29 pixels apart, starting at 84.
  EXPECT_EQ(VolumeKnobX(0), 93);
  EXPECT_EQ(VolumeKnobX(255), 220);
  EXPECT_EQ(VolumeKnobX(200), 193);
  EXPECT_EQ(VolumeKnobX(201), 193);
  EXPECT_EQ(VolumeKnobY(0), 84);
  EXPECT_EQ(VolumeKnobY(1), 113);
  EXPECT_EQ(VolumeKnobY(2), 142);
}

class OptionsScreenTest : public FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    saved_ = CurrentPlayer;
    savedSlot_ = CurrentPlayerSlot;
  }
  void TearDown() override {
    CurrentPlayer = saved_;
    CurrentPlayerSlot = savedSlot_;
    FlowScreenTest::TearDown();
  }
  PlayerRecord saved_;
  int32_t savedSlot_ = 0;
};

// Each step moves a level by 2 and clamps it at 255 or 0. From 251 it goes to 253, then 255, then
// stays at 255; from 1 down it goes to 0.
TEST_F(OptionsScreenTest, StepsClampAtBothEnds) {
  struct Case {
    int32_t row, start, direction;
    std::vector<int32_t> levels;
  } cases[] = {
      {0, 225, kVolumeUp, {227, 229}},
      {1, 251, kVolumeUp, {253, 255, 255}},
      {2, 254, kVolumeUp, {255, 255}},
      {2, 1, kVolumeDown, {0, 0}},
      {0, 4, kVolumeDown, {2, 0, 0}},
  };
  // The device's volume index for each row: row 0 uses 3, row 1 uses 2 and row 2 uses 1.
  const int32_t kinds[3] = {3, 2, 1};
  for (const Case& c : cases) {
    EngineSoundDevice->SetVolume(kinds[c.row], c.start);
    for (int32_t expected : c.levels) {
      StepVolume(c.row, c.direction);
      EXPECT_EQ(VolumeLevel(c.row), expected) << "row " << c.row << " from " << c.start;
    }
  }
  // Rows outside 0 to 2 change no level.
  const int32_t before[3] = {VolumeLevel(0), VolumeLevel(1), VolumeLevel(2)};
  StepVolume(3, kVolumeUp);
  StepVolume(-1, kVolumeDown);
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(VolumeLevel(row), before[row]);
}

TEST_F(OptionsScreenTest, AStepMovesTheKnobOnePixel) {
  SelectPage(0);
  ClearPage(5);
  // Level 100 puts the knob at x 143 (93 + 100 / 2). One step up gives 102, which moves it to x
  // 144 on row 1's y of 113.
  EngineSoundDevice->SetVolume(2, 100);  // music: knob at x 143
  StepVolume(1, kVolumeUp);
  const uint8_t knob = PictureColour(187);
  // The old place is cleared to 0, not to the background colour 5, and the knob picture covers 144
  // to 150 by 113 to 119.
  EXPECT_EQ(Screen(143, 113), 0);    // the old place cleared
  EXPECT_EQ(Screen(144, 113), knob);
  EXPECT_EQ(Screen(150, 119), knob);
  EXPECT_EQ(Screen(151, 113), 5);
  EXPECT_EQ(Screen(144, 120), 5);
}

TEST_F(OptionsScreenTest, LeavingStoresTheLevelsInThePlayersRecord) {
  ASSERT_EQ(CreatePlayerFile(), 0);
  CurrentPlayer = FreshPlayerRecord();
  CurrentPlayerSlot = 3;
  EngineSoundDevice->SetVolume(3, 225);
  EngineSoundDevice->SetVolume(2, 200);
  EngineSoundDevice->SetVolume(1, 150);
  PressIn(10, 0x0C);  // right: master up
  PressIn(20, 0x0C);
  PressIn(30, 0x34);  // down: music row
  PressIn(40, 0x33);  // left: music down
  PressIn(50, 0x1C);  // leave
  // After two steps up, master goes from 225 to 229; one step down takes music from 200 to 198;
  // effects is untouched at 150.
  const uint32_t before = TimerTicks;
  RunVolumeMenu();
  // The menu returns no earlier than 14 ticks after the leave key pressed at tick 50.
  EXPECT_GE(TimerTicks - before, 50u + 14u);
  PlayerRecord stored;
  ASSERT_EQ(ReadPlayerRecord(3, &stored), 0);
  EXPECT_EQ(stored.masterLevel, 229);
  EXPECT_EQ(stored.musicLevel, 198);
  EXPECT_EQ(stored.effectsLevel, 150);
  EXPECT_EQ(CurrentPlayer.masterLevel, 229);
  // Leaving releases the knob picture 187 and picture 265.
  EXPECT_EQ(ImageCache[187], nullptr);
  EXPECT_EQ(ImageCache[265], nullptr);
  // The labels: music selected last.
  EXPECT_NE(RowsWithColour(106, 0, 320), std::vector<int32_t>{});
}

TEST_F(OptionsScreenTest, LeavingAtOnceWithEscStillWritesTheDevicesLevels) {
  ASSERT_EQ(CreatePlayerFile(), 0);
  CurrentPlayer = FreshPlayerRecord();
  CurrentPlayerSlot = 0;
  EngineSoundDevice->SetVolume(3, 111);
  // The Esc key, pressed first, still stores the device's current levels.
  PressIn(10, 0x01);
  RunVolumeMenu();
  PlayerRecord stored;
  ASSERT_EQ(ReadPlayerRecord(0, &stored), 0);
  EXPECT_EQ(stored.masterLevel, 111);
  EXPECT_EQ(stored.musicLevel, EngineSoundDevice->GetVolume2());
}

struct EffectCall {
  int effect;
  int repeat;
};

TEST_F(OptionsScreenTest, TheEffectsRowLoopsItsSampleUntilTheSelectionLeavesIt) {
  std::string effects;
  // Each effect is filled with its own index byte, so the first byte of a played image names the
  // effect.
  for (int32_t n = 0; n < kEffectCount; ++n) effects += std::string(size_t(EffectSizes[n]), char(n));
  WriteFile("pukhpukh.pud", effects);
  ASSERT_EQ(CreatePlayerFile(), 0);
  CurrentPlayerSlot = 1;
  PressIn(10, 0x35);  // up from row 0: row 2, the sample starts
  PressIn(20, 0x34);  // down from row 2: row 0, the sample stops
  PressIn(30, 0x01);
  kit_->calls.clear();
  RunVolumeMenu();
  std::vector<EffectCall> played;
  uint16_t loopNumber = 0;
  std::vector<uint16_t> stopped;
  int stopAll = 0;
  // Sound numbers are counted in PlaySound order, so the looped sample's number can be matched
  // against StopSound's cx.
  uint16_t number = 10;  // the recording kit numbers sounds from 10
  for (const device_test::KitCall& call : kit_->calls) {
    if (call.op == uint16_t(pc::SoundKitFunctionTable::PlaySound)) {
      pc::SoundKitPlayRequest request;
      std::memcpy(&request, call.first.data(), sizeof request);
      played.push_back({call.image.empty() ? -1 : int(call.image[0]), int(request.repeat)});
      if (request.repeat == 0) loopNumber = number;
      ++number;
    } else if (call.op == uint16_t(pc::SoundKitFunctionTable::StopSound)) {
      stopped.push_back(call.cx);
    } else if (call.op == uint16_t(pc::SoundKitFunctionTable::StopAllSounds)) {
      ++stopAll;
    }
  }
  // A repeat of 0 marks the looped sample (effect 12). It must be stopped exactly once, by its own
  // number, and one StopAllSounds follows.
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(played[0].effect, 50);
  EXPECT_EQ(played[1].effect, 12);
  EXPECT_EQ(played[1].repeat, 0);
  EXPECT_EQ(played[2].effect, 9);
  EXPECT_EQ(played[3].effect, 16);
  EXPECT_EQ(played[3].repeat, 1);
  ASSERT_NE(loopNumber, 0);
  EXPECT_EQ(stopped, std::vector<uint16_t>{loopNumber});
  EXPECT_EQ(stopAll, 1);
}

}  // namespace
