/*
 * Builds the heroine from kStates, where each state has up to three parts and frame events on the
 * first part's animation. Her gun flash goes in the next slot and the weapon pools after it.
 * BuildHeroine records her slot in HeroineSlot, defines her kind entries and sets the inputs her
 * states accept. ResetHeroine, at each attempt, restores her state, inputs and position, loads the
 * weapon counts from params and hides the flash. It then rearms every shot actor in the weapon
 * pools and selects the first weapon with a positive count.
 */
#include "elements/characters/heroine.h"

#include "elements/characters/element_builder.h"
#include "elements/characters/frame_events.h"
#include "elements/characters/weapon_actor.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "game/screen_archive.h"

namespace {

using namespace frame_event;

// Three is the longest events list, as in state 18; shorter lists are zero-filled, which supplies
// the code-0 end.
constexpr size_t kMaxEvents = 3;

// animation 0 marks an unused part; the zero-filled trailing parts end each state's list.
struct HeroinePart {
  int32_t animation;  // 0: no part
  int32_t dx, dy;
  int32_t height;
};

// off is passed to every part of the state alike.
struct HeroineState {
  int8_t state;
  int32_t off;
  HeroinePart parts[3];
  FrameEvent events[kMaxEvents];  // on the first part's animation; ended by code 0
};

// State 0 comes first, so it is the first current state.
const HeroineState kStates[] = {
    {0, 0, {{197, 0, 0, 0}, {188, 2, 15, 0}, {198, 0, 5, 1}}, {}},
    {1, 0, {{206, 0, 0, 0}, {205, 0, 14, 0}, {207, 3, 5, 1}}, {}},
    {2, 0, {{209, 0, 0, 0}, {208, 2, 14, 0}, {210, -1, 5, 1}}, {}},
    {3, 0, {{2, 0, 0, 0}}, {}},
    {4, 0, {{3, 0, 0, 0}}, {}},
    {5, 0, {{201, 0, 0, 0}, {202, 2, 20, 1}}, {{kLastFrame, To(4)}}},
    {6, 0, {{195, 0, 0, 0}, {196, 2, 20, 1}}, {{kLastFrame, To(2)}}},
    {7, 0, {{213, 0, 0, 0}, {214, 2, 20, 1}}, {{kLastFrame, To(3)}}},
    {8, 0, {{193, 0, 0, 0}, {194, 2, 20, 1}}, {{kLastFrame, To(1)}}},
    {9, 0, {{211, 0, 0, 0}, {212, 2, 20, 1}}, {{kLastFrame, MsgGotoStateA}}},
    {10, 0, {{199, 0, 0, 0}, {200, 2, 20, 1}}, {{kLastFrame, MsgGotoStateA}}},
    {11, 0, {{1, 0, 0, 0}, {198, 2, 20, 1}}, {{kLastFrame, To(0)}}},
    {12, 0, {{14, 0, 0, 0}, {198, 2, 20, 1}}, {{kLastFrame, To(0)}}},
    {13, 0, {{334, 0, 0, 0}, {335, 3, 20, 1}}, {{kLastFrame, To(0)}}},
    {14, 0, {{336, 0, 0, 0}, {337, 3, 20, 1}}, {{kLastFrame, To(0)}}},
    {15, 0, {{277, 0, 0, 0}, {198, 2, 20, 1}}, {{kLastFrame, To(0)}}},
    {18, 1, {{326, 0, 0, 0}}, {{0, Sound(26)}, {kLastFrame, To(0)}, {kLastFrame, Right(1)}}},
    {19, 1, {{327, 0, 0, 0}}, {{0, Sound(26)}, {kLastFrame, MsgChallengeComplete}, {kLastFrame, Compound(MsgSetHidden, 1)}}},
    {22, 1, {{215, 0, 0, 0}}, {{0, Sound(29)}, {kLastFrame, To(0)}}},
    {23, 0, {{216, 0, 0, 0}}, {{0, Sound(29)}, {kLastFrame, To(0)}}},
    {35, 1, {{299, 0, 0, 0}}, {{kLastFrame, To(3)}, {kLastFrame, Right(2)}, {kLastFrame, Up(1)}}},
    {36, 1, {{302, 0, 0, 0}}, {{kLastFrame, To(4)}, {kLastFrame, Up(1)}}},
    {37, 1, {{297, 0, 0, 0}}, {{kLastFrame, To(3)}, {kLastFrame, Right(2)}, {kLastFrame, Up(1)}}},
    {38, 1, {{300, 0, 0, 0}}, {{kLastFrame, To(4)}, {kLastFrame, Up(1)}}},
    {39, 1, {{298, 0, 0, 0}}, {{0, Sound(37)}, {kLastFrame, To(3)}, {kLastFrame, Right(2)}}},
    {40, 1, {{301, 0, 0, 0}}, {{0, Sound(37)}, {kLastFrame, To(4)}, {kLastFrame, Left(2)}}},
    {41, 1, {{296, 0, 0, 0}}, {{kLastFrame, To(4)}, {kLastFrame, Down(1)}}},
    {42, 1, {{293, 0, 0, 0}}, {{kLastFrame, To(3)}, {kLastFrame, Down(1)}}},
    {43, 0, {{294, 0, 0, 0}}, {{kLastFrame, To(4)}, {kLastFrame, Down(1)}}},
    {44, 0, {{291, 0, 0, 0}}, {{kLastFrame, To(3)}, {kLastFrame, Down(1)}}},
    {45, 0, {{295, 0, 0, 0}}, {{12, Sound(17)}, {kLastFrame, To(4)}}},
    {46, 0, {{292, 0, 0, 0}}, {{12, Sound(17)}, {kLastFrame, To(3)}, {kLastFrame, Right(4)}}},
    {47, 0, {{227, 0, 0, 0}}, {{kLastFrame, To(3)}}},
    {48, 0, {{229, 0, 0, 0}}, {{kLastFrame, To(4)}}},
    {49, 1, {{165, 0, 0, 0}}, {}},
    {50, 1, {{164, 0, 0, 0}}, {}},
    {51, 0, {{161, 0, 0, 0}}, {{kLastFrame, To(3)}}},
    {52, 0, {{162, 0, 0, 0}}, {{kLastFrame, To(4)}}},
    {64, 0, {{275, 0, 0, 0}}, {{kLastFrame, To(4)}, {kLastFrame, Down(2)}}},
    {65, 0, {{274, 0, 0, 0}}, {{kLastFrame, To(3)}, {kLastFrame, Down(2)}}},
};

// The gun flash: one part per state, never colliding; each play ends hidden
// and frozen.
constexpr struct {
  int8_t state;
  int32_t animation;
} kFlashStates[] = {{1, 148}, {2, 149}, {3, 146}, {4, 147}};
// The flash's insert layer is fixed, whatever layer the heroine is built in.
constexpr int8_t kFlashRank = 4;
// Both events fire at the last frame, so each play leaves the flash hidden and frozen.
constexpr FrameEvent kFlashEvents[] = {{kLastFrame, Compound(MsgSetHidden, 1)},
                                       {kLastFrame, Compound(MsgSetFrozen, 1)}};

// The flash starts in state 2 at her x - 7, y + 2, and is frozen and hidden after it is inserted.
void BuildGunFlash(int32_t slot, const SingleActor& heroine) {
  SingleActor* flash = ElementActor(slot);
  if (flash == nullptr) return;
  for (const auto& f : kFlashStates) {
    Animation* animation = AddElementPart(flash, f.state, f.animation, kClassBarrier, 0, 0, 0, 1);
    AddFrameEvents(animation, slot, kFlashEvents);
  }
  flash->SetState(2);
  flash->SetX(heroine.GetX() - 7);
  flash->SetY(heroine.GetY() + 2);
  ElementMessages(slot);
  ElementInsert(slot, kFlashRank);
  flash->SetFrozen(1);
  flash->SetHidden(1);
}

// Same low-byte rule as the creature's start state; null params give kHeroineFront.
int8_t StartState(const int32_t* params) {
  return params != nullptr ? int8_t(uint32_t(params[0]) & 0xFFu) : kHeroineFront;
}

// The inputs her states accept when she is built and at every attempt start.
void AcceptHeroineInputs(SingleActor* heroine, bool idleStates) {
  // States 1 to 4 accept left, right and fire, and state 0 accepts left and right. States 11 to 15
  // accept left and right only at build, since the reset passes false and leaves them as they are.
  for (int8_t s = 1; s <= 4; ++s) {
    SetElementInputs(heroine, s, {InputLeft, InputRight, InputFire}, kInputAccepted);
  }
  SetElementInputs(heroine, 0, {InputLeft, InputRight}, kInputAccepted);
  if (!idleStates) return;
  for (int8_t s = 11; s <= 15; ++s) {
    SetElementInputs(heroine, s, {InputLeft, InputRight}, kInputAccepted);
  }
}

}  // namespace

