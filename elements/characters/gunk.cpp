#include "elements/characters/gunk.h"

#include "elements/characters/element_builder.h"
#include "engine/emessage.h"
#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/random.h"
#include "engine/single_actor.h"
#include "game/screen_archive.h"

namespace {

constexpr int32_t kLast = -1;  // the animation's last frame

constexpr int32_t kMaxGunkEvents = 6;

struct GunkEvent {
  int32_t frame;
  MessageCode code;
};

struct GunkState {
  int8_t state;
  int32_t animation;  // -1: the puddle animation of the creature look
  int32_t collisionClass;
  int32_t height;
  int32_t off;
  GunkEvent events[kMaxGunkEvents];  // ended by the first event of code 0
};

constexpr MessageCode Sound(int32_t n) { return Compound(MsgPlaySound, n); }
constexpr MessageCode To(int32_t s) { return Compound(MsgSetState, s); }
constexpr MessageCode Up(int32_t n) { return Compound(MsgMoveUp, n); }
constexpr MessageCode Down(int32_t n) { return Compound(MsgMoveDown, n); }
constexpr MessageCode Right(int32_t n) { return Compound(MsgMoveRight, n); }
constexpr MessageCode PuddleTicks = Compound(MsgSetTicks, GunkPuddleTicks);
constexpr MessageCode OneMorePuddle = Compound(MsgStepGoalCounter, 0);
constexpr MessageCode OnePuddleFewer = Compound(MsgStepGoalCounter, 1);

constexpr int32_t C = kClassCreature;
constexpr int32_t W = kClassWaitingCreature;

const GunkState kStates[] = {
    {0, 187, C, 1, 0, {}},
    {1, 236, C, 1, 0, {}},
    {2, 237, C, 1, 0, {}},
    {3, 183, C, 1, 0, {}},
    {4, 184, C, 1, 0, {}},
    {5, 232, C, 1, 0, {{kLast, To(2)}}},
    {6, 168, C, 1, 0, {{kLast, To(2)}}},
    {7, 233, C, 1, 0, {{kLast, To(1)}}},
    {8, 167, C, 1, 0, {{kLast, To(1)}}},
    {9, 182, C, 1, 0, {{kLast, MsgGotoStateA}, {kLast, MsgAddVarCToY}, {kLast, MsgAddVarDToX}}},
    {10, 176, C, 1, 0, {{kLast, MsgGotoStateA}, {kLast, MsgAddVarCToY}, {kLast, MsgAddVarDToX}}},
    {13, 174, C, 0, 0, {}},
    {14, 130, C, 0, 1, {{kLast, MsgGotoStateB}, {kLast, Right(1)}, {kLast, Down(39)}}},
    {15, 131, C, 0, 1, {{kLast, MsgGotoStateB}, {kLast, Right(1)}, {kLast, Down(16)}}},
    {16, 37, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(12)}, {kLast, PuddleTicks}}},
    {17, -1, W, 1, 0, {{0, Sound(42)}, {2, OnePuddleFewer}, {kLast, Down(17)}, {kLast, MsgGotoStateB}, {kLast, Right(4)}}},
    {18, 234, C, 0, 1, {{0, Sound(32)}, {kLast, MsgGotoStateB}, {kLast, Right(1)}}},
    {19, 178, C, 0, 1, {{kLast, To(21)}, {kLast, Right(2)}, {kLast, Down(3)}}},
    {20, 134, C, 0, 1, {{0, Sound(30)}, {kLast, MsgGotoStateB}, {kLast, Down(36)}, {kLast, Right(1)}}},
    {21, 180, C, 0, 0, {}},
    {22, 226, C, 0, 1, {{0, Sound(35)}, {kLast, MsgGotoStateB}, {kLast, Right(1)}}},
    {23, 230, C, 0, 1, {{0, Sound(35)}, {1, Sound(33)}, {kLast, MsgGotoStateB}, {kLast, Down(3)}, {kLast, Right(1)}}},
    {24, 185, C, 0, 1, {{kLast, To(17)}, {kLast, Up(23)}, {kLast, PuddleTicks}}},
    {25, 186, C, 0, 1, {{kLast, To(17)}, {kLast, Up(23)}, {kLast, PuddleTicks}}},
    {26, 179, C, 0, 1, {{kLast, Down(7)}, {kLast, To(21)}}},
    {27, 279, C, 0, 1, {{0, Sound(34)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(17)}, {kLast, Right(7)}, {kLast, PuddleTicks}}},
    {28, 66, W, 0, 0, {{2, Sound(33)}}},
    {29, 163, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(15)}, {kLast, PuddleTicks}}},
    {30, 169, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(17)}, {kLast, Right(4)}, {kLast, PuddleTicks}}},
    {33, 228, C, 0, 1, {{0, Sound(35)}, {kLast, MsgGotoStateB}}},
    {34, 231, C, 0, 1, {{0, Sound(35)}, {kLast, MsgGotoStateB}, {kLast, Down(1)}}},
    {35, 156, C, 0, 1, {{kLast, To(1)}}},
    {36, 157, C, 0, 1, {{kLast, To(2)}, {kLast, Right(7)}}},
    {37, 152, C, 0, 1, {{0, Sound(37)}, {kLast, To(1)}}},
    {38, 153, C, 0, 1, {{0, Sound(37)}, {kLast, To(2)}}},
    {39, 154, C, 0, 1, {{0, Sound(37)}, {kLast, To(1)}}},
    {40, 155, C, 0, 1, {{0, Sound(37)}, {kLast, To(2)}}},
    {41, 138, C, 0, 1, {{kLast, To(2)}}},
    {42, 137, C, 0, 1, {{kLast, To(1)}}},
    {43, 133, C, 0, 1, {{kLast, To(2)}}},
    {44, 132, C, 0, 1, {{kLast, To(1)}}},
    {45, 136, C, 0, 1, {{kLast, To(2)}}},
    {46, 135, C, 0, 1, {{kLast, To(1)}}},
    {47, 139, C, 0, 1, {{kLast, To(13)}, {kLast, Down(6)}, {kLast, Right(4)}}},
    {48, 140, C, 0, 1, {{kLast, To(13)}, {kLast, Down(6)}, {kLast, Right(22)}}},
    {49, 257, C, 0, 1, {{kLast, To(50)}}},
    {50, 256, W, 0, 0, {}},
    {51, 255, C, 0, 1, {{kLast, To(17)}, {kLast, Up(14)}, {kLast, PuddleTicks}}},
    {52, 251, C, 0, 1, {{kLast, To(54)}}},
    {53, 187, C, 1, 1, {{kLast, MsgGotoStateA}}},
    {54, 250, W, 0, 0, {}},
    {55, 249, C, 0, 1, {{kLast, To(1)}, {kLast, Down(2)}}},
    {56, 253, W, 0, 0, {}},
    {57, 254, C, 0, 1, {{kLast, To(56)}}},
    {58, 252, C, 0, 1, {{kLast, To(2)}, {kLast, Down(2)}}},
    {59, 175, C, 0, 0, {{kLast, To(61)}}},
    {60, 181, C, 0, 0, {{kLast, To(61)}}},
    {61, 173, C, 0, 1, {{kLast, To(62)}, {kLast, MsgSetYFromVarC}, {kLast, MsgSetXFromVarD}}},
    {62, 177, C, 0, 1, {{kLast, MsgGotoStateA}}},
    {63, 170, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(17)}, {kLast, PuddleTicks}}},
    {64, 172, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(14)}, {kLast, Right(2)}, {kLast, PuddleTicks}}},
    {65, 171, C, 0, 1, {{0, Sound(36)}, {6, OneMorePuddle}, {kLast, To(17)}, {kLast, Up(14)}, {kLast, Right(2)}, {kLast, PuddleTicks}}},
    {66, 234, C, 0, 1, {{kLast, MsgGotoStateB}, {kLast, Right(1)}}},
};

