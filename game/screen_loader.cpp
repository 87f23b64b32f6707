/*
 * Builds a screen's scene from its archived records. MakeScreenScene sizes a new scene from the
 * screen's slot count, makes it CurrentMultiActor, clears GoalCounterSlot and calls
 * init_Screen_actors. That pass reads the record block and checks that the scene is large enough,
 * and only then allocates ScreenLoadBuffer. Each record becomes either a scenery actor built here
 * or an object made by its element type's builder. The creature pool follows the last record, and
 * the buffer is freed and nulled before the pass returns.
 */
#include "game/screen_loader.h"

#include <memory>
#include <new>

#include "art/animation_table.h"
#include "engine/animation.h"
#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"

uint8_t* ScreenLoadBuffer = nullptr;

namespace {

constexpr const char* kReadFailure = "Error reading PUD file";
constexpr const char* kAllocationFailure = "Error allocating memory for screen data";

// Layer and starting state of the creature pool's creatures.
constexpr int8_t kPoolLayer = 5;
constexpr int32_t kPoolStartState = 5;

// The scene must hold an actor and a message-table cell for every slot that
// the records give out, whatever the caller made it with.
void CheckSceneFits(const MultiActor* scene, const ScreenLayout& layout) {
  // A null scene, or a shortfall in actors in use, actor count or message-table cells, ends the
  // program before anything is built.
  if (scene == nullptr || scene->actorsInUse < layout.slotsNeeded ||
      scene->actors.count < layout.slotsNeeded || scene->messageTables.count < layout.slotsNeeded) {
    Services().FatalError(kReadFailure, -1);
  }
}

void LoadSoundTable() {
  for (int32_t e = 0; e < kEffectCount; ++e) {
    // Each effect index gets the handle the device returns, or -1 when there is no sound device.
    SoundTable[e] = EngineSoundDevice != nullptr ? EngineSoundDevice->LoadEffect(e) : -1;
  }
}

// A scenery actor: one state (0) of one part that only plays, at its rank,
// showing its start frame for frame 0's duration.
void BuildScenery(MultiActor& scene, const PlacedRecord& placed) {
  const ScreenRecord& r = placed.record;
  SingleActor* actor = scene.GetActor(placed.slot);
  // The unique_ptr owns the animation until AddStatePart takes it at the release below.
  std::unique_ptr<Animation> animation(new (std::nothrow) Animation);
  if (actor == nullptr || !animation) Services().FatalError(kAllocationFailure, -1);
  // The record's start frame must be one of the animation's frames: frame 3 needs at least 4
  // frames.
  if (BuildAnimation(r.id, animation.get(), ScreenLoadBuffer) == nullptr ||
      r.frameOrLayer >= animation->GetFrameCount()) {
    Services().FatalError(kReadFailure, -1);
  }
  actor->AddStatePart(animation.release(), 0, 0, 0, 0, 0, 1);
  scene.InsertAtRank(placed.slot, r.Rank());
  actor->SetState(0);
  actor->SetX(r.x);
  actor->SetY(r.y);
  actor->SetCurrentFrame(r.frameOrLayer);
}

}  // namespace

void init_Screen_actors(MultiActor* scene, int32_t screen) {
  ScreenBlock block;
  ScreenLayout layout;
  LoadScreenBlock(screen, block, layout, kAllocationFailure);
  CheckSceneFits(scene, layout);

  ScreenLoadBuffer = new (std::nothrow) uint8_t[kScreenLoadBufferSize];
  if (ScreenLoadBuffer == nullptr) Services().FatalError("Error newing init_Screen_actors", -1);

  LoadSoundTable();
  // Only the interlude keeps the heroine slot it had before; every other screen starts without
  // one.
  if (screen != kInterludeScreen) HeroineSlot = kNoHeroine;

  for (const PlacedRecord& placed : layout.records) {
    const ScreenRecord& r = placed.record;
    if (r.IsScenery()) {
      BuildScenery(*scene, placed);
    } else {
      // Records that are not scenery go to their element type's builder with the slot, position,
      // layer and the record's parameters.
      FindElementType(r.id)->builder(placed.slot, r.x, r.y, r.Layer(), placed.params);
    }
  }

  if (layout.creaturePad) {
    const int32_t startState = kPoolStartState;
    // The pool is built only after every record, on layer 5, with start state 5 passed by address.
    CreaturePool.build(layout.poolFirst, 0, 0, kPoolLayer, &startState);
  } else if (CreaturePool.none != nullptr) {
    CreaturePool.none();
  }

  delete[] ScreenLoadBuffer;
  ScreenLoadBuffer = nullptr;
}

MultiActor* MakeScreenScene(int32_t screen) {
  const int32_t count = ReadScreenSlotCount(screen);
  MultiActor* scene = new MultiActor;
  CurrentMultiActor = scene;
  scene->CreateActors(count);
  scene->messageTables.Grow(count);
  GoalCounterSlot = -1;
  init_Screen_actors(scene, screen);
  return scene;
}