SingleActor* HeroineActor() { return ElementActor(HeroineSlot); }

void BuildHeroine(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* heroine = ElementActor(slot);
  if (heroine == nullptr) return;
  // HeroineSlot is what HeroineActor and the creature catch rules read.
  HeroineSlot = slot;
  for (const HeroineState& s : kStates) {
    Animation* first = nullptr;
    // The second part's offset counts from her position, the third's from the second's place.
    for (const HeroinePart& p : s.parts) {
      // Parts stop at the first animation 0.
      if (p.animation == 0) break;
      Animation* a = AddElementPart(heroine, s.state, p.animation, kClassHeroine, p.dx, p.dy,
                                    p.height, s.off);
      if (first == nullptr) first = a;
    }
    // Events go on the first part only. A state with no part leaves first null, which
    // AddFrameEvents ignores.
    AddFrameEvents(first, slot, s.events);
  }
  // She answers barrier, touch and creature queries as MsgIsHeroine, the message the creature's
  // action entry is defined on.
  DefineKindEntry(slot, MsgIsBarrier, MsgIsHeroine);
  DefineKindEntry(slot, MsgTouch, MsgIsHeroine);
  DefineKindEntry(slot, MsgIsGunk, MsgIsHeroine);
  ElementInsert(slot, layer);
  heroine->SetState(StartState(params));
  AcceptHeroineInputs(heroine, true);
  heroine->SetX(x);
  heroine->SetY(y);
  // The flash takes slot + kGunFlashOffset and the weapon pools start one slot past it;
  // ResetHeroine walks the same slots.
  BuildGunFlash(slot + kGunFlashOffset, *heroine);
  BuildWeaponPools(slot + kGunFlashOffset + 1);
}

