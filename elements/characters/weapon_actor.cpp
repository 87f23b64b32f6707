/*
 * Builds the shot objects of the four weapon pools and acts on a shot's contacts. BuildWeaponPools
 * clears every weapon's pool list. It then gives each weapon its run of consecutive slots from
 * WeaponSlotTable, appending each slot to the pool and building it from that weapon's kLooks row.
 * A built shot waits hidden and frozen at (300, 65). HitGunkWithWeapon and StopWeaponAtTarget then
 * act on creatures and barriers, reading the shot's VarA to VarF.
 */
#include "elements/characters/weapon_actor.h"

#include <initializer_list>
#include <utility>

#include "elements/characters/element_builder.h"
#include "elements/characters/frame_events.h"
#include "engine/emessage.h"
#include "engine/game_services.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"

namespace {

constexpr int8_t kShotLeft = 1;
constexpr int8_t kShotRight = 2;
constexpr int8_t kImpactLeft = 3;
constexpr int8_t kImpactRight = 4;
constexpr int8_t kRelaunchRight = 6;
constexpr int8_t kRelaunchLeft = 8;
constexpr int8_t kShotRank = 5;
constexpr int32_t kParkedX = 300;
constexpr int32_t kParkedY = 65;

// How a weapon's shot kills a creature: the dying state it gives it, and how
// far left it moves the creature, for a shot travelling left (states 1 and 3)
// and for one travelling otherwise. State 0: the weapon kills nothing.
struct KillPlay {
  int8_t leftState;
  int32_t leftShift;
  int8_t rightState;
  int32_t rightShift;
};

struct WeaponLooks {
  // These are animation ids for the flight, relaunch and impact plays. A single relaunch play
  // serves both directions.
  int32_t left, right, relaunch, impactLeft, impactRight;
  int32_t hitsPerShot;  // 0: keep what the weapon was made with
  int32_t impactRise;   // pixels the impact play sits higher than the flight
  int32_t impactSound;
  KillPlay kill;
};

// The rows are indexed by weapon number m and by a shot's VarD. For example, a left-moving shot of
// the last row gives a creature state 65 and moves it 12 left.
const WeaponLooks kLooks[4] = {
    {79, 80, 81, 82, 83, 0, 4, 52, {16, 4, 16, 4}},      // Flamer
    {159, 160, 158, 150, 151, 2, 4, 23, {30, 13, 63, 0}},  // Machine Gun
    {289, 290, 288, 263, 264, 200, 13, 46, {0, 0, 0, 0}},  // Stasis Beam: holds instead
    {21, 22, 108, 23, 24, 200, 14, 19, {65, 12, 64, 0}},   // Laser Cannon
};

Animation* AddShotState(WeaponActor* shot, int8_t state, int32_t id) {
  return AddElementPart(shot, state, id, kClassWeapon);
}

void AddAtLast(Animation* animation, int32_t slot, MessageCode code) {
  AddFrameEvent(animation, slot, {kLastFrame, code});
}

void BuildShot(int32_t slot, int32_t weapon) {
  WeaponActor* shot = ElementActor(slot);
  if (shot == nullptr) return;
  const WeaponLooks& looks = kLooks[weapon];
  // A machine-gun shot stays hidden in flight; StopWeaponAtTarget shows it at impact.
  const bool showsInFlight = weapon != kMachineGun;
  AddShotState(shot, kShotLeft, looks.left);
  AddShotState(shot, kShotRight, looks.right);
  Animation* relaunchLeft = AddShotState(shot, kRelaunchLeft, looks.relaunch);
  Animation* relaunchRight = AddShotState(shot, kRelaunchRight, looks.relaunch);
  Animation* impactLeft = AddShotState(shot, kImpactLeft, looks.impactLeft);
  Animation* impactRight = AddShotState(shot, kImpactRight, looks.impactRight);

  // A relaunch ends in the flight state of its direction, and for every weapon but the machine gun
  // it also unhides the shot.
  AddAtLast(relaunchLeft, slot, Compound(MsgSetState, kShotLeft));
  if (showsInFlight) AddAtLast(relaunchLeft, slot, Compound(MsgSetHidden, 0));
  AddAtLast(relaunchRight, slot, Compound(MsgSetState, kShotRight));
  if (showsInFlight) AddAtLast(relaunchRight, slot, Compound(MsgSetHidden, 0));
  // At an impact's end the shot freezes, hides and goes back to its weapon's pool. It also returns
  // to the flight state of its side.
  for (auto [impact, flight] : {std::pair{impactLeft, kShotLeft}, std::pair{impactRight, kShotRight}}) {
    AddAtLast(impact, slot, Compound(MsgSetFrozen, 1));
    AddAtLast(impact, slot, Compound(MsgSetHidden, 1));
    AddAtLast(impact, slot, Compound(MsgReturnToWeaponPool, weapon));
    AddAtLast(impact, slot, Compound(MsgSetState, flight));
  }

  // Every shot takes rank 5, whatever the layer of the element.
  ElementInsert(slot, kShotRank);
  shot->SetState(kShotLeft);
  shot->SetHidden(1);
  shot->SetFrozen(1);
  // Creatures and barriers are handled by actions. To a touch, the shot only replies that it is a
  // weapon.
  DefineActionEntry(slot, MsgIsGunk, &HitGunkWithWeapon);
  DefineActionEntry(slot, MsgIsBarrier, &StopWeaponAtTarget);
  DefineKindEntry(slot, MsgTouch, MsgIsWeapon);
  shot->SetX(kParkedX);
  shot->SetY(kParkedY);
}

}  // namespace

