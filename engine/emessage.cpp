/*
 * The message dispatcher of the actors and its per-actor tables. DispatchMessage finds the
 * receiver's AllMessages table through CurrentMultiActor and picks the EachMessage entry of the
 * code's slot. A defined entry is run by RunEntry, which sends the entry's reply back to the
 * sender and then walks its pairs: it calls routines or dispatches further codes, recursing into
 * DispatchMessage. A code with no defined entry goes to RunBuiltIn, which moves, shows and sets
 * actors and runs the weapon, gunk-pad, countdown and timer behaviours. The current pair and the
 * nesting depth are state shared by every dispatch.
 */
#include "engine/emessage.h"

#include <cstdio>

#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/random.h"
#include "engine/weapon_class.h"

// Set by MsgSetCurrentPair (Other from the receiver, Self from the sender) and kept until the next
// one. A message sent to CurrentPairTarget goes to Other with Self as its sender.
int32_t CurrentPairSelf = 0;
int32_t CurrentPairOther = 0;

namespace {

// Only prints the check number; it does not stop the program, so each caller returns on its own
// after calling it.
void DefinitionError(int32_t check) {
  std::printf("FATALERROR EMESSAGE %d\n", static_cast<int>(check));
  std::fflush(stdout);
}

// Far beyond any chain the screens build (a contact takes four calls); a
// chain that loops is cut off here instead of overflowing the stack.
constexpr int32_t kMaxDispatchDepth = 256;
// Raised around each entry or built-in run and lowered after it. At the limit a message is dropped
// but still reported as delivered.
int32_t dispatchDepth = 0;

// Null when there is no CurrentMultiActor; every built-in checks the result before touching the
// actor.
SingleActor* Actor(int32_t index) {
  return CurrentMultiActor != nullptr ? CurrentMultiActor->GetActor(index) : nullptr;
}

}  // namespace

// ---- EachMessage -----------------------------------------------------------------

int32_t EachMessage::DefineWords(const char*, int32_t, const char*, const MessageWord* words,
                                 int32_t capacity) {
  // Counts words up to the terminator (no action and MessageListEnd) or up to capacity. Word 0 is
  // the marker, word 1 the reply, then (target, message) pairs. With n = 7 there are (7 - 2) / 2 =
  // 2 pairs, and the odd last word is dropped.
  int32_t n = 0;
  while (n < capacity && !(words[n].action == nullptr && words[n].code == MessageListEnd)) ++n;
  if (n < 2) {
    DefinitionError(kCheckTooFewWords);
    return 0;
  }
  // A marker of -1 marks an entry not yet defined, so a second definition of the same entry is
  // refused.
  if (marker != -1) {
    DefinitionError(kCheckAlreadyDefined);
    return 0;
  }
  marker = words[0].code;
  reply = words[1].code;
  // Grows both arrays by n / 2 cells in advance; AddPair grows them further if a pair does not
  // fit.
  messages.Grow(n / 2);
  targets.Grow(n / 2);
  for (int32_t k = 0; k < (n - 2) / 2; ++k) AddPair(words[2 + 2 * k].code, words[3 + 2 * k]);
  return 0;
}

void EachMessage::AddPair(int32_t target, MessageWord message) {
  // Pairs stay parallel: pair i lives in cell i of both arrays, so a zero
  // word can never be taken for a free cell.
  const int32_t index = pairCount;
  while (messages.count <= index) messages.Grow(messages.step);
  while (targets.count <= index) targets.Grow(targets.step);
  messages[index] = message;
  targets[index] = target;
  pairCount += 1;
}

// ---- AllMessages -----------------------------------------------------------------

AllMessages::AllMessages() { slots.Grow(kMessageSlots); }

AllMessages::~AllMessages() { Free(); }

// Creates the entry lazily on first use. Entry below never creates one, so lookups during dispatch
// leave the table unchanged.
EachMessage* AllMessages::GetOrCreateEntry(int32_t n) {
  if (n < 0 || n >= slots.count) return nullptr;
  if (slots[n] == nullptr) slots[n] = new EachMessage;
  return slots[n];
}

EachMessage* AllMessages::Entry(int32_t n) const {
  if (n < 0 || n >= slots.count) return nullptr;
  return slots[n];
}

// Deletes every entry and nulls its cell before releasing the slot array. The destructor relies on
// this.
void AllMessages::Free() {
  for (int32_t i = 0; i < slots.count; ++i) {
    delete slots[i];
    slots[i] = nullptr;
  }
  slots.Release();
}

// ---- The dispatcher ----------------------------------------------------------------

