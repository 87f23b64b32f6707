/*
 * Holds an actor's numbered states as heap records of up to three animated parts, plus per-state
 * input rows made on first use. AddStatePart fills the records, SetState makes one current and
 * copies its first part's values into the actor, and AdvanceParts steps the later parts and places
 * their collision boxes. The destructor frees the records, the rows and each distinct part
 * animation.
 */
#include "engine/single_actor.h"

#include <algorithm>
#include <vector>

#include "engine/collision_grid.h"
#include "engine/multi_actor.h"
#include "engine/random.h"

// Slots are made before any state is built; AddStatePart and StateRecord reject states at or
// beyond slots.count.
SingleActor::SingleActor() { states.slots.Grow(kStateCount); }

SingleActor::~SingleActor() {
  animation = nullptr;
  if (rowsMade != 0) {
    for (int32_t i = 0; i < inputRows.count; ++i) {
      delete inputRows[i];
      inputRows[i] = nullptr;
    }
  }
  // An animation object placed in more than one part is released once.
  std::vector<Animation*> released;
  for (int32_t s = 0; s < states.slots.count; ++s) {
    ChildrenData* record = states.slots[s];
    if (record == nullptr) continue;
    for (int32_t k = 0; k < record->partCount && k < kPartsPerState; ++k) {
      Animation* part = record->animation[k];
      record->animation[k] = nullptr;
      if (part == nullptr || std::find(released.begin(), released.end(), part) != released.end()) {
        continue;
      }
      released.push_back(part);
      part->Release();
      delete part;
    }
    delete record;
    states.slots[s] = nullptr;
  }
  states.slots.Release();
  inputRows.Release();
}

void SingleActor::AllocateInputRows() {
  inputRows.GrowWithNew(kStateCount);
  for (int32_t& count : acceptedInputs) count = 0;
  rowsMade = 1;
}

void SingleActor::SetInputResponse(int8_t s, int8_t input, uint8_t flag) {
  if (s < 0 || s >= kStateCount || input < 0 || input >= kInputCount) return;
  // Rows are made on the first flag set, so InputRow gives null until then.
  if (rowsMade == 0) AllocateInputRows();
  OnOffMovement* row = inputRows[s];
  if (row->flags[input] == flag) return;
  // acceptedInputs counts zero flags: a change to 0 adds one, and any other change takes one off;
  // an unchanged flag has already returned above.
  if (flag == 0) acceptedInputs[s] += 1;
  else acceptedInputs[s] -= 1;
  row->flags[input] = flag;
}

const OnOffMovement* SingleActor::InputRow(int32_t s) const {
  if (rowsMade == 0 || s < 0 || s >= inputRows.count) return nullptr;
  return inputRows[s];
}

ChildrenData* SingleActor::StateRecord(int32_t s) const {
  if (s < 0 || s >= states.slots.count) return nullptr;
  return states.slots[s];
}

ChildrenData* SingleActor::CurrentState() const { return StateRecord(state); }

void SingleActor::AddStatePart(Animation* part, int8_t s, int32_t dx, int32_t dy,
                               int32_t collisionClass, int32_t heightAdjustment,
                               int32_t collisionOff) {
  if (part == nullptr || s < 0 || s >= states.slots.count) return;
  ChildrenData* record = states.slots[s];
  if (record == nullptr) {
    record = new ChildrenData;
    states.slots[s] = record;
  }
  const int32_t k = record->partCount;
  if (k >= kPartsPerState) return;
  record->animation[k] = part;
  record->dx[k] = dx;
  record->dy[k] = dy;
  record->collisionClass[k] = collisionClass;
  record->collisionOff[k] = collisionOff;
  // Example: a part 40 high with heightAdjustment -6 is recorded as 34 high.
  record->height[k] = part->height + heightAdjustment;
  record->width[k] = part->width;
  record->partCount = k + 1;
  // The first state given a part becomes current; SetState succeeds here since animation[0] is now
  // set.
  if (state == kNoState) SetState(s);
}

bool SingleActor::SetState(int8_t s) {
  ChildrenData* record = StateRecord(s);
  if (record == nullptr || record->partCount < 1 || record->animation[0] == nullptr) return false;
  state = s;
  for (int32_t k = 0; k < record->partCount && k < kPartsPerState; ++k) {
    Animation* part = record->animation[k];
    if (part == nullptr) continue;
    part->currentFrame = 0;
    part->ticksLeft = part->frames.count > 0 && part->frames[0] != nullptr ? part->frames[0]->duration : 0;
  }
  animation = record->animation[0];
  part1Width = record->width[0];
  part1CollisionOff = record->collisionOff[0];
  // collisionOffAddress points into the record, so CurrentCollisionOff sees later changes to the
  // switch, while part1CollisionOff is a copy taken now.
  collisionOffAddress = &record->collisionOff[0];
  part1CollisionClass = record->collisionClass[0];
  return true;
}

void SingleActor::PlayIdle() {
  switch (state) {
    case 4:
      SetState(9);
      break;
    case 3:
      SetState(10);
      break;
    case 0: {
      // For a non-negative Rand(), r is 0..999: state 14 takes 40 percent of the range, 15 takes
      // 30, 13 takes 25 and 12 takes 5.
      const int32_t r = Rand() % 1000;
      if (r < 400) SetState(14);
      else if (r < 700) SetState(15);
      else if (r < 950) SetState(13);
      else SetState(12);
      break;
    }
    default:
      break;
  }
}

void SingleActor::AdvanceParts(int32_t self, int32_t px, int32_t py) {
  const ChildrenData* atStart = CurrentState();
  if (atStart == nullptr) return;
  const int32_t parts = std::min(atStart->partCount, kPartsPerState);
  for (int32_t k = 1; k < parts; ++k) {
    ChildrenData* record = CurrentState();
    if (record == nullptr || k >= record->partCount) return;
    if (Animation* part = record->animation[k]; part != nullptr) {
      part->CountDownTick();
      if (part->ticksLeft <= 0) part->Advance();
    }
    record = CurrentState();  // a frame event may have changed the state
    if (record == nullptr || k >= record->partCount) return;
    // Offsets accumulate: with px 100, dx[1] 10 and dx[2] 5, part 2 sits at 110 and part 3 at 115,
    // each clamped to the position limit.
    px = MovedPosition(px, record->dx[k]);
    py = MovedPosition(py, record->dy[k]);
    // A box is added only while the part's collision switch is 0, and the switch's address is
    // passed along with it.
    if (record->collisionOff[k] == 0 && record->animation[k] != nullptr) {
      CollisionGrid::AddBox(record->animation[k], px, py, self, record->collisionClass[k],
                            &record->collisionOff[k]);
    }
  }
}