// Sums the pool sizes, giving the number of slots that BuildWeaponPools fills from its first slot.
int32_t WeaponPoolSlots() {
  int32_t n = 0;
  for (int32_t m = 0; m < kWeaponCount; ++m) n += WeaponSlotTable[m][SlotPoolSize];
  return n;
}

int32_t BuildWeaponPools(int32_t firstSlot) {
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    if (WeaponClass* weapon = WeaponOfSlot(m); weapon != nullptr) ClearPoolList(&weapon->poolList);
  }
  int32_t next = firstSlot;
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    WeaponClass* weapon = WeaponOfSlot(m);
    const int32_t size = WeaponSlotTable[m][SlotPoolSize];
    if (weapon != nullptr) weapon->poolList.Grow(size);
    // Slots run on across weapons. With pools of 3 and 4 from slot 10, weapon 0 gets slots 10 to
    // 12 and weapon 1 gets 13 to 16. A shot is built even when its weapon is missing, so the
    // numbering stays the same.
    for (int32_t k = 0; k < size; ++k, ++next) {
      if (weapon != nullptr) weapon->poolList.Append(new PoolEntry{next, 1});
      BuildShot(next, m);
    }
    // Only a nonzero hitsPerShot overrides the weapon's own value. Rows 1, 2 and 3 set 2, 200 and
    // 200, and row 0 keeps its own.
    if (weapon != nullptr && kLooks[m].hitsPerShot != 0) weapon->hitsPerShot = kLooks[m].hitsPerShot;
  }
  // Returns the first slot after the pools.
  return next;
}

