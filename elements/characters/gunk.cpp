/*
 * Builds each creature from one table: every kStates row becomes one part of the creature's actor
 * in that row's state, with its animation, collision class, height, off value and frame events.
 * The one row marked -1 takes a puddle animation drawn per creature from GunkVariant and Rand.
 * After the parts, BuildGunk defines the creature's kind entries and its heroine action, inserts
 * it, and sets its start state, VarB and position; ResetGunk restores the same values at an
 * attempt start. GunkCatchesHeroine runs ApplyGunkCatchRules on the current pair and asks the game
 * services to lose an attempt only when those rules return MsgStop.
 */
#include "elements/characters/gunk.h"

#include "elements/characters/element_builder.h"
#include "elements/characters/frame_events.h"
#include "engine/emessage.h"
#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/random.h"
#include "engine/single_actor.h"
#include "game/screen_archive.h"

namespace {

using namespace frame_event;

// Six is the longest events list in kStates (state 27), so a row with more would not compile.
// Shorter rows are zero-filled, which supplies the code-0 end that AddFrameEvents stops at.
constexpr size_t kMaxGunkEvents = 6;

// One row per built state. BuildGunk passes animation, collisionClass, height and off straight to
// AddElementPart, with 0 and 0 for the two offsets between them.
struct GunkState {
  int8_t state;
  int32_t animation;  // -1: the puddle animation of the creature look
  int32_t collisionClass;
  int32_t height;
  int32_t off;
  FrameEvent events[kMaxGunkEvents];  // ended by the first event of code 0
};

// The rows that end in the puddle send PuddleTicks on their last frame, so the countdown starts at
// GunkPuddleTicks as state 17 begins.
constexpr MessageCode PuddleTicks = Compound(MsgSetTicks, GunkPuddleTicks);
// These two differ only in the step argument. Dying rows send OneMorePuddle on frame 6; the puddle
// state 17 sends OnePuddleFewer on frame 2.
constexpr MessageCode OneMorePuddle = Compound(MsgStepGoalCounter, 0);
constexpr MessageCode OnePuddleFewer = Compound(MsgStepGoalCounter, 1);

// C and W only shorten the collision-class column. The waiting-creature rows are states 17, 28,
// 50, 54 and 56.
constexpr int32_t C = kClassCreature;
constexpr int32_t W = kClassWaitingCreature;

// State numbers need not follow row order, and 11, 12, 31 and 32 have no row, so GunkStateBuilt is
// false for them. Example: state 16 plays sound 36 on frame 0, steps the goal counter on frame 6,
// and at its last frame goes to 17, moves up 12 and sets the puddle countdown.
const GunkState kStates[] = {
    {0, 187, C, 1, 0, {}},
    {1, 236, C, 1, 0, {}},
    {2, 237, C, 1, 0, {}},
    {3, 183, C, 1, 0, {}},
    {4, 184, C, 1, 0, {}},
    {5, 232, C, 1, 0, {{kLastFrame, To(2)}}},
    {6, 168, C, 1, 0, {{kLastFrame, To(2)}}},
    {7, 233, C, 1, 0, {{kLastFrame, To(1)}}},
    {8, 167, C, 1, 0, {{kLastFrame, To(1)}}},
    {9, 182, C, 1, 0, {{kLastFrame, MsgGotoStateA}, {kLastFrame, MsgAddVarCToY}, {kLastFrame, MsgAddVarDToX}}},
    {10, 176, C, 1, 0, {{kLastFrame, MsgGotoStateA}, {kLastFrame, MsgAddVarCToY}, {kLastFrame, MsgAddVarDToX}}},
    {13, 174, C, 0, 0, {}},
    {14, 130, C, 0, 1, {{kLastFrame, MsgGotoStateB}, {kLastFrame, Right(1)}, {kLastFrame, Down(39)}}},
    {15, 131, C, 0, 1, {{kLastFrame, MsgGotoStateB}, {kLastFrame, Right(1)}, {kLastFrame, Down(16)}}},
    {16, 37, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(12)}, {kLastFrame, PuddleTicks}}},
    {17, -1, W, 1, 0, {{0, Sound(42)}, {2, OnePuddleFewer}, {kLastFrame, Down(17)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Right(4)}}},
    {18, 234, C, 0, 1, {{0, Sound(32)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Right(1)}}},
    {19, 178, C, 0, 1, {{kLastFrame, To(21)}, {kLastFrame, Right(2)}, {kLastFrame, Down(3)}}},
    {20, 134, C, 0, 1, {{0, Sound(30)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Down(36)}, {kLastFrame, Right(1)}}},
    {21, 180, C, 0, 0, {}},
    {22, 226, C, 0, 1, {{0, Sound(35)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Right(1)}}},
    {23, 230, C, 0, 1, {{0, Sound(35)}, {1, Sound(33)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Down(3)}, {kLastFrame, Right(1)}}},
    {24, 185, C, 0, 1, {{kLastFrame, To(17)}, {kLastFrame, Up(23)}, {kLastFrame, PuddleTicks}}},
    {25, 186, C, 0, 1, {{kLastFrame, To(17)}, {kLastFrame, Up(23)}, {kLastFrame, PuddleTicks}}},
    {26, 179, C, 0, 1, {{kLastFrame, Down(7)}, {kLastFrame, To(21)}}},
    {27, 279, C, 0, 1, {{0, Sound(34)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(17)}, {kLastFrame, Right(7)}, {kLastFrame, PuddleTicks}}},
    {28, 66, W, 0, 0, {{2, Sound(33)}}},
    {29, 163, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(15)}, {kLastFrame, PuddleTicks}}},
    {30, 169, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(17)}, {kLastFrame, Right(4)}, {kLastFrame, PuddleTicks}}},
    {33, 228, C, 0, 1, {{0, Sound(35)}, {kLastFrame, MsgGotoStateB}}},
    {34, 231, C, 0, 1, {{0, Sound(35)}, {kLastFrame, MsgGotoStateB}, {kLastFrame, Down(1)}}},
    {35, 156, C, 0, 1, {{kLastFrame, To(1)}}},
    {36, 157, C, 0, 1, {{kLastFrame, To(2)}, {kLastFrame, Right(7)}}},
    {37, 152, C, 0, 1, {{0, Sound(37)}, {kLastFrame, To(1)}}},
    {38, 153, C, 0, 1, {{0, Sound(37)}, {kLastFrame, To(2)}}},
    {39, 154, C, 0, 1, {{0, Sound(37)}, {kLastFrame, To(1)}}},
    {40, 155, C, 0, 1, {{0, Sound(37)}, {kLastFrame, To(2)}}},
    {41, 138, C, 0, 1, {{kLastFrame, To(2)}}},
    {42, 137, C, 0, 1, {{kLastFrame, To(1)}}},
    {43, 133, C, 0, 1, {{kLastFrame, To(2)}}},
    {44, 132, C, 0, 1, {{kLastFrame, To(1)}}},
    {45, 136, C, 0, 1, {{kLastFrame, To(2)}}},
    {46, 135, C, 0, 1, {{kLastFrame, To(1)}}},
    {47, 139, C, 0, 1, {{kLastFrame, To(13)}, {kLastFrame, Down(6)}, {kLastFrame, Right(4)}}},
    {48, 140, C, 0, 1, {{kLastFrame, To(13)}, {kLastFrame, Down(6)}, {kLastFrame, Right(22)}}},
    {49, 257, C, 0, 1, {{kLastFrame, To(50)}}},
    {50, 256, W, 0, 0, {}},
    {51, 255, C, 0, 1, {{kLastFrame, To(17)}, {kLastFrame, Up(14)}, {kLastFrame, PuddleTicks}}},
    {52, 251, C, 0, 1, {{kLastFrame, To(54)}}},
    {53, 187, C, 1, 1, {{kLastFrame, MsgGotoStateA}}},
    {54, 250, W, 0, 0, {}},
    {55, 249, C, 0, 1, {{kLastFrame, To(1)}, {kLastFrame, Down(2)}}},
    {56, 253, W, 0, 0, {}},
    {57, 254, C, 0, 1, {{kLastFrame, To(56)}}},
    {58, 252, C, 0, 1, {{kLastFrame, To(2)}, {kLastFrame, Down(2)}}},
    {59, 175, C, 0, 0, {{kLastFrame, To(61)}}},
    {60, 181, C, 0, 0, {{kLastFrame, To(61)}}},
    {61, 173, C, 0, 1, {{kLastFrame, To(62)}, {kLastFrame, MsgSetYFromVarC}, {kLastFrame, MsgSetXFromVarD}}},
    {62, 177, C, 0, 1, {{kLastFrame, MsgGotoStateA}}},
    {63, 170, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(17)}, {kLastFrame, PuddleTicks}}},
    {64, 172, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(14)}, {kLastFrame, Right(2)}, {kLastFrame, PuddleTicks}}},
    {65, 171, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLastFrame, To(17)}, {kLastFrame, Up(14)}, {kLastFrame, Right(2)}, {kLastFrame, PuddleTicks}}},
    {66, 234, C, 0, 1, {{kLastFrame, MsgGotoStateB}, {kLastFrame, Right(1)}}},
};

