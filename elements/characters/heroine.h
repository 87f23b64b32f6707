// The heroine (element type PELA): her forty numbered states, the gun flash
// in the slot after hers and the 55 shot objects of her four weapon pools in
// the slots after that. Her only message entries are kind replies: every
// contact is handled by the other side's action.
#pragma once
#include <cstdint>

class MultiActor;
class SingleActor;
struct ScreenRecord;

// Her states that the player control and the fixtures rely on.
constexpr int8_t kHeroineFront = 0;
constexpr int8_t kHeroineWalkingLeft = 1;
constexpr int8_t kHeroineWalkingRight = 2;
constexpr int8_t kHeroineFacingLeft = 3;
constexpr int8_t kHeroineFacingRight = 4;
constexpr int8_t kHeroineTurnRightToFront = 9;
constexpr int8_t kHeroineTurnLeftToFront = 10;
constexpr int8_t kHeroineTeleportIn = 18;
constexpr int8_t kHeroineTeleportOut = 19;

// The gun flash's slot after the heroine's.
constexpr int32_t kGunFlashOffset = 1;

// The element builder of PELA. params: 0 = the starting state (low byte,
// signed); 1 to 4 = ammunition counts, which only the attempt reset loads.
void BuildHeroine(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// The heroine of the current scene, or null when the screen has none.
SingleActor* HeroineActor();

// The attempt reset of a PELA record: her state, inputs and place, the
// ammunition counts, the gun flash, every shot back in its pool, the
// selected weapon and the single-shot rule.
void ResetHeroine(MultiActor& scene, int32_t slot, const ScreenRecord& record,
                  const int32_t* params);
