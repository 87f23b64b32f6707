/*
 * Implements the two trap-door element types. Each is a hidden controller that holds the collision
 * entries and counters, with two frozen door objects one and two slots after it that are unfrozen
 * for a single play. For TD_PELA, each collision pass arms or disarms the down and up responses of
 * the idle state. An armed press starts a pass, and a later contact finishes it once the heroine
 * is on the far side. For TD_GUNK, walkers are counted per side, the chosen one is taken and sent
 * through after it sinks, and the door goes idle when it arrives. VarG remembers which creature
 * was taken.
 */
#include "elements/characters/trap_doors.h"

#include "elements/characters/creature_counts.h"
#include "elements/characters/element_builder.h"
#include "elements/characters/frame_events.h"
#include "elements/characters/gunk.h"
#include "elements/characters/heroine.h"
#include "elements/characters/record_word_checks.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"

namespace {

constexpr int32_t kHeroineControllerAnimation = 316;
constexpr int32_t kTallControllerAnimation = 320;
constexpr int32_t kShortControllerAnimation = 319;
constexpr int32_t kHeroineLidAnimation = 303;
constexpr int32_t kHeroineFlapAnimation = 304;
constexpr int32_t kGunkLidAnimation = 305;
constexpr int32_t kGunkFlapAnimation = 225;

// Where the heroine stands on (above) and under (below) a heroine door, and
// the x range in which she may use it.
constexpr int32_t kStandAbove = -24;
constexpr int32_t kStandBelow = 12;
constexpr int32_t kHeroineReach = 12;
// The heroine's states through a door.
constexpr int8_t kHeroineRising = 22;
constexpr int8_t kHeroineDropping = 23;

// Creature states the doors use.
constexpr int8_t kGunkTurnToRight = 5;
constexpr int8_t kGunkTurnToLeft = 7;
constexpr int8_t kGunkSinkingRight = 9;
constexpr int8_t kGunkSinkingLeft = 10;
constexpr int8_t kGunkJumpUpTall = 22;
constexpr int8_t kGunkFallTall = 23;
constexpr int8_t kGunkHopUpShort = 33;
constexpr int8_t kGunkDropShort = 34;
constexpr int8_t kGunkSquashedLeft = 24;
constexpr int8_t kGunkSquashedRight = 25;
// A puddle squashed by a door lands this far down (the squash's end lifts it back).
constexpr int32_t kSquashDrop = 23;
// The TD_GUNK words that choose the squash side and the tall door.
constexpr int32_t kSquashRightWord = 6;
constexpr int32_t kTallDoorWord = 8;

// Down and up reach the controller as messages that the player control sends from the controller
// to itself. The heroine is therefore found through HeroineSlot, not through the collision pair.
SingleActor* Heroine() { return ElementActor(HeroineSlot); }

// The door objects in slot + 1 and slot + 2: frozen until a pass starts
// them, then one play of their animation, and frozen again on frame 0.
void BuildDoorObject(int32_t slot, int32_t animationId, int32_t x, int32_t y, int8_t rank) {
  SingleActor* door = ElementActor(slot);
  if (door == nullptr) return;
  Animation* animation = AddElementPart(door, 0, animationId, kClassPropOrDoor, 0, 0, 0, 1);
  // The last-frame event refreezes the object, so each StartDoorObject gives one play.
  AddFrameEvent(animation, slot, {kLastFrame, Compound(MsgSetFrozen, 1)});
  ElementInsert(slot, rank);
  // State 0 is the only state the door object has.
  door->SetState(0);
  door->SetX(x);
  door->SetY(y);
  // The object is built frozen and stays still until a pass starts it.
  door->SetFrozen(1);
  ElementMessages(slot);
}

void StartDoorObject(int32_t slot) {
  if (SingleActor* door = ElementActor(slot); door != nullptr) door->SetFrozen(0);
}

void ResetDoorObjects(MultiActor& scene, int32_t slot) {
  // Both door objects are refrozen and put back in state 0, since an attempt may end while one is
  // mid-play.
  for (int32_t k = 1; k <= 2; ++k) {
    SingleActor* door = scene.GetActor(slot + k);
    if (door == nullptr) continue;
    door->SetFrozen(1);
    door->SetState(0);
  }
}

// Down and up of the idle heroine door ignored (flag 1) or accepted (0).
void SetDoorInput(SingleActor* controller, int8_t input, uint8_t flag) {
  controller->SetInputResponse(kDoorIdle, input, flag);
}

// Both responses stay ignored until CheckHeroineAtDoor arms one again.
void DisarmDoor(SingleActor* controller) {
  SetDoorInput(controller, InputDown, kInputIgnored);
  SetDoorInput(controller, InputUp, kInputIgnored);
}

bool Passing(const SingleActor* controller) {
  return controller->GetState() == kDoorPassingDown || controller->GetState() == kDoorPassingUp;
}

// A puddle squashed by a creature door: flat, 23 lower, to the side by p4.
void Squash(SingleActor* gunk, const SingleActor* controller) {
  // VarH holds p4. Only 6 squashes to the right; any other value squashes to the left.
  gunk->SetState(controller->VarH == kSquashRightWord ? kGunkSquashedRight : kGunkSquashedLeft);
  gunk->SetY(gunk->GetY() + kSquashDrop);
}

// The heroine's drop or climb, with the door objects.
void SendHeroineThrough(SingleActor* heroine, bool down, int32_t slot) {
  // The pass is started either from kHeroineFront at once, or by CheckHeroineAtDoor after her turn
  // to the front has ended. Dropping plays only the lid; climbing plays both objects.
  if (down) {
    heroine->SetState(kHeroineDropping);
    StartDoorObject(slot + 1);
  } else {
    heroine->SetState(kHeroineRising);
    StartDoorObject(slot + 1);
    StartDoorObject(slot + 2);
  }
}

// The taken creature, its sinking over, goes through the door.
void SendGunkThrough(SingleActor* gunk, const SingleActor* controller, int32_t slot) {
  // VarI holds p5. Only 8 gives the tall moves, matching the controller animation and flap height
  // that the builder chose.
  const bool tall = controller->VarI == kTallDoorWord;
  if (controller->GetState() == kDoorPassingUp) {
    if (tall) {
      gunk->SetState(kGunkJumpUpTall);
      gunk->SetY(gunk->GetY() - 7);
      gunk->SetX(gunk->GetX() - 1);
    } else {
      gunk->SetState(kGunkHopUpShort);
      gunk->SetY(gunk->GetY() - 3);
    }
    // Going up, both door objects play, as they do for the heroine.
    StartDoorObject(slot + 1);
    StartDoorObject(slot + 2);
  } else {
    if (tall) {
      gunk->SetState(kGunkFallTall);
      gunk->SetY(gunk->GetY() - 2);
      gunk->SetX(gunk->GetX() - 1);
    } else {
      gunk->SetState(kGunkDropShort);
    }
    StartDoorObject(slot + 1);
  }
}

// Counts a creature arriving at an idle creature door and takes the n-th.
void CountAtGunkDoor(SingleActor* gunk, SingleActor* controller, int32_t gunkSlot) {
  // A creature higher than the controller comes from above and uses the first countdown (VarA,
  // VarB). Otherwise it uses the second (VarC, VarD).
  const bool fromAbove = gunk->GetY() < controller->GetY();
  const bool taken = fromAbove ? CountdownTakes(controller->VarB, controller->VarA)
                               : CountdownTakes(controller->VarD, controller->VarC);
  if (!taken) return;
  gunk->VarA = 0;
  // VarB tells the creature which state to take after the pass. It is p2 when it goes down from
  // above and p3 when it goes up from below.
  gunk->VarB = fromAbove ? controller->VarE : controller->VarF;
  // Walking right sinks right. The only other state that reaches this point is walking left, which
  // sinks left.
  gunk->SetState(gunk->GetState() == kGunkWalkingRight ? kGunkSinkingRight : kGunkSinkingLeft);
  controller->SetState(fromAbove ? kDoorPassingDown : kDoorPassingUp);
  // VarG marks the taken creature, so TakeGunkThroughDoor can tell its later contacts apart from
  // those of other creatures.
  controller->VarG = gunkSlot;
}

// The heroine stands on the creature door's upper side.
bool HeroineOnGunkDoor(const SingleActor* controller) {
  const SingleActor* heroine = Heroine();
  if (heroine == nullptr) return false;
  // Her y must match exactly, 24 above the controller. Her x must be within the nine pixels up to
  // the controller's x: with the door at x 100, that is x 91 to 100.
  return heroine->GetY() == controller->GetY() + kStandAbove && heroine->GetX() > controller->GetX() - 10 &&
         heroine->GetX() < controller->GetX() + 1;
}

}  // namespace

