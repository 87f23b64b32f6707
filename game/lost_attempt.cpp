/*
 * Ends a lost attempt and, when the count before the loss is a multiple of three, plays the
 * interlude. LoseAttempt stops the flip callback, shows the last frame, fades out, silences the
 * device and raises AttemptCount. PlayInterlude moves the challenge's globals into a
 * ChallengeGlobals with SetAside before MakeScreenScene, runs the interlude's own frame loop, then
 * deletes the scene and restores the globals with PutBack.
 */
#include "game/lost_attempt.h"

#include <algorithm>
#include <array>

#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/emessage.h"
#include "engine/engine_start.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/sound_device.h"
#include "engine/status_bar.h"
#include "engine/timer.h"
#include "engine/weapon_class.h"
#include "game/bypass_prompt.h"
#include "game/page_hand_over.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "platform/machine.h"

namespace {

// What the interlude's screen load may change and the challenge needs back.
struct ChallengeGlobals {
  MultiActor* scene = nullptr;
  AnimationCacheTables cache;
  std::array<int32_t, kEffectCount> sounds{};
  int32_t heroineSlot = kNoHeroine;
  int32_t goalCounterSlot = -1;
  int32_t poolFirst = -1;
  int32_t poolLast = -1;
  PoolList pool;
};

// The animation cache is cleared after being copied, so the interlude's screen load starts from an
// empty cache.
void SetAside(ChallengeGlobals& kept) {
  kept.scene = CurrentMultiActor;
  kept.cache = AnimationCache;
  ClearAnimationCache();
  std::copy(SoundTable, SoundTable + kEffectCount, kept.sounds.begin());
  kept.heroineSlot = HeroineSlot;
  kept.goalCounterSlot = GoalCounterSlot;
  kept.poolFirst = GunkPoolFirst;
  kept.poolLast = GunkPoolLast;
  if (GunkPoolList != nullptr) kept.pool.TakeFrom(*GunkPoolList);
  // The interlude's load keeps the heroine slot it finds; the challenge's
  // would name one of the interlude's objects as her.
  HeroineSlot = kNoHeroine;
}

void PutBack(ChallengeGlobals& kept) {
  AnimationCache = kept.cache;
  CurrentMultiActor = kept.scene;
  // The interlude's own effects go; the challenge's handles come back.
  for (int32_t i = 0; i < kEffectCount; ++i) {
    // A handle is unloaded only when it differs from the kept one, so an effect both scenes share
    // stays loaded; -1 marks an empty entry.
    if (SoundTable[i] != -1 && SoundTable[i] != kept.sounds[i] && EngineSoundDevice != nullptr) {
      EngineSoundDevice->UnloadEffect(SoundTable[i]);
    }
    SoundTable[i] = kept.sounds[i];
  }
  HeroineSlot = kept.heroineSlot;
  GoalCounterSlot = kept.goalCounterSlot;
  GunkPoolFirst = kept.poolFirst;
  GunkPoolLast = kept.poolLast;
  if (GunkPoolList != nullptr) {
    ClearPoolList(GunkPoolList);
    GunkPoolList->TakeFrom(kept.pool);
  }
}

}  // namespace

// Counts of 0, 3, 6 and so on before the loss play it: the first, fourth and seventh losses. Once
// AttemptCount is capped at 99, 99 % 3 is 0, so every later loss plays it.
bool InterludeDue(int32_t attemptsBefore) { return attemptsBefore % 3 == 0; }

int32_t LoseAttempt(int32_t kind) {
  if (kind == 1 && SoundTable[kCatchEffect] != -1 && EngineSoundDevice != nullptr) {
    EngineSoundDevice->PlayEffect(SoundTable[kCatchEffect]);
  }
  Timer::SuspendCallback(FlipTimerSlot);
  SelectPage(1);
  if (CurrentMultiActor != nullptr) CurrentMultiActor->Draw();
  CopyPage1ToScreenLow();
  FadeOut();
  if (EngineSoundDevice != nullptr) {
    EngineSoundDevice->StopSong();
    EngineSoundDevice->StopAllSounds();
  }
  const int32_t before = AttemptCount;
  AttemptCount = std::min(before + 1, 99);
  if (InterludeDue(before)) PlayInterlude();
  return MsgStop;
}

void PlayInterlude() {
  constexpr int32_t order[4] = {0, 1, 3, 2};
  // Draws 0 at each weapon slot's status-bar column, in slot order 0, 1, 3, 2, then the raised
  // attempt count at column 75.
  for (int32_t slot : order) DrawCounter(0, WeaponSlotTable[slot][SlotStatusBarX]);
  DrawCounter(AttemptCount, 75);

  ChallengeGlobals kept;
  SetAside(kept);

  MultiActor* interlude = MakeScreenScene(kInterludeScreen);

  // The same page flags SetUpAttempt sets, which the flip callback starts from once resumed.
  DisplayPage = 1;
  DrawingPage = 1;
  PageFlags[0] = {1, 1};
  PageFlags[1] = {1, 0};
  PageFlags[2] = {1, 0};
  SelectPage(1);
  interlude->Draw();
  CopyPage1ToScreenLow();
  FadeIn();
  if (SoundTable[kInterludeEffect] != -1 && EngineSoundDevice != nullptr) {
    EngineSoundDevice->LoopEffect(SoundTable[kInterludeEffect]);
  }
  Timer::ResumeCallback(FlipTimerSlot);
  LastScanCode = -1;

  for (int32_t frame = 0; frame < kInterludeFrames; ++frame) {
    SelectPage(DrawingPage);
    // A 7 from PollAnyInput ends the interlude early, as it ends WaitForAnyInput's wait.
    if (PollAnyInput() == 7) break;
    CollisionGrid::Reset();
    interlude->Update();
    interlude->Draw();
    HandOverDrawnPage();
  }

  if (EngineSoundDevice != nullptr) EngineSoundDevice->StopAllSounds();
  SelectPage(0);
  // The flip callback is suspended before the scene is deleted and the challenge's globals return,
  // so it runs during neither.
  Timer::SuspendCallback(FlipTimerSlot);
  delete interlude;
  PutBack(kept);
  FadeOut();
}
