// Screen objects and their numbered states.
//
// A SingleActor holds up to 67 numbered states (0 to 66); each state is a
// ChildrenData record of up to three animated parts with their offsets,
// collision classes and collision switches. The first part of the current state is
// the actor's current animation, whose frames move the actor. Per state an
// OnOffMovement row says which of the 13 logical inputs the state accepts.
#pragma once
#include <cstdint>

#include "engine/animation.h"
#include "engine/growable_array.h"

constexpr int32_t kStateCount = 67;
constexpr int32_t kPartsPerState = 3;
constexpr int32_t kInputCount = 13;
constexpr int8_t kNoState = -1;

// Actor positions stay within -kActorPositionLimit..kActorPositionLimit: far
// outside every screen (the play area is 320 x 180), and far enough from the
// 32-bit limits that a position plus any size, offset or step the game adds
// to it stays exact. A move that would carry an actor beyond the limit stops
// it there; nothing can be seen that far out, so no play is changed.
constexpr int32_t kActorPositionLimit = 1 << 24;

constexpr int32_t ClampPosition(int64_t position) {
  return position < -kActorPositionLimit  ? -kActorPositionLimit
         : position > kActorPositionLimit ? kActorPositionLimit
                                          : int32_t(position);
}

// `position` moved by `step`, held within the limit.
constexpr int32_t MovedPosition(int32_t position, int64_t step) {
  return ClampPosition(int64_t{position} + step);
}

// The input row of one state: per logical input 1 = ignored, 0 = accepted.
struct OnOffMovement {
  uint8_t flags[kInputCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// One numbered state: up to three parts.
struct ChildrenData {
  int32_t partCount = 0;
  int32_t height[kPartsPerState] = {};
  int32_t width[kPartsPerState] = {};
  int32_t collisionOff[kPartsPerState] = {};
  int32_t collisionClass[kPartsPerState] = {};
  int32_t dx[kPartsPerState] = {};
  int32_t dy[kPartsPerState] = {};
  Animation* animation[kPartsPerState] = {};
};

// The 67 state slots of an actor (null = state not built).
struct ChildDataClass {
  GrowableArray<ChildrenData*> slots;
};

class SingleActor {
 public:
  SingleActor();
  SingleActor(const SingleActor&) = delete;
  SingleActor& operator=(const SingleActor&) = delete;
  virtual ~SingleActor();

  // Makes the 67 input rows (every input ignored) and zeroes the counts.
  void AllocateInputRows();
  // Sets one flag of one state's row (0 = accept, 1 = ignore) and keeps the
  // state's count of accepted inputs. Out-of-range states or inputs are ignored.
  void SetInputResponse(int8_t state, int8_t input, uint8_t flag);
  // The row of a state, or null when the rows are not made.
  const OnOffMovement* InputRow(int32_t state) const;

  // Adds one part to a state; the first part ever added makes that state
  // current. The animation must be loaded. A fourth part is ignored.
  void AddStatePart(Animation* animation, int8_t state, int32_t dx, int32_t dy,
                    int32_t collisionClass, int32_t heightAdjustment, int32_t collisionOff);

  // Enters a built state: parts restart at frame 0 with their first frames'
  // durations and the current-state copies are refreshed. A state that is
  // not built (or has no parts) changes nothing. True when it was entered.
  bool SetState(int8_t state);

  // The heroine's idle choice.
  void PlayIdle();

  // Parts 2 and 3 of the current state in the update and the draw pass
  // (actor index `self` for the collision boxes).
  void AdvanceParts(int32_t self, int32_t x, int32_t y);
  void DrawParts(int32_t x, int32_t y);

  // The record of the current state, or null.
  ChildrenData* CurrentState() const;
  ChildrenData* StateRecord(int32_t state) const;

  int32_t GetFrameCount() const { return animation != nullptr ? animation->frameCount : 0; }
  void SetFrozen(uint8_t n) { frozen = n; }
  void SetHidden(uint8_t n) { hidden = n; }
  void SetCurrentFrame(int32_t n) {
    if (animation != nullptr) animation->currentFrame = n;
  }
  int32_t GetTicksLeft() const { return animation != nullptr ? animation->ticksLeft : 0; }
  void SetTicksLeft(int32_t n) {
    if (animation != nullptr) animation->ticksLeft = n;
  }
  void SetVarA(int32_t n) { VarA = n; }
  void SetVarB(int32_t n) { VarB = n; }
  void SetVarC(int32_t n) { VarC = n; }
  void SetVarD(int32_t n) { VarD = n; }
  void SetVarE(int32_t n) { VarE = n; }
  void SetVarF(int32_t n) { VarF = n; }
  void SetVarG(int32_t n) { VarG = n; }
  int32_t GetVarA() const { return VarA; }
  int32_t GetVarB() const { return VarB; }
  int32_t GetVarD() const { return VarD; }
  void SetX(int32_t n) { x = n; }
  void SetY(int32_t n) { y = n; }
  int32_t GetX() const { return x; }
  int32_t GetY() const { return y; }
  int8_t GetState() const { return state; }
  Animation* GetAnimation() const { return animation; }
  // The collision-off word of the current state's first part (1 when no state).
  int32_t CurrentCollisionOff() const {
    return collisionOffAddress != nullptr ? *collisionOffAddress : 1;
  }

  GrowableArray<OnOffMovement*> inputRows;
  Animation* animation = nullptr;  // the first part of the current state
  ChildDataClass states;
  int8_t state = kNoState;
  uint8_t hidden = 0;
  uint8_t frozen = 0;
  int32_t acceptedInputs[kStateCount] = {};
  int32_t rowsMade = 0;
  int32_t x = 0;
  int32_t y = 0;
  // Copies of the current state's first part, refreshed whenever a state is entered.
  int32_t part1Width = 0;
  int32_t part1CollisionOff = 0;
  int32_t part1CollisionClass = 0;
  int32_t* collisionOffAddress = nullptr;
  int32_t VarA = 0;
  int32_t VarB = 0;
  int32_t VarC = 0;
  int32_t VarD = 0;
  int32_t VarE = 0;
  int32_t VarF = 0;
  int32_t VarG = 0;
  int32_t VarH = 0;
  int32_t VarI = 0;
};
