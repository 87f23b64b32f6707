/*
 * Holds one screen's actors, their rank entries and their message tables in growable arrays. Clear
 * deletes what the arrays point to, and the destructor clears and then releases the arrays.
 * CreateActors sizes the arrays and InsertAtRank fills the ordering. Update and Draw both walk the
 * rank entries in order, up to the smaller of actorsInUse and the entry count. Update counts down
 * frame ticks, advances frames and moves actors by each new frame's offsets, then registers
 * collision boxes and advances extra parts.
 */
#include "engine/multi_actor.h"

#include "engine/collision_grid.h"

MultiActor* CurrentMultiActor = nullptr;
int32_t HeroineIdleCounter = 0;
int32_t HeroineSlot = kNoHeroine;

MultiActor::MultiActor() = default;

MultiActor::~MultiActor() {
  Clear();
  actors.Release();
  messageTables.Release();
  rankEntries.Release();
}

void MultiActor::Clear() {
  for (int32_t i = 0; i < actors.count; ++i) {
    // Each slot is set to null after its delete, so a later Clear (as in the destructor) cannot
    // delete the same object twice.
    delete actors[i];
    actors[i] = nullptr;
  }
  // With actorsInUse at 0, the Update and Draw walks do nothing.
  actorsInUse = 0;
  for (int32_t i = 0; i < rankEntries.count; ++i) {
    delete rankEntries[i];
    rankEntries[i] = nullptr;
  }
  for (int32_t i = 0; i < messageTables.count; ++i) {
    if (messageTables[i] == nullptr) continue;
    messageTables[i]->Free();
    delete messageTables[i];
    messageTables[i] = nullptr;
  }
}

int32_t MultiActor::CreateActors(int32_t n) {
  if (n < 0) n = 0;
  actors.GrowWithNew(n);
  actorsInUse = n;
  rankEntries.GrowWithNew(n);
  return 0;
}

SingleActor* MultiActor::GetActor(int32_t i) const {
  if (i < 0 || i >= actors.count) return nullptr;
  return actors[i];
}

AllMessages* MultiActor::GetMessages(int32_t i) const {
  if (i < 0 || i >= messageTables.count) return nullptr;
  return messageTables[i];
}

AllMessages* MultiActor::MakeMessages(int32_t i) {
  if (i < 0 || i >= messageTables.count) return nullptr;
  if (messageTables[i] == nullptr) messageTables[i] = new AllMessages;
  return messageTables[i];
}

int32_t MultiActor::InsertAtRank(int32_t actor, int8_t rank) {
  if (rank < 0 || rank > 9) return 1;
  const int32_t n = actorsInUse < rankEntries.count ? actorsInUse : rankEntries.count;
  // The first free entry takes the actor. Otherwise the actor goes before the first entry whose
  // rank is equal or higher. Ranks 2, 5, free and a new 5 give 2, new 5, old 5.
  for (int32_t j = 0; j < n; ++j) {
    DisplayRank* entry = rankEntries[j];
    if (entry->rank == kFreeRank) {
      entry->rank = rank;
      entry->actor = actor;
      return 0;
    }
    if (entry->rank < rank) continue;
    // The shift copies rank and actor values up one entry, from the back, and leaves the entry
    // pointers in place.
    for (int32_t k = n - 2; k >= j; --k) {
      rankEntries[k + 1]->rank = rankEntries[k]->rank;
      rankEntries[k + 1]->actor = rankEntries[k]->actor;
    }
    entry->rank = rank;
    entry->actor = actor;
    return 0;
  }
  return 0;
}

int32_t MultiActor::Update() {
  const int32_t n = actorsInUse < rankEntries.count ? actorsInUse : rankEntries.count;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t a = rankEntries[i]->actor;
    SingleActor* actor = GetActor(a);
    // A frozen actor gets no tick, no frame advance, no collision box and no part advance.
    if (actor == nullptr || actor->frozen != 0) continue;
    Animation* part = actor->animation;
    if (part != nullptr) {
      part->CountDownTick();
      if (part->ticksLeft > 0) {
        if (a == HeroineSlot) {
          HeroineIdleCounter += 1;
          // The count passes 960 on the 961st counted update. The heroine then plays her idle
          // animation and the count restarts from 0.
          if (HeroineIdleCounter > kIdleUpdates) {
            actor->PlayIdle();
            HeroineIdleCounter = 0;
          }
        }
      } else {
        // A stop message ends the pass at once, so the actors after this one are not updated on
        // this call.
        if (part->Advance() == MsgStop) return MsgStop;
        if (const Frame* frame = part->CurrentFrame(); frame != nullptr) {
          actor->x = MovedPosition(actor->x, frame->dx);
          actor->y = MovedPosition(actor->y, frame->dy);
        }
      }
    }
    // The current animation is read again: a frame event may have changed the state.
    if (actor->animation != nullptr && actor->collisionOffAddress != nullptr &&
        *actor->collisionOffAddress == 0 && actor->frozen == 0) {
      CollisionGrid::AddBox(actor->animation, actor->x, actor->y, a, actor->part1CollisionClass,
                            actor->collisionOffAddress);
    }
    if (const ChildrenData* record = actor->CurrentState(); record != nullptr && record->partCount > 1) {
      actor->AdvanceParts(a, actor->x, actor->y);
    }
  }
  return -1;
}
