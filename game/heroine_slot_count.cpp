// The heroine row's extra slots, set once during the program's start-up: her
// effect object and her four pools of shot objects.
#include "engine/weapon_class.h"
#include "game/element_type_table.h"

void InitHeroineSlotCount() {
  int32_t slots = 1;  // the effect object after her own slot
  for (int32_t weapon = 0; weapon < kWeaponCount; ++weapon) {
    slots += WeaponSlotTable[weapon][SlotPoolSize];
  }
  ElementTypeTable[kTypePela - 1].extraSlots = slots;
}
