// The engine-side half of the game services.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine_services.h"
#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/sound_device.h"
#include "engine/wave_file_support.h"

namespace {

// GameSide answers the game-facing half of the services with no-ops or immediate exits, so these
// tests reach only the methods inherited from EngineBackedServices.
class GameSide final : public EngineBackedServices {
 public:
  [[noreturn]] void FatalError(const char*, int32_t) override { std::_Exit(255); }
  [[noreturn]] void ExitProgram(int32_t code) override { std::_Exit(static_cast<int>(code)); }
  int32_t LoseAttempt(int32_t) override { return -1; }
  void StepGoalCounter(int8_t) override {}
  void ChallengeWon() override {}
  void SwitchFixtureOn(int32_t) override {}
  void SwitchFixtureOff(int32_t) override {}
  void StopClock(int32_t) override {}
};

TEST(EngineServicesTest, SoundHandlesComeFromTheSoundTable) {
  GameSide services;
  // Entry 13 of the global SoundTable is saved and restored so other tests see it unchanged;
  // numbers 53 and -1 are expected to give -1 whatever the table holds.
  const int32_t saved = SoundTable[13];
  SoundTable[13] = 4;
  EXPECT_EQ(services.SoundHandle(13), 4);
  SoundTable[13] = -1;
  EXPECT_EQ(services.SoundHandle(13), -1);
  SoundTable[13] = saved;
  EXPECT_EQ(services.SoundHandle(53), -1);
  EXPECT_EQ(services.SoundHandle(-1), -1);
}

TEST(EngineServicesTest, NothingPlaysOrOpensWithoutTheEngineObjects) {
  GameSide services;
  SoundDevice* savedSound = EngineSoundDevice;
  Alert* savedAlert = EngineAlert;
  // With both engine globals null, PlayEffect must report 0 and OpenAlert must return without
  // using them; the originals are put back afterwards.
  EngineSoundDevice = nullptr;
  EngineAlert = nullptr;
  EXPECT_EQ(services.PlayEffect(3), 0);
  services.OpenAlert(10, 40, 20, 10, 12, 15, 18, 90, "text", 1);
  EngineSoundDevice = savedSound;
  EngineAlert = savedAlert;
}

TEST(EngineServicesTest, DisplayModeIsTheEnginesFlag) {
  GameSide services;
  const int32_t saved = GraphicsMode;
  GraphicsMode = 1;
  EXPECT_EQ(services.GraphicsMode(), 1);
  GraphicsMode = 0;
  EXPECT_EQ(services.GraphicsMode(), 0);
  GraphicsMode = saved;
}

}  // namespace
