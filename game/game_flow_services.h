// The game flow's side of the engine's game services: the fatal-error
// screen, the program's exit, the lost attempt, the goal counter, the won
// flag and the timer switches' fixtures, on top of the engine-backed
// operations.
#pragma once
#include "engine/engine_services.h"

class GameFlowServices : public EngineBackedServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override;
  [[noreturn]] void ExitProgram(int32_t code) override;
  int32_t LoseAttempt(int32_t kind) override;
  void StepGoalCounter(int8_t step) override;
  void ChallengeWon() override;
  void SwitchFixtureOn(int32_t slot) override;
  void SwitchFixtureOff(int32_t slot) override;
  void StopClock(int32_t slot) override;
};

// Installs the one instance (done by the program's start-up).
void InstallGameFlowServices();

// Ends the program with `code` as every way out does: no timer callback
// runs any more, the keyboard interrupt is given back, files are closed.
[[noreturn]] void LeaveProgram(int32_t code);
