/*
 * PlayServices hands fixture and clock calls on to the engine's global functions by slot, and ends
 * the process on a fatal error. TestScreen numbers slots by adding up each record's element span,
 * so a returned first slot matches the slot the loader later gives that record. PlayTest installs
 * the engine globals in SetUp and removes them in TearDown. Load writes the screen into an archive
 * stream, builds the scene and runs the first attempt reset. Frame then advances the virtual clock
 * and runs player control, update and the collision pass, in that order.
 */
#include "tests/elements/play_scene.h"

#include <cstdlib>

#include "elements/characters/gunk.h"
#include "elements/characters/all_elements.h"
#include "elements/characters/element_builder.h"
#include "elements/characters/player_control.h"
#include "elements/fixtures/clock.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/goal_counter.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/random.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_scene.h"

namespace play_test {

namespace {

ImageArchiveBuilder* images = nullptr;

// Script ticks of one frame of the play loop.
constexpr uint64_t kTicksPerFrame = 6;

}  // namespace

// Both exit calls use std::_Exit, which ends the process at once without running destructors or
// atexit handlers, so a fatal engine error ends the whole test run with status 255.
void PlayServices::FatalError(const char* text, int32_t number) {
  std::fprintf(stderr, "FATAL %d %s\n", int(number), text != nullptr ? text : "");
  std::fflush(stderr);
  std::_Exit(255);
}

void PlayServices::ExitProgram(int32_t code) {
  std::fflush(stdout);
  std::_Exit(int(code));
}

void PlayServices::StepGoalCounter(int8_t step) { ::StepGoalCounter(step); }

void PlayServices::ChallengeWon() { ChallengeRunning = 0; }

// Fixture switches arrive as slot numbers and are passed on as that slot's actor to the engine's
// own switch functions.
void PlayServices::SwitchFixtureOn(int32_t slot) { ::SwitchFixtureOn(ElementActor(slot)); }

void PlayServices::SwitchFixtureOff(int32_t slot) { ::SwitchFixtureOff(ElementActor(slot)); }

void PlayServices::StopClock(int32_t slot) { ::StopClock(slot); }

// The slot is taken before nextSlot grows by this record's ElementSpan, so the first slot plus an
// offset addresses the record's parts, for example a plate pair's field at first slot plus 2.
int32_t TestScreen::Add(int32_t type, int32_t x, int32_t y, int32_t layer, std::vector<int32_t> params) {
  const int32_t slot = nextSlot;
  nextSlot += ElementSpan(type, params.data(), int32_t(params.size()));
  builder.Object(type, x, y, layer, std::move(params));
  return slot;
}

int32_t TestScreen::Heroine(int32_t x, int32_t y, int32_t state, std::vector<int32_t> ammo) {
  // Parameters 3 and 4 load weapon slots 3 and 2.
  return Add(kPela, x, y, 5, {state, ammo[0], ammo[1], ammo[3], ammo[2]});
}

int32_t TestScreen::Gunk(int32_t x, int32_t y, int32_t state) { return Add(kGunk, x, y, 4, {state}); }

// One picture archive is built per suite from the animation table, and each SetUp opens a fresh
// stream on it.
void PlayTest::SetUpTestSuite() { images = new ImageArchiveBuilder(ImageArchiveBuilder::FromAnimationTable()); }

void PlayTest::TearDownTestSuite() {
  delete images;
  images = nullptr;
}

// Weapons, the pool list and the services are installed into the engine globals before the
// elements are registered. Srand(1) makes every test draw the same random sequence.
void PlayTest::SetUp() {
  pc::StartMachine({});
  ImageArchiveFile = images->OpenStream();
  ASSERT_NE(ImageArchiveFile, nullptr);
  weapons = new WeaponClass[kWeaponCount];
  EngineWeapons = weapons;
  gunkPool = new PoolList;
  GunkPoolList = gunkPool;
  inputs_ = new HeldInputs;
  SetGameServices(&services);
  InitHeroineSlotCount();
  RegisterAllElements();
  ChallengeRunning = 1;
  GunkVariant = 2;
  StopWalkOnRelease = 1;
  SelectWeapon(0);
  Srand(1);
}

// Globals that would leak into the next test are reset here: the scene pointer, the heroine and
// goal counter slots, and the animation cache.
void PlayTest::TearDown() {
  delete scene;
  scene = nullptr;
  CurrentMultiActor = nullptr;
  HeroineSlot = kNoHeroine;
  GoalCounterSlot = -1;
  ClearAnimationCache();
  delete inputs_;
  inputs_ = nullptr;
  EngineWeapons = nullptr;
  for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&weapons[m].poolList);
  delete[] weapons;
  GunkPoolList = nullptr;
  ClearPoolList(gunkPool);
  delete gunkPool;
  SetGameServices(nullptr);
  if (screenFile != nullptr) std::fclose(screenFile);
  ScreenDataFile = nullptr;
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
  pc::StopMachine();
}

// The stream must stay open because ScreenDataFile refers to it until TearDown closes it. After
// Load the actors already show the first attempt's reset.
void PlayTest::Load(const TestScreen& screen) {
  ScreenArchiveBuilder archive;
  archive.Screen(kScreen, screen.builder);
  screenFile = archive.OpenStream();
  ScreenDataFile = screenFile;
  scene = BuildScreenScene(kScreen);
  NewAttempt();
}

void PlayTest::NewAttempt() {
  ChallengeRunning = 1;
  ResetScreenActors(scene, kScreen);
}

// Each frame first advances the virtual clock by 6 ticks. The collision grid is reset before the
// update so that SendTouches reports only this frame's touches.
int32_t PlayTest::Frame() {
  pc::headless::RunTicks(kTicksPerFrame);
  ++frame;
  if (ProcessPlayerInput() == kPlayerLeaves) return kPlayerLeaves;
  CollisionGrid::Reset();
  if (scene->Update() == 53) return 53;
  if (CollisionGrid::SendTouches() == 53) return 53;
  return -1;
}

// Returns the first result other than -1, such as 53, without running the remaining frames.
int32_t PlayTest::Frames(int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t r = Frame();
    if (r != -1) return r;
  }
  return -1;
}

SingleActor* PlayTest::Actor(int32_t slot) const { return scene->GetActor(slot); }

void PlayTest::Hold(std::initializer_list<int32_t> inputs) {
  inputs_->held.clear();
  inputs_->held.insert(inputs.begin(), inputs.end());
}

}  // namespace play_test
