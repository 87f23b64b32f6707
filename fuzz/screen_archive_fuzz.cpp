// The screen archive "scrndata.pud" with the data set's pictures: a played
// challenge's screen built by the first loading pass, its attempts started
// by the second and a few frames played and drawn, with the interlude built
// and played in between as a lost attempt does it (or the interlude alone).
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
  // The archive once for every screen: bytes after the last block are not
  // read, so a few more of them choose the next screen.
  const Bytes built = GameFile("scrndata.pud");
  Bytes archive = built;
  for (int32_t k = 0; k <= kPlayedScreens; ++k) {
    seeds.Add("screens-" + std::to_string(archive.size() % (kPlayedScreens + 1)), archive);
    archive.push_back(0);
  }
  // Each played screen once more with every element type on it, padded to
  // the length that plays it.
  for (int32_t choice = 0; choice < kPlayedScreens; ++choice) {
    Bytes every = WithEveryElement(built, ChallengeOrder[choice]);
    while (every.size() % (kPlayedScreens + 1) != size_t(choice)) every.push_back(0);
    seeds.Add("every-element-" + std::to_string(choice), every);
  }
}

void Run(const uint8_t* data, size_t size) {
  ScreenDataFile = ReadStream(data, size);
  // One screen an input, chosen by the input's length: a screen load is
  // the costly part, and the same archive with a byte more or less tries
  // the next screen.
  const size_t choice = size % (kPlayedScreens + 1);
  if (choice == kPlayedScreens) {
    PlayInterlude();
  } else {
    const int32_t screen = ChallengeOrder[choice];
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
  }
  DropScene();
  std::fclose(ScreenDataFile);
  ScreenDataFile = nullptr;
}

}  // namespace fuzz
