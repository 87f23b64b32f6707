// Screen loading on a busy screen (100 scenery actors over 50 animation ids,
// the heroine with her shots, 20 creatures, walls, a finish pad, a clock),
// and on the same screen with two creature pads and their pool of 40
// creatures, a drip and both trap doors: the first pass (block read and
// checked, actors built, animations loaded from the picture archive) with
// the scene's deletion outside the timing, and the second pass (block read
// again, every actor put back).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "elements/characters/all_elements.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"

namespace {

constexpr int32_t kScreen = 49;
constexpr int32_t kPoolScreen = 25;

ScreenBuilder BusyScreen(bool pool) {
  ScreenBuilder screen;
  for (int32_t i = 0; i < 100; ++i) screen.Scenery((i * 37) % 300, (i * 13) % 160, 100 + i % 50, 0, i % 10);
  screen.Object(kTypePela, 24, 126, 5, {4, 20, 10, 5, 5});
  for (int32_t i = 0; i < 20; ++i) screen.Object(32, 40 + i * 12, 143, 5, {i % 2 + 1});
  screen.Object(62, 0, 118, 3, {}).Object(62, 316, 118, 3, {}).Object(18, 270, 145, 2, {});
  screen.Object(5, 150, 2, 6, {120, 0});
  if (pool) {
    screen.Object(kTypeGnkPad, 90, 148, 2, {20, 21, 1, 8}).Object(kTypeGnkPadWa, 200, 112, 2, {20, 21, 30, 8});
    screen.Object(kTypeGunkDrip, 250, 110, 3, {3, 21}).Object(kTypeTdGunk, 120, 114, 3, {2, 2, 21, 21, 0, 8});
    screen.Object(kTypeTdPela, 60, 114, 3, {24});
  }
  return screen;
}

// The engine's weapons and pool list, the element builders, both archives.
struct LoadSetUp {
  LoadSetUp() {
    InitHeroineSlotCount();
    RegisterAllElements();
    EngineWeapons = new WeaponClass[kWeaponCount];
    GunkPoolList = new PoolList(10);
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    ScreenDataFile =
        ScreenArchiveBuilder().Screen(kScreen, BusyScreen(false)).Screen(kPoolScreen, BusyScreen(true)).OpenStream();
  }
  ~LoadSetUp() {
    for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&EngineWeapons[m].poolList);
    delete[] EngineWeapons;
    EngineWeapons = nullptr;
    ClearPoolList(GunkPoolList);
    delete GunkPoolList;
    GunkPoolList = nullptr;
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ImageArchiveFile = nullptr;
    ScreenDataFile = nullptr;
  }
  bool Ready() const { return ImageArchiveFile != nullptr && ScreenDataFile != nullptr; }
};

MultiActor* LoadScene(int32_t screen) { return MakeScreenScene(screen); }

void DeleteScene(MultiActor* scene) {
  delete scene;
  CurrentMultiActor = nullptr;
  ClearAnimationCache();
  for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&EngineWeapons[m].poolList);
}

void FirstLoadingPass(benchmark::State& state, int32_t screen) {
  LoadSetUp setUp;
  if (!setUp.Ready()) {
    state.SkipWithError("no temporary files");
    return;
  }
  int32_t actors = 0;
  for (auto _ : state) {
    MultiActor* scene = LoadScene(screen);
    actors = scene->actorsInUse;
    benchmark::DoNotOptimize(scene->rankEntries.cells);
    state.PauseTiming();
    DeleteScene(scene);
    state.ResumeTiming();
  }
  state.counters["actors"] = actors;
}

void SecondLoadingPass(benchmark::State& state, int32_t screen) {
  LoadSetUp setUp;
  if (!setUp.Ready()) {
    state.SkipWithError("no temporary files");
    return;
  }
  MultiActor* scene = LoadScene(screen);
  for (auto _ : state) {
    ResetScreenActors(scene, screen);
    benchmark::DoNotOptimize(scene->actors.cells);
  }
  state.counters["actors"] = scene->actorsInUse;
  DeleteScene(scene);
}

void BM_FirstLoadingPass(benchmark::State& state) { FirstLoadingPass(state, kScreen); }
BENCHMARK(BM_FirstLoadingPass)->Unit(benchmark::kMicrosecond);

void BM_SecondLoadingPass(benchmark::State& state) { SecondLoadingPass(state, kScreen); }
BENCHMARK(BM_SecondLoadingPass)->Unit(benchmark::kMicrosecond);

void BM_FirstLoadingPassWithPool(benchmark::State& state) { FirstLoadingPass(state, kPoolScreen); }
BENCHMARK(BM_FirstLoadingPassWithPool)->Unit(benchmark::kMicrosecond);

void BM_SecondLoadingPassWithPool(benchmark::State& state) { SecondLoadingPass(state, kPoolScreen); }
BENCHMARK(BM_SecondLoadingPassWithPool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