void ResetHeroine(MultiActor& scene, int32_t slot, const ScreenRecord& record,
                  const int32_t* params) {
  SingleActor* heroine = scene.GetActor(slot);
  // params must be present, since words 1 to 4 are read below.
  if (heroine == nullptr || params == nullptr) return;
  heroine->SetState(StartState(params));
  AcceptHeroineInputs(heroine, false);
  heroine->SetX(record.x);
  heroine->SetY(record.y);

  // Weapon slots 3 and 2 take parameters 3 and 4 crosswise.
  const int32_t counts[kWeaponCount] = {params[1], params[2], params[4], params[3]};
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    if (WeaponClass* weapon = WeaponOfSlot(m); weapon != nullptr) weapon->SetCount(counts[m]);
  }

  if (SingleActor* flash = scene.GetActor(slot + kGunFlashOffset); flash != nullptr) {
    flash->SetFrozen(1);
    flash->SetHidden(1);
  }

  // next moves one slot per pool entry, weapon after weapon, from just past the flash. It advances
  // even when a slot has no actor, so later weapons stay aligned with their slots.
  int32_t next = slot + kGunFlashOffset + 1;
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    WeaponClass* weapon = WeaponOfSlot(m);
    for (int32_t k = 0; k < WeaponSlotTable[m][SlotPoolSize]; ++k, ++next) {
      if (SingleActor* shot = scene.GetActor(next); shot != nullptr) {
        shot->SetState(1);
        shot->SetHidden(1);
        shot->SetFrozen(1);
      }
      // The entry is marked ready even when its slot has no actor.
      if (weapon != nullptr) weapon->SetActorReady(next, 1);
    }
  }

  // Weapon 0 is selected when no weapon has a positive count. With counts 0, 0, 5, 2, weapon 2 is
  // selected.
  int8_t selected = 0;
  for (int8_t m = 0; m < kWeaponCount; ++m) {
    const WeaponClass* weapon = WeaponOfSlot(m);
    if (weapon != nullptr && weapon->GetCount() > 0) {
      selected = m;
      break;
    }
  }
  SelectWeapon(selected);
  // Every listed weapon that exists gets SetSingleShot(1) at each reset.
  for (int32_t m : {0, 1, 3, 2}) {
    if (WeaponClass* weapon = WeaponOfSlot(m); weapon != nullptr) weapon->SetSingleShot(1);
  }
}