void BuildTdPela(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* controller = ElementActor(slot);
  // Without parameters nothing is built, not even the door objects.
  if (controller == nullptr || params == nullptr) return;
  // The same controller animation is added in all three states, so the controller keeps its box in
  // every phase of a pass.
  for (int8_t state : {kDoorIdle, kDoorPassingDown, kDoorPassingUp}) {
    AddElementPart(controller, state, kHeroineControllerAnimation, kClassFixture);
  }
  ElementInsert(slot, layer);
  controller->SetState(kDoorIdle);
  controller->SetHidden(1);
  controller->SetX(x);
  controller->SetY(y);
  // VarA is the flag set when a creature is on the door, and VarB is the puddle state p0.
  controller->VarA = 0;
  controller->VarB = params[0];
  DefineActionEntry(slot, MsgIsGunk, &CheckGunkAtHeroineDoor);
  DefineActionEntry(slot, MsgIsHeroine, &CheckHeroineAtDoor);
  // Both down and up lead to one action, which works out the direction from her position.
  DefineActionEntry(slot, MsgInputDown, &TakeHeroineThroughDoor);
  DefineActionEntry(slot, MsgInputUp, &TakeHeroineThroughDoor);
  // The door starts with both responses ignored. Only a contact with the heroine in range arms
  // one.
  controller->AllocateInputRows();
  DisarmDoor(controller);

  // Above every other object of the layer; a door at layer 9 is left out.
  const int8_t rank = int8_t(layer + 1);
  BuildDoorObject(slot + 1, kHeroineLidAnimation, x, y, rank);
  // The flap sits 2 to the right of the lid and 27 below it.
  BuildDoorObject(slot + 2, kHeroineFlapAnimation, x + 2, y + 27, rank);
}