int32_t HitGunkWithWeapon() {
  WeaponActor* shot = ElementActor(CurrentPairSelf);
  SingleActor* gunk = ElementActor(CurrentPairOther);
  if (shot == nullptr || gunk == nullptr) return -1;
  const int8_t cs = gunk->GetState();
  // Creatures in states 13, 17 and 28 are left untouched by the shot.
  if (cs == 13 || cs == 17 || cs == 28) return -1;
  // This runs before any of the checks below, so it happens even to a creature the shot then
  // spares.
  gunk->SetVarB(cs == 2 ? 6 : 8);

  const int8_t ss = shot->GetState();
  const int32_t cx = gunk->GetX();
  const bool rightward = ss == kShotRight || ss == kImpactRight;
  // After the shot has stopped at a barrier, creatures beyond the barrier's x in VarC are spared.
  // For example, with a barrier at 150 and the shot moving right, a creature at 160 is not hit.
  if (shot->VarB != 0) {
    if (rightward ? cx > shot->VarC : cx < shot->VarC) return -1;
  }
  // A nonzero VarE is a further bound. With VarF = 2, creatures at VarE or to its right are
  // spared; otherwise, those left of VarE are.
  if (shot->VarE != 0) {
    if (shot->VarF == 2 ? cx > shot->VarE - 1 : cx < shot->VarE) return -1;
  }

  // The stasis beam only sets the creature's countdown. It does not use up a hit or retire the
  // shot.
  if (shot->VarD == kStasisBeam) {
    gunk->SetTicksLeft(kStasisTicks);
    return -1;
  }
  // A VarD outside the weapon range would index past kLooks, so such a shot does nothing.
  if (shot->VarD < 0 || shot->VarD >= kWeaponCount) return -1;
  const KillPlay& kill = kLooks[shot->VarD].kill;
  const bool leftward = ss == kShotLeft || ss == kImpactLeft;
  gunk->SetState(leftward ? kill.leftState : kill.rightState);
  gunk->SetX(cx - (leftward ? kill.leftShift : kill.rightShift));
  if (const Animation* now = gunk->GetAnimation(); now != nullptr) {
    // The animation is read after SetState, so the height is that of the dying play. For example,
    // a play 20 high at y 100 moves the creature to 87.
    gunk->SetY(gunk->GetY() + 7 - now->height);
  }

  // VarA holds the hits the shot has left. With VarA 2, the first hit leaves 1 and the second
  // hides and freezes the shot and marks it ready in its weapon.
  const int32_t hits = shot->VarA - 1;
  if (hits > 0) {
    shot->VarA = hits;
  } else {
    shot->SetHidden(1);
    shot->SetFrozen(1);
    if (WeaponClass* weapon = WeaponOfSlot(shot->VarD); weapon != nullptr) {
      weapon->SetActorReady(CurrentPairSelf, 1);
    }
  }
  return -1;
}

int32_t StopWeaponAtTarget() {
  WeaponActor* shot = ElementActor(CurrentPairSelf);
  const SingleActor* target = ElementActor(CurrentPairOther);
  if (shot == nullptr || target == nullptr) return -1;
  const int8_t s = shot->GetState();
  // A flying shot switches to its impact play, while a shot already in impact keeps it.
  if (s == kShotRight) shot->SetState(kImpactRight);
  else if (s == kShotLeft) shot->SetState(kImpactLeft);
  const int32_t w = shot->part1Width;
  const int32_t tw = target->part1Width;
  const int32_t tx = target->GetX();
  const bool fromRight = s == kShotLeft || s == kImpactLeft;

  // On later contacts only a nearer target takes over. For example, a shot moving right that
  // stopped at 150 moves to a target at 140 but ignores one at 160.
  if (shot->VarB == 1) {
    if (fromRight ? shot->VarC > tx : shot->VarC < tx) return -1;
    shot->VarC = tx;
  } else {
    shot->VarC = tx;
    shot->VarB = 1;
    // The first contact lifts the shot by its weapon's impactRise and plays its impact sound. A
    // VarD out of range uses the stasis beam's row.
    const int32_t weapon = shot->VarD >= 0 && shot->VarD < kWeaponCount ? shot->VarD : kStasisBeam;
    if (weapon == kMachineGun) shot->SetHidden(0);
    shot->SetY(shot->GetY() - kLooks[weapon].impactRise);
    PlaySoundEntry(kLooks[weapon].impactSound);
  }
  // The shot is placed flush with the target. Moving left, it sits at the target's right edge (tx
  // + tw); moving right, its own width w to the left of tx.
  shot->SetX(fromRight ? tx + tw : tx - w);
  return -1;
}