namespace {

// The reply goes to the sender with the receiver as its sender. Pair codes are then sent with the
// receiver as sender. TargetSelf and TargetSender are resolved here; any other target is used as
// an actor index. A MsgStop from any step ends the entry and is passed up.
int32_t RunEntry(const EachMessage& entry, int32_t receiver, int32_t sender) {
  if (DispatchMessage(sender, receiver, entry.reply) == MsgStop) return MsgStop;
  // Bounded by all three counts, so a pair count larger than either array never reads past it.
  for (int32_t i = 0; i < entry.pairCount && i < entry.messages.count && i < entry.targets.count;
       ++i) {
    const MessageWord message = entry.messages[i];
    const int32_t target = entry.targets[i];
    // A 53 stops the entry before its target is looked at.
    if (message.action == nullptr && message.code == MsgStop) return MsgStop;
    if (target == TargetCallAction) {
      if (message.action != nullptr && message.action() == MsgStop) return MsgStop;
      continue;
    }
    if (message.action != nullptr) continue;  // a routine is only called through TargetCallAction
    int32_t pairReceiver = target;
    if (target == TargetSelf) pairReceiver = receiver;
    else if (target == TargetSender) pairReceiver = sender;
    if (DispatchMessage(pairReceiver, receiver, message.code) == MsgStop) return MsgStop;
  }
  return kDispatchDelivered;
}

}  // namespace

int32_t DispatchMessage(int32_t target, int32_t sender, MessageCode code) {
  int32_t receiver = target;
  // The pair rewrite happens before the depth check, so even a dropped message has already been
  // redirected.
  if (target == CurrentPairTarget) {
    receiver = CurrentPairOther;
    sender = CurrentPairSelf;
  }
  if (dispatchDepth >= kMaxDispatchDepth) return kDispatchDelivered;

  // The slot comes from MessageSlot, so codes that carry an argument still find the entry of their
  // base code.
  const int32_t slot = MessageSlot(code);
  const AllMessages* table =
      CurrentMultiActor != nullptr ? CurrentMultiActor->GetMessages(receiver) : nullptr;
  const EachMessage* entry = table != nullptr ? table->Entry(slot) : nullptr;

  ++dispatchDepth;
  int32_t result;
  if (entry != nullptr && entry->IsDefined()) result = RunEntry(*entry, receiver, sender);
  else result = RunBuiltIn(receiver, sender, code);
  --dispatchDepth;
  return result;
}

// ---- Built-in behaviours ----------------------------------------------------------

