// The heroine's four weapons and the pool lists of shot objects and creatures.
#pragma once
#include <cstdint>

#include "engine/growable_array.h"

// One member of a pool: an actor of the current scene and whether it is free.
struct PoolEntry {
  int32_t actor = -1;
  uint8_t ready = 0;  // 1 = in the pool, free to be taken
};

using PoolList = GrowableArray<PoolEntry*>;

constexpr int32_t kWeaponCount = 4;

class WeaponClass {
 public:
  WeaponClass() = default;
  WeaponClass(const WeaponClass&) = delete;
  WeaponClass& operator=(const WeaponClass&) = delete;
  ~WeaponClass();

  int32_t GetCount() const { return ammunition; }
  void SetCount(int32_t n) { ammunition = n; }
  void SetSingleShot(uint8_t flag) { singleShot = flag; }
  // The actor of the first ready entry of the pool, -1 when none is ready.
  int32_t FirstReadyActor() const;
  // The first entry with that actor takes the ready byte; nothing when none has it.
  void SetActorReady(int32_t actor, uint8_t ready);
  // The trigger rule for one input-driven actor in one frame: with fire
  // active, sends MsgFireWeapon to the actor (as its own sender) and sets the
  // latch, unless the latch and the single-shot flag are both set; with fire
  // idle, clears the latch. The message's result is not looked at.
  void ApplyTrigger(int32_t actor, bool fireActive);

  int32_t ammunition = 0;
  uint8_t triggerLatch = 0;
  uint8_t singleShot = 1;
  int32_t hitsPerShot = 1;
  PoolList poolList;
};

// The same two operations on a bare pool list (empty cells are passed by).
int32_t FirstReadyPoolActor(const PoolList* list);
void SetPoolActorReady(PoolList* list, int32_t actor, uint8_t ready);
// Deletes every entry of a pool list and frees its cells.
void ClearPoolList(PoolList* list);

// Per weapon slot: y offset, x offset, portal y offset, status-bar x, pool size.
enum WeaponSlotColumn { SlotYOffset = 0, SlotXOffset, SlotPortalYOffset, SlotStatusBarX, SlotPoolSize };
extern const int32_t WeaponSlotTable[kWeaponCount][5];

// The selected weapon slot, 0 to 3.
extern int8_t SelectedWeapon;
void SelectWeapon(int8_t slot);
int8_t GetSelectedWeapon();

// The four weapons (made at engine start) and the creature pool list.
extern WeaponClass* EngineWeapons;
extern PoolList* GunkPoolList;

// The weapon of a slot, or null (no weapons, or a slot outside 0 to 3).
WeaponClass* WeaponOfSlot(int32_t slot);
