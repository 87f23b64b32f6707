/*
 * Forwards each game-service call the engine makes to the game's own free functions and globals,
 * so engine code reaches the fatal-error screen, the exit path, lost attempts, the goal counter
 * and fixtures through one object. InstallGameFlowServices hands the engine a pointer to a single
 * static instance that lives for the whole program.
 */
#include "game/game_flow_services.h"

#include <cstdio>
#include <cstdlib>

#include "elements/fixtures/clock.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/goal_counter.h"
#include "engine/multi_actor.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "game/end_screens.h"
#include "game/lost_attempt.h"
#include "game/play_state.h"
#include "platform/machine.h"

void GameFlowServices::FatalError(const char* text, int32_t number) { ::FatalError(text, number); }

void GameFlowServices::ExitProgram(int32_t code) { LeaveProgram(code); }

int32_t GameFlowServices::LoseAttempt(int32_t kind) { return ::LoseAttempt(kind); }

void GameFlowServices::StepGoalCounter(int8_t step) { ::StepGoalCounter(step); }

void GameFlowServices::ChallengeWon() { ChallengeRunning = 0; }

// The slot is looked up in CurrentMultiActor; with no current multi-actor the call does nothing.
void GameFlowServices::SwitchFixtureOn(int32_t slot) {
  if (CurrentMultiActor != nullptr) ::SwitchFixtureOn(CurrentMultiActor->GetActor(slot));
}

void GameFlowServices::SwitchFixtureOff(int32_t slot) {
  if (CurrentMultiActor != nullptr) ::SwitchFixtureOff(CurrentMultiActor->GetActor(slot));
}

void GameFlowServices::StopClock(int32_t slot) { ::StopClock(slot); }

void InstallGameFlowServices() {
  static GameFlowServices services;
  SetGameServices(&services);
}

// Timer callbacks are suspended only while the machine layer runs; static finalisers then run, and
// every open C stream is flushed before exit.
void LeaveProgram(int32_t code) {
  if (pc::MachineRunning()) Timer::SuspendAll();
  RunStaticFinalisers();
  std::fflush(nullptr);
  std::exit(static_cast<int>(code));
}
