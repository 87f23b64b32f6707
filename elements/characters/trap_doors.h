// Trap doors between two floors. TD_PELA is the heroine's: standing on it
// she drops 36 pixels with down, standing under it she climbs with up;
// a creature on its upper side blocks it. TD_GUNK is the creatures': it
// takes every n-th creature arriving from above (and, counted apart, from
// below) through, 36 pixels for a tall door, 13 for a short one. Each door
// is a hidden controller (collision box, counts, entries) in its slot and
// two door objects in slot + 1 and slot + 2 that play once when unfrozen.
#pragma once
#include <cstdint>
#include <string>

class MultiActor;
struct ScreenRecord;

// Controller states: idle, a pass down, a pass up.
constexpr int8_t kDoorIdle = 0;
constexpr int8_t kDoorPassingDown = 23;
constexpr int8_t kDoorPassingUp = 22;

// The element builder of TD_PELA. params: 0 = the state a puddle lying on
// the door's upper side falls into.
void BuildTdPela(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// The element builder of TD_GUNK. params: 0 and 1 = every how many
// creatures arriving from above and from below one is taken; 2 and 3 = the
// state one takes after going down and after going up; 4 = 6 to squash
// puddles to the right, else to the left; 5 = 8 for a tall door.
void BuildTdGunk(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// TD_PELA's actions (CurrentPairSelf the controller; the heroine is the
// actor at HeroineSlot). Each returns -1; without a heroine the heroine's
// two do nothing.
// A creature on the door's upper side: a puddle falls through; a walker is
// turned from a door in use, or blocks an idle one.
int32_t CheckGunkAtHeroineDoor();
// The heroine touches the door: a pass goes on or ends, and down (above) or
// up (below) is armed while she stands in range.
int32_t CheckHeroineAtDoor();
// Down or up pressed: she turns to the front first if she must, then drops
// or climbs.
int32_t TakeHeroineThroughDoor();

// TD_GUNK's action: counts, takes and passes creatures, turns others away
// from a door in use and squashes puddles on it. Returns -1.
int32_t TakeGunkThroughDoor();

// The attempt resets.
void ResetTdPela(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);
void ResetTdGunk(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);

// The record checks: TD_PELA's p0 and TD_GUNK's p2 and p3 name creature states.
std::string CheckTdPelaRecord(const int32_t* params, int32_t count);
std::string CheckTdGunkRecord(const int32_t* params, int32_t count);
