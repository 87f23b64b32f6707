// The common form of the element builders. A builder fills the actors that
// the scene (CurrentMultiActor) already holds for its record's slots:
//
//   void BuildThing(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
//     SingleActor* thing = ElementActor(slot);                  // 1. the object
//     AddElementPart(thing, 0, 46, kClassBarrier);               // 2-3. states and parts
//     ElementInsert(slot, layer);                                // 4. display rank
//     thing->SetState(0);                                        // 5. first state
//     thing->SetX(x); thing->SetY(y);                            // 6. position, words
//     SetElementInputs(thing, 0, {InputDown}, kInputAccepted);   // 7. input rows
//     DefineKindEntry(slot, MsgTouch, MsgIsBarrier);             // 8. message entries
//     DefineActionEntry(slot, MsgIsGunk, &TurnWalkerAtWall);
//   }                                                            // 9. companions in slot + 1 ...
//
// Animations are loaded through the animation table into ScreenLoadBuffer,
// so builders run only inside the first loading pass. Parameter words are
// read during the call only. An object that can receive a message (its parts
// collide, or it is the target of a frame event or of an entry's pair) gets
// a message table; the entry helpers make it on first use.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/emessage.h"

class Animation;
class SingleActor;

// Collision classes of the parts.
constexpr int32_t kClassBarrier = 1;
constexpr int32_t kClassCreatureFixture = 2;
constexpr int32_t kClassHeroineFixture = 4;
constexpr int32_t kClassFixture = 8;
constexpr int32_t kClassHeroine = 16;
constexpr int32_t kClassCreature = 32;
constexpr int32_t kClassWeapon = 64;
constexpr int32_t kClassPropOrDoor = 128;
constexpr int32_t kClassWaitingCreature = 256;
constexpr int32_t kClassPortal = 512;
constexpr int32_t kClassElevatorCage = 1024;
constexpr int32_t kClassElevatorStop = 2048;

// Input-row flags.
constexpr uint8_t kInputAccepted = 0;
constexpr uint8_t kInputIgnored = 1;

// Option words of parameter words: 22 selects the marked case, 23 a fixture
// that is off at rest.
constexpr int32_t kOptionMarked = 22;
constexpr int32_t kOptionOffAtRest = 23;

// Switchable fixtures: state 0 on, 19 off; panels take state 20 once operated.
constexpr int8_t kStateOn = 0;
constexpr int8_t kStateOff = 19;
constexpr int8_t kStateOperated = 20;

// The actor of a slot of the scene being built (null outside the scene).
SingleActor* ElementActor(int32_t slot);

// A new animation of the id, loaded and defined by the animation table
// through ScreenLoadBuffer. Null for an id outside the table.
Animation* LoadElementAnimation(int32_t id);

// Loads animation `id` and attaches it to the actor as the next part of
// `state`; returns the animation (for its frame events), null when the id is
// outside the table (nothing is attached).
Animation* AddElementPart(SingleActor* actor, int8_t state, int32_t id, int32_t collisionClass,
                          int32_t dx = 0, int32_t dy = 0, int32_t heightAdjustment = 0,
                          int32_t collisionOff = 0);

// Enters the slot's actor into the update and draw order; 1 when the rank is
// outside 0 to 9 (the actor stays out), else 0.
int32_t ElementInsert(int32_t slot, int8_t rank);

// Sets the flag of each input in the state's row.
void SetElementInputs(SingleActor* actor, int8_t state, std::initializer_list<int8_t> inputs,
                      uint8_t flag);

// The slot's message table, made on first use (null outside the scene).
AllMessages* ElementMessages(int32_t slot);

// Entry `entrySlot` of the slot's table as an action entry: reply MsgAck,
// make the sender and the owner the current pair, call the action.
void DefineActionEntry(int32_t slot, int32_t entrySlot, ActionRoutine action);

// One pair of an entry: a message for a target (TargetSelf, TargetSender, a
// slot of the scene, CurrentPairTarget), or an action routine when the target
// is TargetCallAction.
struct EntryPair {
  int32_t target;
  MessageWord message;
};

// Entry `entrySlot` of the slot's table: the reply, then the pairs in order.
void DefineEntry(int32_t slot, int32_t entrySlot, MessageCode reply,
                 std::initializer_list<EntryPair> pairs);

// Entry `entrySlot` of the slot's table with a reply and no pairs: the kind
// code on contact (MsgIsBarrier, MsgIsHeroine, ...), or MsgAck to take a
// touch and ignore it.
void DefineKindEntry(int32_t slot, int32_t entrySlot, MessageCode reply);