namespace {

// Fires from the first ready actor of the selected weapon. With no ammunition, that actor plays
// sound 13 on itself and nothing else changes. Otherwise, with 3 rounds, the counter is drawn as 2
// and ammunition becomes 2.
void FireWeapon() {
  const int32_t w = GetSelectedWeapon();
  WeaponClass* weapon = WeaponOfSlot(w);
  if (weapon == nullptr) return;
  const int32_t s = weapon->FirstReadyActor();
  if (s == -1) return;
  SingleActor* shot = Actor(s);
  if (shot == nullptr) return;
  const int32_t c = weapon->ammunition;
  if (c <= 0) {
    DispatchMessage(s, s, Compound(MsgPlaySound, 13));
    return;
  }
  SingleActor* heroine = Actor(HeroineSlot);
  if (heroine == nullptr) return;
  Services().DrawCounter(c - 1, WeaponSlotTable[w][SlotStatusBarX]);
  const int32_t hx = heroine->x;
  const int32_t hy = heroine->y;
  const int8_t hs = heroine->state;
  weapon->ammunition = c - 1;
  shot->frozen = 0;
  // Heroine states 1 and 3 put the shot at her x in state 1. Other states add the weapon's x
  // offset and use state 2.
  if (hs == 1 || hs == 3) {
    shot->x = hx;
    shot->SetState(1);
  } else {
    shot->x = hx + WeaponSlotTable[w][SlotXOffset];
    shot->SetState(2);
  }
  shot->y = hy + WeaponSlotTable[w][SlotYOffset];
  shot->VarA = weapon->hitsPerShot;
  shot->VarB = 0;
  shot->VarC = 0;
  shot->VarD = w;
  shot->VarE = 0;
  shot->VarF = 1;
  // The shot is marked not ready, so the next fire takes another actor of the weapon.
  weapon->SetActorReady(s, 0);
  switch (w) {
    case 0:
      shot->hidden = 0;
      DispatchMessage(s, s, Compound(MsgPlaySound, 39));
      break;
    case 1: {
      // Weapon 1 also places the actor after the heroine: 7 pixels left of her in states 1 and 3,
      // 16 right in state 2 and otherwise. It sits one row above the shot's y.
      SingleActor* effect = Actor(HeroineSlot + 1);
      if (effect != nullptr) {
        const int32_t effectY = hy + WeaponSlotTable[1][SlotYOffset] - 1;
        if (hs == 1) {
          effect->SetState(1);
          effect->x = hx - 7;
        } else if (hs == 3) {
          effect->SetState(3);
          effect->x = hx - 7;
        } else if (hs == 2) {
          effect->SetState(2);
          effect->x = hx + 16;
        } else {
          effect->SetState(4);
          effect->x = hx + 16;
        }
        effect->y = effectY;
        effect->frozen = 0;
        effect->hidden = 0;
      }
      DispatchMessage(s, s, Compound(MsgPlaySound, 22));
      break;
    }
    case 2:
      shot->hidden = 0;
      DispatchMessage(s, s, Compound(MsgPlaySound, 47));
      break;
    default:
      shot->hidden = 0;
      DispatchMessage(s, s, Compound(MsgPlaySound, 20));
      break;
  }
}

void ReleaseGunk(int32_t padIndex, SingleActor* pad) {
  const int32_t c = FirstReadyPoolActor(GunkPoolList);
  if (c == -1) return;
  SingleActor* gunk = Actor(c);
  if (gunk == nullptr) return;
  if (const SingleActor* heroine = Actor(HeroineSlot); heroine != nullptr) {
    // No gunk while the heroine stands on the pad: 12 rows above it and, for a pad at x = 100, at
    // x from 84 to 112.
    if (heroine->y == pad->y - 12 && heroine->x > pad->x - 17 && heroine->x < pad->x + 13) return;
  }
  gunk->x = pad->x;
  gunk->y = pad->y + 5;
  gunk->SetState(18);
  gunk->frozen = 0;
  gunk->hidden = 0;
  SetPoolActorReady(GunkPoolList, c, 0);
  gunk->VarB = pad->VarB;
  // The count is a screen's word: counted down wide, the lowest int closes
  // the pad as 0 does instead of wrapping.
  const int64_t m = int64_t{pad->VarA} - 1;
  // VarA counts the pad's remaining releases. At VarA = 1 the pad turns to state 4 for 40 ticks
  // and freezes the actor after it.
  if (m > 0) {
    pad->VarA = int32_t(m);
  } else {
    pad->SetState(4);
    pad->SetTicksLeft(40);
    if (SingleActor* timer = Actor(padIndex + 1); timer != nullptr) timer->frozen = 1;
  }
}

// Reads the stored word and clears it. 26 faces the heroine: state 8 when she is left of the
// actor, else 6. A low byte of 21 picks 8 or 6 at random; any other value uses its low byte, e.g.
// 0x107 gives state 7.
void GotoStoredState(SingleActor* actor, bool fromA) {
  int32_t& word = fromA ? actor->VarA : actor->VarB;
  const int32_t v = word;
  word = 0;
  int8_t next;
  if (v == 26) {
    const SingleActor* heroine = Actor(HeroineSlot);
    if (heroine == nullptr) return;  // no heroine to face
    next = heroine->x < actor->x ? 8 : 6;
  } else if ((v & 0xFF) == 21) {
    if (fromA) {
      // Reseeding with 666 first makes the choice from VarA come out the same on every call.
      Srand(666);
      next = Rand() < 5 ? 8 : 6;
    } else {
      next = Rand() % 10 < 5 ? 8 : 6;
    }
  } else {
    next = static_cast<int8_t>(v & 0xFF);
  }
  actor->SetState(next);
}

int32_t CountdownTick(int32_t senderIndex) {
  SingleActor* clock = Actor(senderIndex);
  if (clock == nullptr) return kDispatchDelivered;
  // Sound entries 7 down to 0 play as the count reaches 30, 15, 10, 5, 4, 3, 2 and 1. At 0 or
  // below, VarB is left unchanged.
  const int32_t m = clock->VarB - 1;
  static constexpr int32_t kMarks[] = {30, 15, 10, 5, 4, 3, 2, 1};
  static constexpr int32_t kEffects[] = {7, 6, 5, 4, 3, 2, 1, 0};
  for (int i = 0; i < 8; ++i) {
    if (m == kMarks[i]) PlaySoundEntry(kEffects[i]);
  }
  if (m > 0) {
    clock->VarB = m;
    return kDispatchDelivered;
  }
  // A VarC of 22 means running out wins the challenge. Otherwise an attempt is lost, and its
  // MsgStop is passed up to stop the sender's entry.
  if (clock->VarC == 22) {
    Services().ChallengeWon();
    return kDispatchDelivered;
  }
  return Services().LoseAttempt(0) == MsgStop ? MsgStop : kDispatchDelivered;
}

// The timer switches count the sender's VarB down as the countdown tick
// does; when it runs out, all but MsgTimerOpen switch the fixture four slots
// after the sender (off when the sender's VarD is 22, else on), and all of
// them stop the sender's clock.
int32_t TimerSwitch(int32_t senderIndex, int32_t code) {
  SingleActor* timer = Actor(senderIndex);
  if (timer == nullptr) return kDispatchDelivered;
  const int32_t m = timer->VarB - 1;
  if (m > 0) {
    timer->VarB = m;
    return kDispatchDelivered;
  }
  if (code != MsgTimerOpen) {
    constexpr int32_t kSwitchedFixture = 4;
    if (timer->VarD == 22) Services().SwitchFixtureOff(senderIndex + kSwitchedFixture);
    else Services().SwitchFixtureOn(senderIndex + kSwitchedFixture);
  }
  Services().StopClock(senderIndex);
  return kDispatchDelivered;
}

}  // namespace