// The puddle animation of a creature, drawn once when it is built.
int32_t PuddleAnimation() {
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

int8_t StartState(const int32_t* params) {
  return params != nullptr ? int8_t(uint32_t(params[0]) & 0xFFu) : kGunkStanding;
}

}  // namespace

void BuildGunk(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  SingleActor* gunk = ElementActor(slot);
  if (gunk == nullptr) return;
  ElementMessages(slot);
  for (const GunkState& s : kStates) {
    const int32_t id = s.animation >= 0 ? s.animation : PuddleAnimation();
    Animation* animation = AddElementPart(gunk, s.state, id, s.collisionClass, 0, 0, s.height, s.off);
    if (animation == nullptr) continue;
    const int32_t last = animation->frameCount - 1;
    for (const GunkEvent& e : s.events) {
      if (e.code == 0) break;
      const int32_t frame = e.frame == kLast ? last : e.frame;
      if (frame < 0 || frame > last) continue;
      animation->AddFrameMessage(frame, slot, slot, e.code);
    }
  }
  DefineKindEntry(slot, MsgTouch, MsgIsGunk);
  DefineKindEntry(slot, MsgIsBarrier, MsgIsGunk);
  DefineActionEntry(slot, MsgIsHeroine, &GunkCatchesHeroine);
  ElementInsert(slot, layer);
  gunk->SetState(StartState(params));
  gunk->SetVarB(21);
  gunk->SetX(x);
  gunk->SetY(y);
}

int32_t ApplyGunkCatchRules(int32_t creature) {
  SingleActor* gunk = ElementActor(creature);
  const SingleActor* heroine = ElementActor(HeroineSlot);
  if (gunk == nullptr || heroine == nullptr || gunk == heroine) return -1;
  if (gunk->GetState() == kGunkPuddle || gunk->GetTicksLeft() > 2) return -1;

  const int32_t cx = gunk->GetX();
  const int32_t hx = heroine->GetX();
  const int8_t hs = heroine->GetState();
  const bool beaten = (hs == 23 && hx - 6 < cx && cx < hx + 14) ||
                      ((hs == 45 || hs == 46) && hx < cx && cx < hx + 14) ||
                      ((hs == 43 || hs == 44) && hx - 2 < cx && cx < hx + 11);
  if (beaten) {
    const int8_t was = gunk->GetState();
    gunk->SetState(kGunkBeaten);
    gunk->SetX(cx - 11);
    gunk->SetVarB(was == kGunkWalkingLeft ? 8 : 6);
    return -1;
  }
  if (heroine->VarA != 0) {
    if (hs == 2 || hs == 4 || hs == 64) {
      if (heroine->VarB <= cx + 2) return -1;
    } else if (heroine->VarB > cx) {
      return -1;
    }
  }
  return MsgStop;
}

int32_t GunkCatchesHeroine() {
  if (ApplyGunkCatchRules(CurrentPairSelf) != MsgStop) return -1;
  return Services().LoseAttempt(1) == MsgStop ? MsgStop : -1;
}

void ResetGunk(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params) {
  SingleActor* gunk = scene.GetActor(slot);
  if (gunk == nullptr) return;
  gunk->SetState(StartState(params));
  gunk->SetX(record.x);
  gunk->SetY(record.y);
  gunk->SetVarB(21);
  gunk->SetFrozen(0);
}
