// Scene tests of the elements: a small screen built in code is loaded by the
// real loader passes with the real element builders, then played frame by
// frame on the virtual clock as the play loop runs it (player control,
// update, collision pass), with the inputs held that the test script says.
#pragma once
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_services.h"
#include "engine/input_devices.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/fixtures/scripted_input.h"

class MultiActor;

namespace play_test {

// Element type ids of the screens built here.
constexpr int32_t kClock = 5;
constexpr int32_t kFinish = 17;
constexpr int32_t kFinPad = 18;
constexpr int32_t kKiller = 28;
constexpr int32_t kPela = 30;
constexpr int32_t kGunk = 32;
constexpr int32_t kGunkWall = 38;
constexpr int32_t kWall = 62;
constexpr int32_t kEngyLzr = 10;
constexpr int32_t kEngyOut = 11;
constexpr int32_t kElevator = 12;
constexpr int32_t kSteps = 50;
constexpr int32_t kScreen = 49;

// An input device whose active inputs are whatever the test holds.
class HeldInputs : public ScriptedInput {
 public:
  HeldInputs() : ScriptedInput("held inputs") {}
  int32_t Poll() override {
    for (int32_t k : held) InputFlags[k] = 0;
    return 0;
  }

  std::set<int32_t> held;
};

// The game's side as the elements see it: lost attempts are recorded (and
// lost unless a test says otherwise), the goal counter, the switchable
// fixtures and the clock are the real ones, sounds are recorded by effect
// number.
class PlayServices : public GameServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override;
  [[noreturn]] void ExitProgram(int32_t code) override;
  int32_t LoseAttempt(int32_t kind) override {
    loseAttempts.push_back(kind);
    return loseAttemptResult;
  }
  void StepGoalCounter(int8_t step) override;
  void ChallengeWon() override;
  void SwitchFixtureOn(int32_t slot) override;
  void SwitchFixtureOff(int32_t slot) override;
  void StopClock(int32_t slot) override;
  void DrawCounter(int32_t value, int32_t x) override { counters.emplace_back(value, x); }
  int32_t SoundHandle(int32_t effect) override { return 1000 + effect; }
  int32_t PlayEffect(int32_t handle) override {
    sounds.push_back(handle - 1000);
    return 1;
  }
  int32_t GraphicsMode() override { return 1; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                 int32_t) override {}

  std::vector<int32_t> loseAttempts;
  int32_t loseAttemptResult = 53;
  std::vector<std::pair<int32_t, int32_t>> counters;
  std::vector<int32_t> sounds;  // effect numbers, in play order
};

// A screen under construction: records and the first slot of each.
class TestScreen {
 public:
  // Adds an object record; returns its first slot.
  int32_t Add(int32_t type, int32_t x, int32_t y, int32_t layer, std::vector<int32_t> params);
  // The heroine: start state, ammunition of the four weapon slots in order.
  int32_t Heroine(int32_t x, int32_t y, int32_t state = 3, std::vector<int32_t> ammo = {0, 0, 0, 0});
  int32_t Gunk(int32_t x, int32_t y, int32_t state);
  int32_t Wall(int32_t x, int32_t y) { return Add(kWall, x, y, 3, {}); }

  ScreenBuilder builder;
  int32_t nextSlot = 0;
};

// The fixture: a running machine, the synthetic picture archive, the
// engine's weapons and pool list, the elements registered.
class PlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Builds the screen (first loading pass) and starts the first attempt.
  void Load(const TestScreen& screen);
  // The attempt reset again (a new attempt).
  void NewAttempt();
  // One frame as the play loop runs it: the player control (its result 7
  // is returned), the update and the collision pass (MsgStop is returned);
  // -1 otherwise.
  int32_t Frame();
  // n frames; stops early at a result other than -1 and returns it.
  int32_t Frames(int32_t n);
  // Frames until `done` holds (at most `limit`); returns the frames run.
  template <typename F>
  int32_t FramesUntil(F done, int32_t limit = 5000) {
    for (int32_t n = 0; n < limit; ++n) {
      if (done()) return n;
      Frame();
    }
    return limit;
  }

  SingleActor* Actor(int32_t slot) const;
  void Hold(std::initializer_list<int32_t> inputs);
  void Release() { inputs_->held.clear(); }

  PlayServices services;
  MultiActor* scene = nullptr;
  HeldInputs* inputs_ = nullptr;
  WeaponClass* weapons = nullptr;
  PoolList* gunkPool = nullptr;
  FILE* screenFile = nullptr;
  int64_t frame = 0;
};

}  // namespace play_test
