// The message system (module EMESSAGE): message codes, message tables,
// frame events and the dispatcher.
//
// A code of 0 to 53 is plain and selects one of 54 entry slots; a code of
// 0x10000 or more is compound: bits 16 to 31 give the slot and bits 0 to 15
// an argument. An actor's table (AllMessages) holds one entry (EachMessage)
// per slot it handles: a reply sent back to the sender, then an ordered list
// of pairs, each a message for an actor or a call of an action routine.
// When the receiver has no entry for the slot, the code's built-in behaviour
// runs. The result 53 (MsgStop) stops the whole chain.
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/growable_array.h"

using MessageCode = int32_t;

// An action routine: finds its actors in CurrentPairSelf/CurrentPairOther;
// 53 stops the dispatch, any other result is ignored.
using ActionRoutine = int32_t (*)();

// ---- Message codes -----------------------------------------------------------
constexpr MessageCode MsgAck = 3;
constexpr MessageCode MsgTouch = 4;
constexpr MessageCode MsgReturnToWeaponPool = 6;   // compound: weapon slot
constexpr MessageCode MsgSetFrozen = 8;            // compound: flag
constexpr MessageCode MsgSetHidden = 9;            // compound: flag
constexpr MessageCode MsgFireWeapon = 10;
constexpr MessageCode MsgSetState = 14;            // compound: state
constexpr MessageCode MsgSetStateRandomFrame = 15; // compound: state
constexpr MessageCode MsgSetTicks = 16;            // compound: ticks
constexpr MessageCode MsgMoveDown = 19;            // compound: pixels
constexpr MessageCode MsgMoveRight = 20;           // compound: pixels
constexpr MessageCode MsgMoveUp = 21;              // compound: pixels
constexpr MessageCode MsgMoveLeft = 22;            // compound: pixels
constexpr MessageCode MsgReleaseGunk = 24;
constexpr MessageCode MsgSetCurrentPair = 25;
constexpr MessageCode MsgGotoStateA = 27;
constexpr MessageCode MsgGotoStateB = 28;
constexpr MessageCode MsgAddVarCToY = 29;
constexpr MessageCode MsgAddVarDToX = 30;
constexpr MessageCode MsgSetYFromVarC = 31;
constexpr MessageCode MsgSetXFromVarD = 32;
constexpr MessageCode MsgChallengeComplete = 33;
constexpr MessageCode MsgCountdownTick = 34;
// Timer switches: count the sender's VarB down; when it runs out, switch the
// fixture four slots after the sender (not MsgTimerOpen) and stop the
// sender's clock.
constexpr MessageCode MsgTimerSwitch = 35;
constexpr MessageCode MsgTimerSwitchRelease = 36;
constexpr MessageCode MsgTimerSwitchOpen2 = 37;
constexpr MessageCode MsgTimerSwitchOpen3 = 38;
constexpr MessageCode MsgTimerOpen = 39;
constexpr MessageCode MsgStepGoalCounter = 40;     // compound: signed step
constexpr MessageCode MsgPlaySound = 41;           // compound: effect number
constexpr MessageCode MsgIsHeroine = 45;
constexpr MessageCode MsgIsGunk = 46;
constexpr MessageCode MsgIsBarrier = 47;
constexpr MessageCode MsgIsWeapon = 48;
constexpr MessageCode MsgInputUp = 49;
constexpr MessageCode MsgInputDown = 50;
constexpr MessageCode MsgInputRight = 51;
constexpr MessageCode MsgInputLeft = 52;
constexpr MessageCode MsgStop = 53;

constexpr int32_t kMessageSlots = 54;
constexpr int32_t kDispatchDelivered = -1;

// A compound code: slot in the high half, argument in the low half.
constexpr MessageCode Compound(int32_t slot, int32_t argument) {
  return static_cast<MessageCode>((static_cast<uint32_t>(slot) << 16) |
                                  (static_cast<uint32_t>(argument) & 0xFFFFu));
}
// The entry slot a code selects.
constexpr int32_t MessageSlot(MessageCode code) {
  return code >= 0x10000 ? static_cast<int32_t>((static_cast<uint32_t>(code) >> 16) & 0xFFFFu)
                         : code;
}
// The argument of a compound code.
constexpr int32_t MessageArgument(MessageCode code) {
  return static_cast<int32_t>(static_cast<uint32_t>(code) & 0xFFFFu);
}

