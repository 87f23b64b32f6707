/*
 * Stores one reset per type id at index id - 1, beside helpers the resets share for field
 * switches, random frames, input responses and slot lookup.
 */
#include "game/element_reset_table.h"

#include "engine/multi_actor.h"
#include "engine/random.h"
#include "engine/single_actor.h"
#include "game/element_type_table.h"

namespace {

ElementReset resets[kElementTypeCount] = {};

}  // namespace

ElementReset SetElementReset(int32_t typeId, ElementReset reset) {
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  ElementReset previous = resets[typeId - 1];
  resets[typeId - 1] = reset;
  return previous;
}

ElementReset FindElementReset(int32_t typeId) {
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  return resets[typeId - 1];
}

void ResetFieldSwitch(SingleActor* field, int32_t word) {
  if (field == nullptr) return;
  if (word == 22) {
    field->SetHidden(0);
    field->SetState(0);
  } else {
    field->SetHidden(1);
    field->SetState(19);
  }
}

void ResetRandomFrame(SingleActor* actor) {
  if (actor == nullptr) return;
  const int32_t frames = actor->GetFrameCount();
  // A frame count of 0 leaves the frame unchanged and avoids a modulo by zero.
  if (frames > 0) actor->SetCurrentFrame(Rand() % frames);
}

void ResetInputs(SingleActor* actor, int8_t state, std::initializer_list<int8_t> inputs,
                 uint8_t flag) {
  if (actor == nullptr) return;
  for (int8_t input : inputs) actor->SetInputResponse(state, input, flag);
}

SingleActor* ResetActor(MultiActor& scene, int32_t slot, int32_t k) {
  // The sum is taken in 64 bits so a large slot + k cannot overflow; a negative result or one at
  // or past actorsInUse gives null.
  const int64_t at = int64_t(slot) + k;
  if (at < 0 || at >= scene.actorsInUse) return nullptr;
  return scene.GetActor(int32_t(at));
}
