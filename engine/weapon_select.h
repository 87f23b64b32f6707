// Weapon selection by the input devices, shown on the status bar.
#pragma once
#include <cstdint>

// A weapon key of slot k: selects it, redraws both markers when the slot
// changes and the slot's count every time. Nothing before the weapons exist.
void SelectWeaponFromKey(int32_t slot);
// The next slot after the selected one (wrapping, the selected one last)
// whose weapon has ammunition; false when none has or there are no weapons.
bool SelectNextArmedWeapon();
