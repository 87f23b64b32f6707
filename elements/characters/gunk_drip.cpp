/*
 * Builds the drip, a single-part fixture whose action entry watches creatures. DripOntoGunk acts
 * only on a creature at the exact pixel for its walking direction. It lets CountdownTakes decide,
 * from the drip's VarB and VarA, whether this creature is taken. A taken creature starts sinking
 * with VarA holding the drop state and VarB the byte from the drip's VarC. VarA and VarB start
 * from params[0] and VarC holds params[1]; ResetGunkDrip restores VarB and VarC each attempt.
 */
#include "elements/characters/gunk_drip.h"

#include "elements/characters/creature_counts.h"
#include "elements/characters/element_builder.h"
#include "elements/characters/gunk.h"
#include "elements/characters/record_word_checks.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"

namespace {

constexpr int32_t kDripAnimation = 321;
// Where a walker passes the drip: its x against the drip's.
constexpr int32_t kRightWalkerOffset = -1;
// Example: a drip at x 40 meets a right walker at x 39 and a left walker at x 35.
constexpr int32_t kLeftWalkerOffset = -5;
// The taken creature's sinking ends in its drop.
constexpr int8_t kGunkSinkingRight = 9;
constexpr int8_t kGunkSinkingLeft = 10;
constexpr int8_t kGunkDropping = 20;

}  // namespace

void BuildGunkDrip(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* drip = ElementActor(slot);
  // Both parameter words are read below, so null params leave the slot unbuilt.
  if (drip == nullptr || params == nullptr) return;
  AddElementPart(drip, 0, kDripAnimation, kClassCreatureFixture);
  ElementInsert(slot, layer);
  drip->SetState(0);
  drip->SetX(x);
  drip->SetY(y);
  drip->VarA = params[0];
  drip->VarB = params[0];
  drip->VarC = params[1];
  DefineActionEntry(slot, MsgIsGunk, &DripOntoGunk);
}

int32_t DripOntoGunk() {
  SingleActor* gunk = ElementActor(CurrentPairOther);
  SingleActor* drip = ElementActor(CurrentPairSelf);
  if (gunk == nullptr || drip == nullptr) return -1;
  const int8_t walk = gunk->GetState();
  const bool passing = (walk == kGunkWalkingRight && gunk->GetX() == drip->GetX() + kRightWalkerOffset) ||
                       (walk == kGunkWalkingLeft && gunk->GetX() == drip->GetX() + kLeftWalkerOffset);
  if (!passing) return -1;
  // A creature on the pixel that is not taken goes on walking untouched.
  if (!CountdownTakes(drip->VarB, drip->VarA)) return -1;
  gunk->VarA = kGunkDropping;
  gunk->SetState(walk == kGunkWalkingRight ? kGunkSinkingRight : kGunkSinkingLeft);
  // Only the low byte of VarC is kept, as a signed byte, like the start-state byte of BuildGunk.
  gunk->VarB = int8_t(uint32_t(drip->VarC) & 0xFFu);
  // The sinking's end takes the creature one pixel back before the drop.
  gunk->VarD = -1;
  return -1;
}

// VarA and the drip's position are left as built.
void ResetGunkDrip(MultiActor& scene, int32_t slot, const ScreenRecord&, const int32_t* params) {
  SingleActor* drip = scene.GetActor(slot);
  if (drip == nullptr) return;
  drip->VarB = params[0];
  drip->VarC = params[1];
}

// Needs two words. Only p1 is checked, as a creature state word; p0 is not checked here.
std::string CheckGunkDripRecord(const int32_t* params, int32_t count) {
  if (count < 2) return "fewer than two parameter words";
  return CreatureStateWordProblem("p1", params[1]);
}