// The puddle animation of a creature, drawn once when it is built.
int32_t PuddleAnimation() {
  // GunkVariant 1 picks between two animations by Rand parity, and 2 and 3 always give one fixed
  // animation each. Any other value, 4 included, draws one of three with Rand() % 3.
  switch (GunkVariant) {
    case 1:
      return Rand() % 2 == 1 ? 260 : 259;
    case 2:
      return 38;
    case 3:
      return 260;
    default:
      switch (Rand() % 3) {
        case 1:
          return 260;
        case 2:
          return 259;
        default:
          return 38;
      }
  }
}

// Only params[0]'s low byte counts, read as a signed byte: a word of 0x130 gives state 48 (0x30).
// Null params give kGunkStanding.
int8_t StartState(const int32_t* params) {
  return params != nullptr ? int8_t(uint32_t(params[0]) & 0xFFu) : kGunkStanding;
}

}  // namespace

// Linear scan of the table's state column, so the result matches exactly the states BuildGunk
// makes parts for.
bool GunkStateBuilt(int32_t state) {
  for (const GunkState& s : kStates) {
    if (s.state == state) return true;
  }
  return false;
}

// Does nothing when the slot has no actor. params may be null, in which case the creature starts
// standing.
void BuildGunk(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* gunk = ElementActor(slot);
  if (gunk == nullptr) return;
  ElementMessages(slot);
  for (const GunkState& s : kStates) {
    // Only state 17's row is -1, so each creature draws its puddle look once, here, and keeps it
    // for every later puddle.
    const int32_t id = s.animation >= 0 ? s.animation : PuddleAnimation();
    Animation* animation = AddElementPart(gunk, s.state, id, s.collisionClass, 0, 0, s.height, s.off);
    // AddFrameEvents ignores a null animation and stops at the first code-0 event, so rows with {}
    // add nothing.
    AddFrameEvents(animation, slot, s.events);
  }
  // The creature answers touch and barrier queries as MsgIsGunk, the message the drip's action
  // entry is defined on.
  DefineKindEntry(slot, MsgTouch, MsgIsGunk);
  DefineKindEntry(slot, MsgIsBarrier, MsgIsGunk);
  DefineActionEntry(slot, MsgIsHeroine, &GunkCatchesHeroine);
  ElementInsert(slot, layer);
  gunk->SetState(StartState(params));
  // ResetGunk sets the same VarB value, so the two places must change together.
  gunk->SetVarB(21);
  gunk->SetX(x);
  gunk->SetY(y);
}

