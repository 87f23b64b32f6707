// One frame of a full screen built from screen records by the loader's two
// passes with the real element builders, the heroine walking to and fro and
// firing every weapon. The main road: 36 creatures walking between walls
// (shot, puddled, re-forming), walls, a running clock, the goal counter, a
// finish and a finish pad. The pool: two creature pads that have let all 40
// pool creatures out onto two floors joined by creature doors and drips.
// A frame is what the play loop does: the player control, the update, the
// collision pass and the draw pass. items_per_second is frames per second
// of CPU.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "elements/characters/all_elements.h"
#include "elements/characters/player_control.h"
#include "elements/fixtures/goal_counter.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/game_services.h"
#include "engine/graphics_params.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "platform/machine.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/fixtures/screen_scene.h"
#include "tests/fixtures/scripted_input.h"

namespace {

constexpr int32_t kScreen = 49;

// Nothing is lost in the benchmark: creatures reaching her do not end it.
class BenchServices : public GameServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t) override {
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    std::_Exit(255);
  }
  [[noreturn]] void ExitProgram(int32_t code) override { std::_Exit(int(code)); }
  int32_t LoseAttempt(int32_t) override {
    ++caught;
    return -1;
  }
  void StepGoalCounter(int8_t step) override { ::StepGoalCounter(step); }
  void ChallengeWon() override {}
  void SwitchFixtureOn(int32_t) override {}
  void SwitchFixtureOff(int32_t) override {}
  void StopClock(int32_t) override {}
  void DrawCounter(int32_t, int32_t) override {}
  int32_t SoundHandle(int32_t) override { return -1; }
  int32_t PlayEffect(int32_t) override { return 0; }
  int32_t GraphicsMode() override { return 1; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                 int32_t) override {}

  int64_t caught = 0;
};

// The player: walks right and left in turns of 40 frames, pulls the
// trigger every other frame and changes weapon every 8 frames.
class Player : public ScriptedInput {
 public:
  Player() : ScriptedInput("bench player") {}
  int32_t Poll() override {
    InputFlags[(frame / 40) % 2 == 0 ? InputRight : InputLeft] = 0;
    if (frame % 2 == 0) InputFlags[InputFire] = 0;
    return 0;
  }

  int64_t frame = 0;
};

ScreenBuilder MainRoadScreen() {
  ScreenBuilder screen;
  screen.Scenery(0, 0, 268, 0, 0);  // the backdrop
  screen.Object(30, 150, 70, 5, {3, 999, 999, 999, 999});  // the heroine, her shots meeting the middle walls
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t y = 20 + row * 60;
    screen.Object(62, 8, y - 12, 3, {});
    screen.Object(62, 308, y - 12, 3, {});
    screen.Object(38, 100 + row * 40, y + 10, 3, {});
    for (int32_t k = 0; k < 12; ++k) screen.Object(32, 16 + k * 24, y + 13, 4, {k % 2 == 0 ? 1 : 2});
  }
  screen.Object(5, 140, 2, 0, {599, 22});
  screen.Object(28, 0, 0, 1, {1000});
  screen.Object(17, 0, 110, 2, {2});
  screen.Object(18, 60, 115, 2, {});
  return screen;
}

// Two floors (rows 114 and 150) walled at both ends, the heroine on the
// lower one; a pad on each floor lets 20 creatures out, three every second;
// a tall creature door and a drip take some of them down, the door every
// other one back up.
ScreenBuilder PoolScreen() {
  ScreenBuilder screen;
  screen.Scenery(0, 0, 268, 0, 0);
  for (int32_t x = 40; x < 280; x += 40) screen.Scenery(x, 114, 20, 0, 1);
  screen.Object(kTypePela, 150, 126, 5, {3, 999, 999, 999, 999});
  screen.Object(kTypeWall, 8, 118, 3, {}).Object(kTypeWall, 308, 118, 3, {});
  screen.Object(kTypeWall, 30, 82, 3, {}).Object(kTypeWall, 284, 82, 3, {});
  screen.Object(kTypeGnkPad, 90, 148, 2, {20, 21, 1, 8});
  screen.Object(kTypeGnkPad, 200, 112, 2, {20, 21, 1, 8});
  screen.Object(kTypeTdGunk, 120, 114, 3, {2, 2, 21, 21, 0, 8});
  screen.Object(kTypeGunkDrip, 250, 110, 3, {3, 21});
  screen.Object(kTypeTdPela, 60, 114, 3, {24});
  return screen;
}