int32_t RunBuiltIn(int32_t receiver, int32_t sender, MessageCode code) {
  const int32_t slot = MessageSlot(code);
  // Only codes at or above 0x10000 carry an argument; a bare code reads as 0.
  const int32_t n = code >= 0x10000 ? MessageArgument(code) : 0;
  // These cases do not need a receiving actor and run even when it is missing.
  switch (slot) {
    case MsgFireWeapon:
      FireWeapon();
      return kDispatchDelivered;
    case MsgSetCurrentPair:
      CurrentPairOther = receiver;
      CurrentPairSelf = sender;
      return kDispatchDelivered;
    case MsgChallengeComplete:
      Services().ChallengeWon();
      return kDispatchDelivered;
    case MsgCountdownTick:
      return CountdownTick(sender);
    case MsgTimerSwitch:
    case MsgTimerSwitchRelease:
    case MsgTimerSwitchOpen2:
    case MsgTimerSwitchOpen3:
    case MsgTimerOpen:
      return TimerSwitch(sender, slot);
    case MsgStepGoalCounter:
      Services().StepGoalCounter(static_cast<int8_t>(n & 0xFF));
      return kDispatchDelivered;
    case MsgPlaySound:
      PlaySoundEntry(n);
      return kDispatchDelivered;
    default:
      break;
  }

  // The remaining cases act on the receiver; with no such actor they do nothing and still report
  // delivery.
  SingleActor* actor = Actor(receiver);
  if (actor == nullptr) return kDispatchDelivered;
  switch (slot) {
    case MsgReturnToWeaponPool:
      if (WeaponClass* weapon = WeaponOfSlot(n); weapon != nullptr) weapon->SetActorReady(receiver, 1);
      break;
    case MsgSetFrozen:
      actor->frozen = static_cast<uint8_t>(n & 0xFF);
      break;
    case MsgSetHidden:
      actor->hidden = static_cast<uint8_t>(n & 0xFF);
      break;
    case MsgSetState:
      actor->SetState(static_cast<int8_t>(n & 0xFF));
      break;
    case MsgSetStateRandomFrame:
      // A random frame is chosen only when SetState reports success and the animation has at least
      // one frame, so the modulo never divides by zero.
      if (actor->SetState(static_cast<int8_t>(n & 0xFF)) && actor->animation != nullptr &&
          actor->animation->frameCount > 0) {
        actor->animation->currentFrame = Rand() % actor->animation->frameCount;
      }
      break;
    case MsgSetTicks:
      actor->SetTicksLeft(n);
      break;
    case MsgMoveDown:
      actor->y = MovedPosition(actor->y, n);
      break;
    case MsgMoveRight:
      actor->x = MovedPosition(actor->x, n);
      break;
    // The amount is negated in 64 bits, so an argument of INT32_MIN does not overflow before
    // MovedPosition gets it.
    case MsgMoveUp:
      actor->y = MovedPosition(actor->y, -int64_t{n});
      break;
    case MsgMoveLeft:
      actor->x = MovedPosition(actor->x, -int64_t{n});
      break;
    case MsgReleaseGunk:
      ReleaseGunk(receiver, actor);
      break;
    case MsgGotoStateA:
      GotoStoredState(actor, true);
      break;
    case MsgGotoStateB:
      GotoStoredState(actor, false);
      break;
    // VarC and VarD are used once: added or set, then cleared, so a repeated message changes
    // nothing until they are set again.
    case MsgAddVarCToY:
      actor->y = MovedPosition(actor->y, actor->VarC);
      actor->VarC = 0;
      break;
    case MsgAddVarDToX:
      actor->x = MovedPosition(actor->x, actor->VarD);
      actor->VarD = 0;
      break;
    case MsgSetYFromVarC:
      actor->y = ClampPosition(actor->VarC);
      actor->VarC = 0;
      break;
    case MsgSetXFromVarD:
      actor->x = ClampPosition(actor->VarD);
      actor->VarD = 0;
      break;
    default:
      break;
  }
  return kDispatchDelivered;
}
