// The screen archive "scrndata.pud" with the data set's pictures: each
// played challenge's screen built by the first loading pass, its attempts
// started by the second and a few frames played and drawn, with the
// interlude built and played in between as a lost attempt does it.
#include <memory>
#include <vector>

#include "elements/characters/all_elements.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/graphics_params.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/weapon_class.h"
#include "fuzz/fuzz_target.h"
#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "platform/machine.h"

namespace fuzz {

namespace {

constexpr int32_t kPlayedScreens = 5;
constexpr int32_t kFramesPerAttempt = 10;

std::vector<uint8_t> page(kPageBytes, 0);

void PlayFrames(MultiActor* scene, int32_t frames) {
  DrawTarget = page.data();
  for (int32_t f = 0; f < frames; ++f) {
    CollisionGrid::Reset();
    scene->Update();
    CollisionGrid::SendTouches();
    scene->Draw();
  }
  DrawTarget = nullptr;
}

// What ends with the program when a load fails: the scene being built, its
// pictures and the loader's buffer.
void DropScene() {
  delete CurrentMultiActor;
  CurrentMultiActor = nullptr;
  ClearAnimationCache();
  delete[] ScreenLoadBuffer;
  ScreenLoadBuffer = nullptr;
  for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&EngineWeapons[m].poolList);
  ClearPoolList(GunkPoolList);
  HeroineSlot = kNoHeroine;
  GoalCounterSlot = -1;
}

// The interlude, built and played while the challenge's scene waits aside.
void PlayInterlude() {
  MultiActor* challenge = CurrentMultiActor;
  const AnimationCacheTables cache = AnimationCache;
  const int32_t heroine = HeroineSlot;
  const int32_t counter = GoalCounterSlot;
  PoolList pool;
  pool.TakeFrom(*GunkPoolList);
  ClearAnimationCache();
  CurrentMultiActor = nullptr;
  try {
    MultiActor* interlude = MakeScreenScene(kInterludeScreen);
    PlayFrames(interlude, kFramesPerAttempt);
  } catch (const ProgramEnd&) {
    delete[] ScreenLoadBuffer;
    ScreenLoadBuffer = nullptr;
  }
  delete CurrentMultiActor;
  ClearAnimationCache();
  AnimationCache = cache;
  CurrentMultiActor = challenge;
  HeroineSlot = heroine;
  GoalCounterSlot = counter;
  ClearPoolList(GunkPoolList);
  GunkPoolList->TakeFrom(pool);
}

}  // namespace

void SetUp() {
  pc::StartMachine({.backend = "headless"});
  InitHeroineSlotCount();
  RegisterAllElements();
  EngineWeapons = new WeaponClass[kWeaponCount];
  GunkPoolList = new PoolList(10);
  const std::string images = GameFolder() + "/image.pud";
  ImageArchiveFile = std::fopen(images.c_str(), "rb");
  if (ImageArchiveFile == nullptr) {
    std::perror(images.c_str());
    std::exit(1);
  }
}

void WriteSeeds(SeedWriter& seeds) {
  const Bytes archive = GameFile("scrndata.pud");
  seeds.Add("screens", archive);
}

void Run(const uint8_t* data, size_t size) {
  ScreenDataFile = ReadStream(data, size);
  for (int32_t position = 0; position < kPlayedScreens; ++position) {
    const int32_t screen = ChallengeOrder[position];
    try {
      MultiActor* scene = MakeScreenScene(screen);
      FUZZ_EXPECT(ScreenLoadBuffer == nullptr);
      for (int32_t attempt = 0; attempt < 2; ++attempt) {
        ChallengeRunning = 1;
        ResetScreenActors(scene, screen);
        PlayFrames(scene, kFramesPerAttempt);
        if (attempt == 0) PlayInterlude();
      }
    } catch (const ProgramEnd& end) {
      FUZZ_EXPECT(end.code == 255);
    }
    DropScene();
  }
  std::fclose(ScreenDataFile);
  ScreenDataFile = nullptr;
}

}  // namespace fuzz