// Returns -1 with no effect when either actor is missing or the creature's slot is the heroine's
// own.
int32_t ApplyGunkCatchRules(int32_t creature) {
  SingleActor* gunk = ElementActor(creature);
  const SingleActor* heroine = ElementActor(HeroineSlot);
  if (gunk == nullptr || heroine == nullptr || gunk == heroine) return -1;
  // A puddle, or a creature with more than 2 ticks left on its frame, can neither catch her nor be
  // beaten.
  if (gunk->GetState() == kGunkPuddle || gunk->GetTicksLeft() > 2) return -1;

  const int32_t cx = gunk->GetX();
  const int32_t hx = heroine->GetX();
  const int8_t hs = heroine->GetState();
  // Each beating state has its own window of creature x against hers, with strict bounds. With hx
  // 100: state 23 takes cx 95 to 113, states 45 and 46 take 101 to 113, and states 43 and 44 take
  // 99 to 110.
  const bool beaten = (hs == 23 && hx - 6 < cx && cx < hx + 14) ||
                      ((hs == 45 || hs == 46) && hx < cx && cx < hx + 14) ||
                      ((hs == 43 || hs == 44) && hx - 2 < cx && cx < hx + 11);
  if (beaten) {
    // The old state is read before SetState overwrites it. A creature that was walking left gets
    // VarB 8, any other gets 6, and it is moved 11 pixels left.
    const int8_t was = gunk->GetState();
    gunk->SetState(kGunkBeaten);
    gunk->SetX(cx - 11);
    gunk->SetVarB(was == kGunkWalkingLeft ? 8 : 6);
    return -1;
  }
  // With her VarA nonzero, her VarB acts as a limit against cx. In states 2, 4 and 64 she is out
  // of reach when VarB <= cx + 2 (cx 50: VarB 52 gives -1, 53 is a catch). In other states she is
  // out of reach when VarB > cx (VarB 51 gives -1, 50 is a catch).
  if (heroine->VarA != 0) {
    if (hs == 2 || hs == 4 || hs == 64) {
      if (heroine->VarB <= cx + 2) return -1;
    } else if (heroine->VarB > cx) {
      return -1;
    }
  }
  return MsgStop;
}

// Only a catch costs an attempt, and MsgStop comes back only when LoseAttempt(1) itself returns
// it.
int32_t GunkCatchesHeroine() {
  if (ApplyGunkCatchRules(CurrentPairSelf) != MsgStop) return -1;
  return Services().LoseAttempt(1) == MsgStop ? MsgStop : -1;
}

// Unlike BuildGunk, takes the position from the record and clears the frozen flag, which the pool
// builder sets.
void ResetGunk(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params) {
  SingleActor* gunk = scene.GetActor(slot);
  if (gunk == nullptr) return;
  gunk->SetState(StartState(params));
  gunk->SetX(record.x);
  gunk->SetY(record.y);
  gunk->SetVarB(21);
  gunk->SetFrozen(0);
}