void BuildTdGunk(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* controller = ElementActor(slot);
  if (controller == nullptr || params == nullptr) return;
  // p5 = 8 chooses the tall controller animation here. Through VarI, it also chooses the tall
  // moves of SendGunkThrough.
  const bool tall = params[5] == kTallDoorWord;
  for (int8_t state : {kDoorIdle, kDoorPassingDown, kDoorPassingUp}) {
    AddElementPart(controller, state, tall ? kTallControllerAnimation : kShortControllerAnimation,
                   kClassCreatureFixture);
  }
  ElementInsert(slot, layer);
  controller->SetState(kDoorIdle);
  controller->SetX(x);
  controller->SetY(y);
  controller->SetHidden(1);
  // Each side's countdown starts full: VarA and VarB both hold p0, and VarC and VarD both hold p1.
  // ResetTdGunk refills only VarB and VarD.
  controller->VarA = params[0];
  controller->VarB = params[0];
  controller->VarC = params[1];
  controller->VarD = params[1];
  controller->VarE = params[2];
  controller->VarF = params[3];
  controller->VarH = params[4];
  controller->VarI = params[5];
  // The creature contact is this door's only action entry. No input rows are allocated, so the
  // heroine cannot open it.
  DefineActionEntry(slot, MsgIsGunk, &TakeGunkThroughDoor);

  // These door objects stay in the controller's layer, while TD_PELA's go one layer above.
  BuildDoorObject(slot + 1, kGunkLidAnimation, x, y, layer);
  // The flap is 27 below a tall door and 4 below a short one.
  BuildDoorObject(slot + 2, kGunkFlapAnimation, x, tall ? y + 27 : y + 4, layer);
}

