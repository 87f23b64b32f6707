// Message tables, definitions and the dispatcher, with the contact handshake
// end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/emessage.h"
#include "scene_test_support.h"

namespace {

using scene_test::SceneFixture;

// RecordAction appends the current pair at the moment of each call, so tests can check which actor
// was self and which was other.
std::vector<std::pair<int32_t, int32_t>> actionLog;  // (self, other) per call
// RecordAction returns this value; tests set it to decide whether the call ends the entry.
int32_t actionResult = -1;

int32_t RecordAction() {
  actionLog.emplace_back(CurrentPairSelf, CurrentPairOther);
  return actionResult;
}

class MessageTest : public ::testing::Test {
 protected:
  // Clears both globals, so calls made in earlier tests are not counted.
  void SetUp() override {
    actionLog.clear();
    actionResult = -1;
  }
};

// Only the marker and reply come before the end word, so pairCount stays 0 and Define returns 0.
TEST_F(MessageTest, DefinitionWithMarkerAndReplyOnly) {
  EachMessage entry;
  EXPECT_EQ(entry.Define("TEST", __LINE__, " ", DefinedMarker, MsgIsHeroine, MessageListEnd), 0);
  EXPECT_EQ(entry.marker, DefinedMarker);
  EXPECT_EQ(entry.reply, MsgIsHeroine);
  EXPECT_EQ(entry.pairCount, 0);
}

// Two target/message pairs; each array gets a third slot after the pairs, holding a zero target
// and an empty MessageWord.
TEST_F(MessageTest, DefinitionWithTwoPairsGrowsBothArraysByHalfTheWords) {
  EachMessage entry;
  entry.Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSender, MsgSetCurrentPair,
               TargetCallAction, RecordAction, MessageListEnd);
  EXPECT_EQ(entry.pairCount, 2);
  ASSERT_EQ(entry.messages.count, 3);
  ASSERT_EQ(entry.targets.count, 3);
  EXPECT_EQ(entry.targets[0], TargetSender);
  EXPECT_EQ(entry.messages[0].code, MsgSetCurrentPair);
  EXPECT_EQ(entry.targets[1], TargetCallAction);
  EXPECT_EQ(entry.messages[1].action, &RecordAction);
  EXPECT_EQ(entry.targets[2], 0);
  EXPECT_EQ(entry.messages[2], MessageWord{});
}

TEST_F(MessageTest, UnpairedLastWordIsIgnored) {
  EachMessage entry;
  // 77 follows the one complete pair with no partner before MessageListEnd.
  entry.Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSelf, Compound(MsgSetState, 3), 77,
               MessageListEnd);
  EXPECT_EQ(entry.pairCount, 1);
  EXPECT_EQ(entry.messages[0].code, Compound(MsgSetState, 3));
}

struct DefinitionErrorCase {
  const char* name;
  int words;  // 0: nothing before the end; 1: the marker only; 2: defined twice
  const char* line;
};

class DefinitionErrorTest : public ::testing::TestWithParam<DefinitionErrorCase> {};

