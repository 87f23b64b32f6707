/*
 * Turns the held logical inputs into actor behaviour once a frame. InputFlags are all set to 1
 * (not held), then the polled devices run, and the flags are copied. Each actor whose current
 * state accepts inputs filters them through that state's input row. Fire drives the selected
 * weapon, and up and down become messages the actor sends to itself. Left or right either sets a
 * new state from the direction table or is sent as a message. Esc ends the frame before any actor
 * is touched, and acting on an input clears HeroineIdleCounter.
 */
#include "elements/characters/player_control.h"

#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/keyboard_interrupt.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "platform/machine.h"

int32_t StopWalkOnRelease = 1;

namespace {

constexpr int32_t kEscMakeCode = 1;
constexpr int8_t kNoChange = -1;
constexpr int8_t kSendsInput = -2;  // the state takes the direction as a message

struct DirectionRow {
  int8_t left;
  int8_t right;
};

// The direction table by the state the actor was in when the frame began.
DirectionRow Directions(int8_t s) {
  // For example, an actor facing left (3) goes to walking left (1) when left is held, and to 5
  // when right is held.
  switch (s) {
    case 0:
    case 12:
    case 13:
    case 14:
    case 15:
      return {8, 6};
    case 1:
      return {kNoChange, 5};
    case 2:
      return {7, kNoChange};
    case 3:
      return {1, 5};
    case 4:
      return {7, 2};
    case 28:
      return {kSendsInput, kSendsInput};
    default:
      return {kNoChange, kNoChange};
  }
}

// A flag of 0 means held, so 0 is the active value.
bool Active(const int32_t* inputs, int32_t k) { return inputs[k] == 0; }

void ApplyDirection(int32_t index, SingleActor* actor, int8_t to, MessageCode message) {
  if (to == kSendsInput) DispatchMessage(index, index, message);
  else if (to != kNoChange) actor->SetState(to);
  // The counter is cleared even for kNoChange, so holding a direction the state ignores still
  // counts as activity.
  HeroineIdleCounter = 0;
}

}  // namespace

int32_t ProcessPlayerInput() {
  for (int32_t k = 0; k < kLogicalInputCount; ++k) InputFlags[k] = 1;
  for (InputProcessControl* device = DeviceList; device != nullptr; device = device->next) {
    if (device->GetState() == kDevicePolled) device->Poll();
  }
  int32_t inputs[kLogicalInputCount];
  // Every actor below reads this one snapshot of the flags.
  for (int32_t k = 0; k < kLogicalInputCount; ++k) inputs[k] = InputFlags[k];

  if (Active(inputs, InputEscape)) {
    // The key's release (or any other key) replaces its make code.
    while (LastScanCode == kEscMakeCode) pc::Idle();
    return kPlayerLeaves;
  }

  MultiActor* scene = CurrentMultiActor;
  if (scene == nullptr) return 0;
  // The count is read once, so the loop visits only the actors in use when the frame began.
  const int32_t n = scene->actorsInUse;
  for (int32_t i = 0; i < n; ++i) {
    SingleActor* actor = scene->GetActor(i);
    if (actor == nullptr) continue;
    const int8_t s = actor->GetState();
    // Bad states and states with no accepted input are skipped before s is used as an index.
    if (s < 0 || s >= kStateCount || actor->acceptedInputs[s] < 1) continue;

    int32_t m[kLogicalInputCount];
    // An actor without input rows gets 1 in every entry of m, so it reacts to no input.
    const OnOffMovement* row = actor->rowsMade != 0 ? actor->InputRow(s) : nullptr;
    for (int32_t k = 0; k < kLogicalInputCount; ++k) m[k] = row != nullptr ? row->flags[k] : 1;

    if (m[InputFire] == 0) {
      // Fire goes to the currently selected weapon with this actor's index. fires is worked out
      // before ApplyTrigger, which may change the latch. A held trigger on a single-shot weapon
      // whose latch is set therefore does not count as activity.
      if (WeaponClass* weapon = WeaponOfSlot(GetSelectedWeapon()); weapon != nullptr) {
        const bool fire = Active(inputs, InputFire);
        const bool fires = fire && (weapon->triggerLatch == 0 || weapon->singleShot == 0);
        weapon->ApplyTrigger(i, fire);
        if (fires) HeroineIdleCounter = 0;
      }
    }

    if (Active(inputs, InputUp) && m[InputUp] == 0) {
      DispatchMessage(i, i, MsgInputUp);
      HeroineIdleCounter = 0;
    }
    if (Active(inputs, InputDown) && m[InputDown] == 0) {
      DispatchMessage(i, i, MsgInputDown);
      HeroineIdleCounter = 0;
    }

    // Left wins when both directions are held. The release rule runs only when neither direction
    // is accepted.
    const DirectionRow directions = Directions(s);
    if (Active(inputs, InputLeft) && m[InputLeft] == 0) {
      ApplyDirection(i, actor, directions.left, MsgInputLeft);
    } else if (Active(inputs, InputRight) && m[InputRight] == 0) {
      ApplyDirection(i, actor, directions.right, MsgInputRight);
    } else if (i == HeroineSlot && StopWalkOnRelease == 1) {
      // The state is read again because the up or down messages above may have changed it. Walking
      // left (1) becomes facing left (3), and walking right (2) becomes facing right (4).
      const int8_t now = actor->GetState();
      if (now == 1) actor->SetState(3);
      else if (now == 2) actor->SetState(4);
    }
  }
  return 0;
}
