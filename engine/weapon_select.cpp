/*
 * Turns weapon keys and the next-weapon input into slot changes, redrawing the status-bar markers:
 * 0 for the newly selected slot, 1 for the slot left.
 */
#include "engine/weapon_select.h"

#include "engine/status_bar.h"
#include "engine/weapon_class.h"

void SelectWeaponFromKey(int32_t slot) {
  WeaponClass* weapon = WeaponOfSlot(slot);
  if (weapon == nullptr) return;
  const int32_t old = GetSelectedWeapon();
  SelectWeapon(int8_t(slot));
  if (old != slot) {
    DrawWeaponMarker(slot, 0);
    DrawWeaponMarker(old, 1);
  }
  DrawCounter(weapon->GetCount(), WeaponSlotTable[slot][SlotStatusBarX]);
}

bool SelectNextArmedWeapon() {
  if (EngineWeapons == nullptr) return false;
  const int32_t old = GetSelectedWeapon();
  for (int32_t j = 1; j <= kWeaponCount; ++j) {
    // j from 1 to 4 visits the other slots, then the selected one: old 2 gives 3, 0, 1, 2.
    const int32_t k = ((old + j) % kWeaponCount + kWeaponCount) % kWeaponCount;
    WeaponClass* weapon = WeaponOfSlot(k);
    if (weapon == nullptr || weapon->GetCount() <= 0) continue;
    DrawWeaponMarker(old, 1);
    DrawWeaponMarker(k, 0);
    SelectWeapon(int8_t(k));
    return true;
  }
  return false;
}