// A bad definition prints one FATALERROR line to stdout, with a different check number for a
// too-short definition and for a repeat. After a repeat the first definition stays. Otherwise
// marker and reply stay -1, and the entry can still be defined later.
TEST_P(DefinitionErrorTest, PrintsTheCheckAndLeavesTheEntry) {
  const DefinitionErrorCase& c = GetParam();
  EachMessage entry;
  if (c.words == 2) entry.Define("TEST", 1, " ", DefinedMarker, MsgIsGunk, TargetSelf, 33, MessageListEnd);
  ::testing::internal::CaptureStdout();
  if (c.words == 0) entry.Define("TEST", 2, " ", MessageListEnd);
  if (c.words == 1) entry.Define("TEST", 2, " ", DefinedMarker, MessageListEnd);
  if (c.words == 2) entry.Define("TEST", 2, " ", DefinedMarker, MsgAck, MessageListEnd);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  if (c.words == 2) {
    EXPECT_EQ(entry.reply, MsgIsGunk);
    EXPECT_EQ(entry.pairCount, 1);
  } else {
    EXPECT_EQ(entry.marker, -1);
    EXPECT_EQ(entry.reply, -1);
    // A later valid definition succeeds.
    entry.Define("TEST", 3, " ", DefinedMarker, MsgAck, MessageListEnd);
    EXPECT_EQ(entry.reply, MsgAck);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, DefinitionErrorTest,
    ::testing::Values(DefinitionErrorCase{"NoWords", 0, "FATALERROR EMESSAGE 292\n"},
                      DefinitionErrorCase{"MarkerOnly", 1, "FATALERROR EMESSAGE 292\n"},
                      DefinitionErrorCase{"DefinedTwice", 2, "FATALERROR EMESSAGE 308\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table has 54 slots, 0..53. Repeated lookups return the same entry, a new entry has marker -1
// until defined, and indices outside 0..53 give nullptr.
TEST_F(MessageTest, GetOrCreateEntryMakesOneEntryPerSlot) {
  AllMessages table;
  EXPECT_EQ(table.slots.count, 54);
  EachMessage* first = table.GetOrCreateEntry(45);
  EXPECT_EQ(table.GetOrCreateEntry(45), first);
  EXPECT_EQ(first->marker, -1);
  EXPECT_EQ(table.GetOrCreateEntry(54), nullptr);
  EXPECT_EQ(table.GetOrCreateEntry(-1), nullptr);
}

// 0xE0004 splits into slot 14 and argument 4. Compound(MsgSetState, 0x104) gives 0xE0104, which is
// how MsgSetState lands in slot 14. A plain 53 is its own slot.
TEST_F(MessageTest, CodeSlotsAndArguments) {
  EXPECT_EQ(MessageSlot(0xE0004), 14);
  EXPECT_EQ(MessageArgument(0xE0004), 4);
  EXPECT_EQ(MessageSlot(53), 53);
  EXPECT_EQ(MessageSlot(Compound(MsgPlaySound, 13)), 41);
  EXPECT_EQ(Compound(MsgSetState, 0x104), 0xE0104);
}

// Actor 0's defined entry for MsgMoveRight takes over, so neither the move nor its argument 5
// applies. Actor 1 has no entry, so it moves right by 5.
TEST_F(MessageTest, EntryReplacesTheBuiltIn) {
  SceneFixture f(2);
  f.Give(0, 0, 4, 4);
  f.Entry(0, MsgMoveRight)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, MessageListEnd);
  EXPECT_EQ(DispatchMessage(0, 1, Compound(MsgMoveRight, 5)), -1);
  EXPECT_EQ(f.Actor(0)->GetX(), 0);  // neither the built-in nor the argument was used
  EXPECT_EQ(DispatchMessage(1, 0, Compound(MsgMoveRight, 5)), -1);
  EXPECT_EQ(f.Actor(1)->GetX(), 5);  // no table: the built-in
}

// An entry whose marker is still -1 is passed over, and the built-in moves the actor down by 3.
TEST_F(MessageTest, UndefinedEntryCountsAsNoEntry) {
  SceneFixture f(1);
  f.Give(0, 0, 4, 4);
  f.Entry(0, MsgMoveDown);  // made, never defined
  EXPECT_EQ(DispatchMessage(0, 0, Compound(MsgMoveDown, 3)), -1);
  EXPECT_EQ(f.Actor(0)->GetY(), 3);
}

// A one-actor scene has only receiver 0. The codes 54 and 0x7FFF0000 also return -1 for actor 0.
TEST_F(MessageTest, ReceiversOutsideTheSceneGetNothing) {
  SceneFixture f(1);
  for (int32_t receiver : {1, 20000, -5}) {
    EXPECT_EQ(DispatchMessage(receiver, 0, Compound(MsgMoveDown, 3)), -1);
    EXPECT_EQ(DispatchMessage(receiver, 0, MsgGotoStateA), -1);
  }
  EXPECT_EQ(DispatchMessage(0, 0, 54), -1);
  EXPECT_EQ(DispatchMessage(0, 0, 0x7FFF0000), -1);
}

// The reply goes to the sender: Compound(MsgMoveUp, 2) moves actor 1 from y 0 to -2.
TEST_F(MessageTest, EntryWithoutPairsStillReplies) {
  SceneFixture f(2);
  f.Give(1, 0, 4, 4);
  f.Entry(0, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, Compound(MsgMoveUp, 2), MessageListEnd);
  EXPECT_EQ(DispatchMessage(0, 1, MsgTouch), -1);
  EXPECT_EQ(f.Actor(1)->GetY(), -2);
  // A reply whose own dispatch stops stops the entry.
  f.Entry(1, MsgIsGunk)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSelf, MsgStop, MessageListEnd);
  // Actor 0 replies MsgIsGunk to actor 1, whose entry sends MsgStop to itself. That result comes
  // back and ends actor 0's entry with MsgStop.
  f.Entry(0, MsgIsWeapon)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsGunk, TargetSelf,
                                  Compound(MsgMoveUp, 1), MessageListEnd);
  EXPECT_EQ(DispatchMessage(0, 1, MsgIsWeapon), MsgStop);
}

TEST_F(MessageTest, PairsRunInOrderUntilAStop) {
  struct Case {
    const char* name;
    int32_t stopAt;  // pair index whose message is MsgStop, -1 none
    int32_t expectedResult;
    int32_t expectedX;
    int32_t stopTarget = 1;  // the target word of that pair
  };
  // A 53 stops the entry whatever the pair's target, a routine call included.
  for (const Case& c : {Case{"none", -1, -1, 111}, Case{"first", 0, MsgStop, 0}, Case{"second", 1, MsgStop, 1},
                        Case{"third", 2, MsgStop, 11}, Case{"secondToSelf", 1, MsgStop, 1, TargetSelf},
                        Case{"secondToSender", 1, MsgStop, 1, TargetSender},
                        Case{"secondAsCall", 1, MsgStop, 1, TargetCallAction}}) {
    SceneFixture f(2);
    f.Give(1, 0, 4, 4);
    // Three pairs to target 1 move actor 1 right by 1, 10 and 100, so the final x shows which
    // pairs ran: all three give 111, and a stop at the third gives 1 + 10 = 11.
    MessageWord words[] = {DefinedMarker, MsgAck,
                           1, Compound(MsgMoveRight, 1),
                           1, Compound(MsgMoveRight, 10),
                           1, Compound(MsgMoveRight, 100),
                           MessageListEnd};
    if (c.stopAt >= 0) {
      // Pair k occupies words 2 + 2k and 3 + 2k, after the marker and the reply.
      words[2 + 2 * c.stopAt] = c.stopTarget;
      words[3 + 2 * c.stopAt] = MsgStop;
    }
    // 9 words: marker, reply, three pairs and the end word.
    f.Entry(0, MsgTouch)->DefineWords("TEST", __LINE__, " ", words, 9);
    EXPECT_EQ(DispatchMessage(0, 1, MsgTouch), c.expectedResult) << c.name;
    EXPECT_EQ(f.Actor(1)->GetX(), c.expectedX) << c.name;
  }
}

TEST_F(MessageTest, ActionResultsOnlyStopOn53) {
  // Results 0, 1 and -1 let the entry go on to its move by 4; only MsgStop ends it, and it is
  // passed back to the caller.
  for (int32_t result : {0, 1, -1, MsgStop}) {
    SceneFixture f(2);
    f.Give(0, 0, 4, 4);
    actionLog.clear();
    actionResult = result;
    // The MsgSetCurrentPair pair goes to the sender, actor 1, with actor 0 as its sender, so the
    // routine then sees self 0 and other 1.
    f.Entry(0, MsgIsHeroine)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSender, MsgSetCurrentPair,
                                     TargetCallAction, RecordAction, TargetSelf, Compound(MsgMoveRight, 4),
                                     MessageListEnd);
    const int32_t r = DispatchMessage(0, 1, MsgIsHeroine);
    ASSERT_EQ(actionLog.size(), 1u);
    EXPECT_EQ(actionLog[0], std::make_pair(0, 1));
    EXPECT_EQ(r, result == MsgStop ? MsgStop : -1);
    EXPECT_EQ(f.Actor(0)->GetX(), result == MsgStop ? 0 : 4);
  }
}

