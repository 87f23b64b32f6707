// The shots of the heroine's four weapons: scene objects of collision class
// 64 kept in the weapons' pools. A shot is launched by the engine's fire
// behaviour, flies by its own animation, stops at a barrier with an impact
// play, acts on the creatures it meets by its weapon and goes back to its
// pool.
#pragma once
#include <cstdint>

class SingleActor;

// One shot of a weapon's pool: an ordinary scene object of the heroine's
// slots, entered in its weapon's pool list.
using WeaponActor = SingleActor;

// Weapon slots.
constexpr int32_t kFlamer = 0;
constexpr int32_t kMachineGun = 1;
constexpr int32_t kStasisBeam = 2;
constexpr int32_t kLaserCannon = 3;

// Updates a stasis shot holds a creature on its frame.
constexpr int32_t kStasisTicks = 1080;

// Builds the four pools in the slots from `firstSlot` on (the slots after
// the heroine's gun flash): every weapon's pool list is emptied and refilled
// with its shots, and the weapons get their hits per shot. Returns the slot
// after the last shot.
int32_t BuildWeaponPools(int32_t firstSlot);

// The number of shot slots of the four pools together.
int32_t WeaponPoolSlots();

// A shot (CurrentPairSelf) meets a creature (CurrentPairOther). Returns -1.
int32_t HitGunkWithWeapon();

// A shot (CurrentPairSelf) meets a barrier (CurrentPairOther): the impact
// play, held against the nearest barrier from where it came. Returns -1.
int32_t StopWeaponAtTarget();
