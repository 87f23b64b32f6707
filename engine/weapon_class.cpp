/*
 * Holds the weapon state the engine shares: a per-slot table of offsets, status-bar positions and
 * pool sizes, the selected slot, the weapons array and the creature pool list. Each WeaponClass
 * owns a pool list of actor entries, and its pool methods forward to the free functions, which
 * scan the list in index order and pass by null cells. ApplyTrigger turns fire held over several
 * frames into one MsgFireWeapon per press when singleShot is set, or one per frame when it is
 * zero.
 */
#include "engine/weapon_class.h"

#include "engine/emessage.h"

const int32_t WeaponSlotTable[kWeaponCount][5] = {
    {17, 6, 2, 158, 30},    // Flamer
    {18, -4, 3, 206, 15},   // Machine Gun
    {15, -24, 0, 254, 5},   // Stasis Beam
    {16, -24, 1, 302, 5},   // Laser Cannon
};

int8_t SelectedWeapon = 0;
WeaponClass* EngineWeapons = nullptr;
PoolList* GunkPoolList = nullptr;

WeaponClass::~WeaponClass() { poolList.Release(); }

int32_t WeaponClass::FirstReadyActor() const { return FirstReadyPoolActor(&poolList); }

void WeaponClass::SetActorReady(int32_t actor, uint8_t ready) {
  SetPoolActorReady(&poolList, actor, ready);
}

void WeaponClass::ApplyTrigger(int32_t actor, bool fireActive) {
  if (!fireActive) {
    triggerLatch = 0;
    return;
  }
  // Example: singleShot 1 and fire held for three frames: the first call sends the message and
  // sets the latch, the next two return here, and releasing fire clears the latch for the next
  // press.
  if (triggerLatch != 0 && singleShot != 0) return;
  DispatchMessage(actor, actor, MsgFireWeapon);
  triggerLatch = 1;
}

int32_t FirstReadyPoolActor(const PoolList* list) {
  if (list == nullptr) return -1;
  for (int32_t i = 0; i < list->count; ++i) {
    const PoolEntry* entry = (*list)[i];
    if (entry != nullptr && entry->ready == 1) return entry->actor;
  }
  return -1;
}

void SetPoolActorReady(PoolList* list, int32_t actor, uint8_t ready) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->count; ++i) {
    PoolEntry* entry = (*list)[i];
    if (entry != nullptr && entry->actor == actor) {
      entry->ready = ready;
      return;
    }
  }
}

void ClearPoolList(PoolList* list) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->count; ++i) {
    // Each entry is deleted before the list's own cells are released.
    delete (*list)[i];
    (*list)[i] = nullptr;
  }
  list->Release();
}

void SelectWeapon(int8_t slot) { SelectedWeapon = slot; }

int8_t GetSelectedWeapon() { return SelectedWeapon; }

WeaponClass* WeaponOfSlot(int32_t slot) {
  // A slot of -1 or kWeaponCount and above gives null instead of indexing outside the weapons.
  if (EngineWeapons == nullptr || slot < 0 || slot >= kWeaponCount) return nullptr;
  return &EngineWeapons[slot];
}