TEST_F(MessageTest, CurrentPairTargetGoesToTheOtherFromSelf) {
  SceneFixture f(13);
  f.Give(7, 0, 4, 4);
  // Sent to actor 7 by actor 12, MsgSetCurrentPair makes the receiver the other and the sender
  // self.
  EXPECT_EQ(DispatchMessage(7, 12, MsgSetCurrentPair), -1);
  EXPECT_EQ(CurrentPairOther, 7);
  EXPECT_EQ(CurrentPairSelf, 12);
  // The sender argument is not used: 12 is the sender seen by actor 7's entry.
  f.Entry(7, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSender,
                               Compound(MsgMoveRight, 3), MessageListEnd);
  f.Give(12, 0, 4, 4);
  // CurrentPairTarget delivers to CurrentPairOther, actor 7, whose entry replies to sender 12,
  // moving actor 12 right by 3.
  EXPECT_EQ(DispatchMessage(CurrentPairTarget, 3, MsgTouch), -1);
  EXPECT_EQ(f.Actor(12)->GetX(), 3);
}

TEST_F(MessageTest, CodesWithoutBuiltInChangeNothing) {
  SceneFixture f(1);
  SingleActor* a = f.Give(0, 0, 4, 4);
  // Kind codes, input codes and a few plain slots leave position and state as they were.
  for (MessageCode code : {MsgAck, MsgTouch, MsgIsHeroine, MsgIsGunk, MsgIsBarrier, MsgIsWeapon, MsgInputUp,
                           MsgInputDown, MsgInputRight, MsgInputLeft, 0, 1, 2, 5, 7, 11}) {
    EXPECT_EQ(DispatchMessage(0, 0, code), -1) << code;
  }
  EXPECT_EQ(a->GetX(), 0);
  EXPECT_EQ(a->GetY(), 0);
  EXPECT_EQ(a->GetState(), 0);
}