// ---- Reserved words of the definitions --------------------------------------
constexpr int32_t DefinedMarker = 0x12345678;
constexpr int32_t MessageListEnd = static_cast<int32_t>(0xEDBEDEADu);
constexpr int32_t TargetSelf = 0x10000;
constexpr int32_t TargetSender = 0x20000;
constexpr int32_t TargetCallAction = 0x7EFD9872;
// A message sent to this target goes to CurrentPairOther, from CurrentPairSelf.
constexpr int32_t CurrentPairTarget = static_cast<int32_t>(0xFEEEEEEDu);

// Check numbers of the definition error line.
constexpr int32_t kCheckTooFewWords = 292;
constexpr int32_t kCheckAlreadyDefined = 308;

// ---- Message tables ----------------------------------------------------------

// One word of a definition or of a pair's message cell: a code, or an action
// routine when the pair's target is TargetCallAction.
struct MessageWord {
  int32_t code = 0;
  ActionRoutine action = nullptr;

  MessageWord() = default;
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
  MessageWord(I value) : code(static_cast<int32_t>(value)) {}  // NOLINT: implicit by design
  MessageWord(ActionRoutine routine) : action(routine) {}      // NOLINT: implicit by design
  bool operator==(const MessageWord&) const = default;
};

class EachMessage {
 public:
  EachMessage() = default;
  EachMessage(const EachMessage&) = delete;
  EachMessage& operator=(const EachMessage&) = delete;

  // Defines the entry once from its words: DefinedMarker, the reply code,
  // then target/message pairs, ended by MessageListEnd:
  //   entry->Define("MODULE", __LINE__, " ", DefinedMarker, MsgAck,
  //                 TargetSender, MsgSetCurrentPair, TargetCallAction, Action,
  //                 MessageListEnd);
  // Fewer than two words, or an entry defined already, prints the line
  // "FATALERROR EMESSAGE <check>" and leaves the entry as it was. Returns 0.
  template <typename... Words>
  int32_t Define(const char* module, int32_t line, const char* label, Words... words) {
    const MessageWord list[] = {MessageWord(words)..., MessageWord(MessageListEnd)};
    return DefineWords(module, line, label, list, static_cast<int32_t>(sizeof...(Words)) + 1);
  }
  // The same from an array of words that contains MessageListEnd.
  int32_t DefineWords(const char* module, int32_t line, const char* label,
                      const MessageWord* words, int32_t capacity);

  // Appends one pair.
  void AddPair(int32_t target, MessageWord message);

  bool IsDefined() const { return marker != -1; }

  int32_t pairCount = 0;
  int32_t marker = -1;
  MessageCode reply = -1;
  GrowableArray<MessageWord> messages;
  GrowableArray<int32_t> targets;
};

class AllMessages {
 public:
  AllMessages();
  AllMessages(const AllMessages&) = delete;
  AllMessages& operator=(const AllMessages&) = delete;
  ~AllMessages();

  // Makes an empty entry in slot n unless one is there; returns the entry
  // (null for a slot outside 0 to 53).
  EachMessage* GetOrCreateEntry(int32_t n);
  // The entry of slot n, or null.
  EachMessage* Entry(int32_t n) const;
  // Frees every entry and the slot block.
  void Free();

  GrowableArray<EachMessage*> slots;
};

// ---- Frame events -------------------------------------------------------------

struct FrameMessage {
  int32_t target = 0;
  int32_t sender = 0;
  MessageCode code = 0;
};

struct FrameMessageHack {
  int32_t count = 0;
  GrowableArray<FrameMessage*> events;
};

// ---- The dispatcher ------------------------------------------------------------

// The two actors an action routine works on, set by MsgSetCurrentPair.
extern int32_t CurrentPairSelf;
extern int32_t CurrentPairOther;

// Delivers one message to one actor of CurrentMultiActor, synchronously:
// the receiver's entry for the code's slot if it has a defined one, else the
// code's built-in behaviour. Returns -1, or 53 (MsgStop).
int32_t DispatchMessage(int32_t target, int32_t sender, MessageCode code);

// The built-in behaviour of a code for a receiver (no entry consulted).
int32_t RunBuiltIn(int32_t receiver, int32_t sender, MessageCode code);