int32_t CheckGunkAtHeroineDoor() {
  SingleActor* gunk = ElementActor(CurrentPairOther);
  SingleActor* controller = ElementActor(CurrentPairSelf);
  if (gunk == nullptr || controller == nullptr) return -1;
  if (gunk->GetY() >= controller->GetY()) return -1;  // only its upper side counts

  if (gunk->GetState() == kGunkPuddle) {
    // A puddle on top falls into the state p0 names, which the record check requires to be a
    // creature state. It is also moved 23 down.
    gunk->SetState(int8_t(uint32_t(controller->VarB) & 0xFFu));
    gunk->SetY(gunk->GetY() + kSquashDrop);
  } else if (Passing(controller)) {
    // Keep walkers off a door in use.
    if (gunk->GetState() == kGunkWalkingRight && gunk->GetX() < controller->GetX() + 6) {
      // With the door at x 100, a walker at 105 going right turns back, while one at 106 walks on.
      // A left-walker turns only right of 113.
      gunk->SetState(kGunkTurnToLeft);
    } else if (gunk->GetState() == kGunkWalkingLeft && gunk->GetX() > controller->GetX() + 13) {
      gunk->SetState(kGunkTurnToRight);
    }
  } else {
    // Runs before her own action in the same collision pass: she cannot arm it.
    controller->VarA = 1;
    // VarA also makes CheckHeroineAtDoor disarm the door again and clear the flag. The door is
    // therefore armed only by a contact that comes with no creature on top.
    DisarmDoor(controller);
  }
  return -1;
}

int32_t CheckHeroineAtDoor() {
  SingleActor* heroine = Heroine();
  SingleActor* controller = ElementActor(CurrentPairSelf);
  if (heroine == nullptr || controller == nullptr) return -1;
  const int8_t hs = heroine->GetState();

  if (Passing(controller)) {
    // Her drop, climb or turn must have ended.
    if (hs != kHeroineFront) return -1;
    // If she is already on the far side, the pass is over. Otherwise her turn has just ended and
    // she is sent through now. For example, on a door at y 200 she drops from 176 and, once below
    // 200, frees it.
    const bool reachedBelow = heroine->GetY() > controller->GetY();
    const bool reachedAbove = heroine->GetY() < controller->GetY();
    const bool down = controller->GetState() == kDoorPassingDown;
    if (down ? reachedBelow : reachedAbove) {
      controller->SetState(kDoorIdle);
    } else {
      SendHeroineThrough(heroine, down, CurrentPairSelf);
    }
    return -1;
  }

  const int32_t hx = heroine->GetX();
  // She is in range only from the controller's x to 12 right of it (100 to 112 for a door at x
  // 100), and only while not rising or dropping.
  if (hs == kHeroineRising || hs == kHeroineDropping || hx < controller->GetX() ||
      hx > controller->GetX() + kHeroineReach) {
    DisarmDoor(controller);
    return -1;
  }
  // CheckGunkAtHeroineDoor runs first in the same pass and sets the flag. Clearing it here lets
  // the next pass without a creature arm the door again.
  if (controller->VarA != 0) {
    // A creature stands on the door.
    controller->VarA = 0;
    DisarmDoor(controller);
    return -1;
  }
  // Only the way to the other side is armed: down when she is above the controller, up when below.
  // Her exact y is checked later, by TakeHeroineThroughDoor.
  SetDoorInput(controller, heroine->GetY() < controller->GetY() ? InputDown : InputUp, kInputAccepted);
  return -1;
}

int32_t TakeHeroineThroughDoor() {
  SingleActor* heroine = Heroine();
  SingleActor* controller = ElementActor(CurrentPairSelf);
  if (heroine == nullptr || controller == nullptr) return -1;
  const int32_t hx = heroine->GetX();
  const int32_t hy = heroine->GetY();
  const int32_t cx = controller->GetX();
  const int32_t cy = controller->GetY();
  // She must stand exactly 24 above or 12 below the controller's y. For a door at (100, 200), that
  // is y 176 on it or y 212 under it, with x from 100 to 112.
  if (hx >= cx && hx <= cx + kHeroineReach && (hy == cy + kStandAbove || hy == cy + kStandBelow)) {
    bool started = true;
    switch (heroine->GetState()) {
      case kHeroineWalkingLeft:
      case kHeroineFacingLeft:
        // She turns to the front first; the pass goes on when her turn ends.
        heroine->VarA = 0;
        heroine->SetState(kHeroineTurnLeftToFront);
        break;
      case kHeroineWalkingRight:
      case kHeroineFacingRight:
        heroine->VarA = 0;
        heroine->SetState(kHeroineTurnRightToFront);
        break;
      // Already facing the front, she goes through at once.
      case kHeroineFront:
        SendHeroineThrough(heroine, hy < cy, CurrentPairSelf);
        break;
      // Any other state starts nothing, but the door is still disarmed below.
      default:
        started = false;
        break;
    }
    // hy < cy means she stood on the door, so the pass goes down. CheckHeroineAtDoor uses this
    // passing state to continue or end the pass.
    if (started) controller->SetState(hy < cy ? kDoorPassingDown : kDoorPassingUp);
  }
  // The door is disarmed whether or not a pass started. One press is one try, and she must touch
  // the door again for it to be rearmed.
  DisarmDoor(controller);
  return -1;
}