TEST_F(MessageTest, ReplyLoopIsCutOff) {
  SceneFixture f(2);
  // Two kind entries that answer each other for ever.
  f.Entry(0, MsgIsGunk)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsHeroine, MessageListEnd);
  f.Entry(1, MsgIsHeroine)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsGunk, MessageListEnd);
  // The mutual replies are cut off, and the dispatch returns -1.
  EXPECT_EQ(DispatchMessage(0, 1, MsgIsGunk), -1);
}

// The contact handshake: the toucher A (sender of MsgTouch) and the touched B.
class HandshakeTest : public MessageTest {
 protected:
  // Makes the actor answer MsgTouch by sending its kind code back to the toucher.
  void Kind(SceneFixture& f, int32_t actor, int32_t kind) {
    f.Entry(actor, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, kind, MessageListEnd);
  }
  void KindReply(SceneFixture& f, int32_t actor, int32_t forKind, int32_t ownKind) {
    f.Entry(actor, forKind)->Define("TEST", __LINE__, " ", DefinedMarker, ownKind, MessageListEnd);
  }
  // When a kind code arrives, sets the current pair with this actor as self and the sender as
  // other, then calls RecordAction.
  void Action(SceneFixture& f, int32_t actor, int32_t forKind) {
    f.Entry(actor, forKind)->Define("TEST", __LINE__, " ", DefinedMarker, MsgAck, TargetSender, MsgSetCurrentPair,
                                    TargetCallAction, RecordAction, MessageListEnd);
  }
};

TEST_F(HandshakeTest, WallTouchingTheHeroineRunsTheWallsAction) {
  SceneFixture f(2);  // 0 wall (toucher), 1 heroine (touched)
  Kind(f, 1, MsgIsHeroine);
  Action(f, 0, MsgIsHeroine);
  // Actor 1 answers the touch by sending MsgIsHeroine to actor 0, whose Action entry then runs.
  EXPECT_EQ(DispatchMessage(1, 0, MsgTouch), -1);
  ASSERT_EQ(actionLog.size(), 1u);
  EXPECT_EQ(actionLog[0], std::make_pair(0, 1));  // wall is self, heroine the other
}

TEST_F(HandshakeTest, HeroineTouchingACreatureRunsTheCreaturesActionAndPassesTheStop) {
  SceneFixture f(2);  // 0 heroine (toucher), 1 creature (touched)
  Kind(f, 1, MsgIsGunk);
  KindReply(f, 0, MsgIsGunk, MsgIsHeroine);
  Action(f, 1, MsgIsHeroine);
  actionResult = MsgStop;
  // Touch goes to 1, 1 replies MsgIsGunk to 0, 0 replies MsgIsHeroine to 1, and 1's action runs.
  // Its MsgStop comes back through every reply to the first dispatch.
  EXPECT_EQ(DispatchMessage(1, 0, MsgTouch), MsgStop);
  ASSERT_EQ(actionLog.size(), 1u);
  EXPECT_EQ(actionLog[0], std::make_pair(1, 0));  // creature is self
}

TEST_F(HandshakeTest, ChainEndsWhereNoEntryAnswers) {
  SceneFixture f(2);
  Kind(f, 1, MsgIsBarrier);  // the toucher has no entry for barriers
  // The chain stops after actor 1's reply, and no action runs.
  EXPECT_EQ(DispatchMessage(1, 0, MsgTouch), -1);
  EXPECT_TRUE(actionLog.empty());
}

TEST_F(HandshakeTest, ForceFieldKindEntryAlsoSetsItsOwnState) {
  SceneFixture f(2);
  SingleActor* field = f.Give(1, 0, 4, 4);
  f.Give(1, 16, 4, 4);
  f.Entry(1, MsgTouch)->Define("TEST", __LINE__, " ", DefinedMarker, MsgIsBarrier, TargetSelf,
                               Compound(MsgSetState, 16), MessageListEnd);
  Action(f, 0, MsgIsBarrier);
  // The wall's action returns -1, so it does not end the field's entry, and the MsgSetState pair
  // still sets the field's state to 16.
  EXPECT_EQ(DispatchMessage(1, 0, MsgTouch), -1);
  EXPECT_EQ(actionLog.size(), 1u);
  EXPECT_EQ(field->GetState(), 16);
}

}  // namespace