class FullScreen {
 public:
  // The layout is made once the heroine's slot count is known.
  explicit FullScreen(ScreenBuilder (*layout)()) : page(kPageBytes, 0) {
    ClearAnimationCache();
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    EngineWeapons = weapons;
    GunkPoolList = &gunkPool;
    SetGameServices(&services);
    InitHeroineSlotCount();
    RegisterAllElements();

    ScreenArchiveBuilder archive;
    archive.Screen(kScreen, layout());
    ScreenDataFile = archive.OpenStream();

    scene = BuildScreenScene(kScreen);
    ResetScreenActors(scene, kScreen);
    DrawTarget = page.data();
  }

  ~FullScreen() {
    DrawTarget = nullptr;
    CurrentMultiActor = nullptr;
    delete scene;
    ClearAnimationCache();
    for (WeaponClass& w : weapons) ClearPoolList(&w.poolList);
    EngineWeapons = nullptr;
    GunkPoolList = nullptr;
    SetGameServices(nullptr);
    std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    HeroineSlot = kNoHeroine;
    GoalCounterSlot = -1;
    GunkPoolFirst = -1;
    GunkPoolLast = -1;
  }

  void Frame() {
    ++player.frame;
    // Never out of ammunition, so the shots keep flying.
    for (WeaponClass& w : weapons) {
      if (w.GetCount() < 100) {
        shotsFired += 999 - w.GetCount();
        w.SetCount(999);
      }
    }
    if (player.frame % 8 == 0) SelectWeapon(int8_t((player.frame / 8) % kWeaponCount));
    ProcessPlayerInput();
    CollisionGrid::Reset();
    scene->Update();
    CollisionGrid::SendTouches();
    scene->Draw();
  }

  int32_t Actors() const { return scene->actorsInUse; }
  // Pool creatures out of the pool.
  int32_t Released() const {
    int32_t n = 0;
    for (int32_t i = 0; i < gunkPool.count; ++i) n += gunkPool[i]->ready == 0;
    return n;
  }
  int64_t ShotsFired() const {
    int64_t n = shotsFired;
    for (const WeaponClass& w : weapons) n += 999 - w.GetCount();
    return n;
  }

  BenchServices services;
  Player player;

 private:
  WeaponClass weapons[kWeaponCount];
  PoolList gunkPool;
  MultiActor* scene = nullptr;
  std::vector<uint8_t> page;
  int64_t shotsFired = 0;
};

void RunFrames(benchmark::State& state, ScreenBuilder (*layout)()) {
  pc::StartMachine({});
  {
    FullScreen screen(layout);
    for (int32_t k = 0; k < 200; ++k) screen.Frame();  // into the steady state
    for (auto _ : state) {
      screen.Frame();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["actors"] = screen.Actors();
    state.counters["pool_out"] = screen.Released();
    state.counters["shots_fired_per_frame"] = benchmark::Counter(
        double(screen.ShotsFired()) / double(state.iterations() + 200));
  }
  pc::StopMachine();
}

void BM_MainRoadFrame(benchmark::State& state) { RunFrames(state, &MainRoadScreen); }
BENCHMARK(BM_MainRoadFrame)->Unit(benchmark::kMicrosecond);

void BM_PoolOutFrame(benchmark::State& state) { RunFrames(state, &PoolScreen); }
BENCHMARK(BM_PoolOutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
