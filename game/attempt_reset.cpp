// The second loading pass: every attempt starts with the screen's records
// read again and each object put back by its element type's reset.
#include <cstdint>

#include "elements/characters/player_control.h"
#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "game/element_reset_table.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"

namespace {

constexpr const char* kReadFailure = "Error reading PUD file";
constexpr const char* kAllocationFailure = "Error allocating memory for screen data";

// The scene must hold an actor for every slot that the records give out.
void CheckSceneFits(const MultiActor* scene, const ScreenLayout& layout) {
  if (scene == nullptr || scene->actorsInUse < layout.slotsNeeded ||
      scene->actors.count < layout.slotsNeeded) {
    Services().FatalError(kReadFailure, -1);
  }
}

}  // namespace

void ResetScreenActors(MultiActor* scene, int32_t screen) {
  ScreenBlock block;
  ScreenLayout layout;
  LoadScreenBlock(screen, block, layout, kAllocationFailure);

  StopWalkOnRelease = 1;
  HeroineIdleCounter = 0;
  CheckSceneFits(scene, layout);

  for (const PlacedRecord& placed : layout.records) {
    const ScreenRecord& r = placed.record;
    if (r.IsScenery()) {
      SingleActor* actor = scene->GetActor(placed.slot);
      actor->SetX(r.x);
      actor->SetY(r.y);
    } else if (ElementReset reset = FindElementReset(r.id)) {
      reset(*scene, placed.slot, r, placed.params);
    }
  }

  if (layout.creaturePad) {
    for (int32_t slot = layout.poolFirst; slot < layout.poolFirst + GunkPoolSize; ++slot) {
      SingleActor* creature = scene->GetActor(slot);
      creature->SetState(1);
      creature->SetHidden(1);
      creature->SetFrozen(1);
      SetPoolActorReady(GunkPoolList, slot, 1);
    }
  }
}