int32_t TakeGunkThroughDoor() {
  SingleActor* gunk = ElementActor(CurrentPairOther);
  SingleActor* controller = ElementActor(CurrentPairSelf);
  if (gunk == nullptr || controller == nullptr) return -1;
  const int32_t slot = CurrentPairSelf;
  const int8_t ws = gunk->GetState();
  const int32_t wx = gunk->GetX();
  const int32_t cx = controller->GetX();
  // above means the creature is higher than the controller, that is, on its upper side.
  const bool above = gunk->GetY() < controller->GetY();

  if (Passing(controller)) {
    // The taken creature is sent through once its sinking ends and it stands. If it has become a
    // puddle, it is squashed and the door frees. When it shows up on the far side, the pass is
    // over.
    if (controller->VarG == CurrentPairOther) {
      if (ws == kGunkStanding) {
        SendGunkThrough(gunk, controller, slot);
      } else if (ws == kGunkPuddle) {
        Squash(gunk, controller);
        controller->SetState(kDoorIdle);
      } else if (controller->GetState() == kDoorPassingUp ? above : !above) {
        controller->SetState(kDoorIdle);  // it has reached the other side
      }
    } else if (above) {
      if (ws == kGunkWalkingRight && wx < cx - 4) {
        gunk->SetState(kGunkTurnToLeft);
      } else if (ws == kGunkWalkingLeft && wx > cx + 3) {
        gunk->SetState(kGunkTurnToRight);
      } else if (ws == kGunkPuddle) {
        Squash(gunk, controller);
      }
    }
    return -1;
  }

  // On an idle door only puddles on the upper side are squashed; a puddle below is left alone.
  if (ws == kGunkPuddle) {
    if (above) Squash(gunk, controller);
    return -1;
  }
  // Counted once it has walked two pixels past the door's x.
  if (!(ws == kGunkWalkingRight && wx == cx + 2) && !(ws == kGunkWalkingLeft && wx == cx - 2)) return -1;
  // While the heroine stands on the door, no creature is counted, so none uses up a countdown or
  // is taken.
  if (HeroineOnGunkDoor(controller)) return -1;
  // The exact x test counts a walker once per crossing. For a door at x 100, a right-walker is
  // counted at 102 and a left-walker at 98.
  CountAtGunkDoor(gunk, controller, CurrentPairOther);
  return -1;
}

void ResetTdPela(MultiActor& scene, int32_t slot, const ScreenRecord&, const int32_t*) {
  // Clears the blocking flag and returns the controller to idle and disarmed. VarB, the puddle
  // state, is left as built.
  if (SingleActor* controller = scene.GetActor(slot); controller != nullptr) {
    controller->VarA = 0;
    controller->SetState(kDoorIdle);
    DisarmDoor(controller);
  }
  ResetDoorObjects(scene, slot);
}

void ResetTdGunk(MultiActor& scene, int32_t slot, const ScreenRecord&, const int32_t* params) {
  // Refills the running countdowns VarB and VarD and the target states. VarA, VarC, VarG, VarH and
  // VarI keep their values. Because the door is idle, VarG is not read until a new take sets it.
  if (SingleActor* controller = scene.GetActor(slot); controller != nullptr) {
    controller->SetState(kDoorIdle);
    controller->VarB = params[0];
    controller->VarD = params[1];
    controller->VarE = params[2];
    controller->VarF = params[3];
  }
  ResetDoorObjects(scene, slot);
}

std::string CheckTdPelaRecord(const int32_t* params, int32_t count) {
  // A record with no words is refused before p0 is read.
  if (count < 1) return "no parameter word";
  return CreatureStateWordProblem("p0", params[0]);
}

std::string CheckTdGunkRecord(const int32_t* params, int32_t count) {
  // The builder reads up to p5, so six words are needed. Only the two target states are checked by
  // value.
  if (count < 6) return "fewer than six parameter words";
  if (std::string why = CreatureStateWordProblem("p2", params[2]); !why.empty()) return why;
  return CreatureStateWordProblem("p3", params[3]);
}
