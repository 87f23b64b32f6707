// The helpers of the common builder form, in a scene built on the synthetic
// picture archive.
#include "elements/characters/element_builder.h"

#include <gtest/gtest.h>

#include "art/animation_table.h"
#include "engine/animation.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/single_actor.h"
#include "game/screen_loader.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

int actionCalls = 0;
int32_t seenSelf = -1;
int32_t seenOther = -1;
// Every entry built in these tests calls this action. It counts its calls and copies the pair that
// dispatch made current, so a test can tell which slot ran it as self and which as other. It
// returns MsgStop, which is why each DispatchMessage below is expected to give MsgStop.
int32_t RecordingAction() {
  ++actionCalls;
  seenSelf = CurrentPairSelf;
  seenOther = CurrentPairOther;
  return MsgStop;
}

class ElementBuilderTest : public ::testing::Test {
 protected:
  // The picture archive is built once per suite from the animation table, and each test opens its
  // own stream on it in SetUp.
  static void SetUpTestSuite() { images_ = new ImageArchiveBuilder(ImageArchiveBuilder::FromAnimationTable()); }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  // Four actors and four message tables give slots 0 to 3, so slot 4 is out of range in the insert
  // test. The builder helpers work on CurrentMultiActor, which must be set first. The load buffer
  // must exist, because animations load only while ScreenLoadBuffer is allocated.
  void SetUp() override {
    ImageArchiveFile = images_->OpenStream();
    ASSERT_NE(ImageArchiveFile, nullptr);
    scene_ = new MultiActor;
    scene_->CreateActors(4);
    scene_->messageTables.Grow(4);
    CurrentMultiActor = scene_;
    ScreenLoadBuffer = new uint8_t[kScreenLoadBufferSize];
    actionCalls = 0;
  }
  // Undoes SetUp. Clearing the animation cache keeps the next test from seeing animations loaded
  // by this one.
  void TearDown() override {
    delete[] ScreenLoadBuffer;
    ScreenLoadBuffer = nullptr;
    delete scene_;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
  }

  static ImageArchiveBuilder* images_;
  MultiActor* scene_ = nullptr;
};

ImageArchiveBuilder* ElementBuilderTest::images_ = nullptr;

TEST_F(ElementBuilderTest, PartsAreLoadedAsTheAnimationTableDefinesThem) {
  SingleActor* actor = ElementActor(1);
  ASSERT_EQ(actor, scene_->GetActor(1));
  for (int32_t id : {10, 46, 122}) {
    // The state is id % 60, so the states are 10, 46 and 2. The recorded height checked below is
    // the picture's height plus the 4 passed here; for example, a picture 20 high gives 24.
    Animation* a = AddElementPart(actor, int8_t(id % 60), id, kClassBarrier, 2, 3, 4, 0);
    ASSERT_NE(a, nullptr) << id;
    const AnimationDefinition& d = AnimationTable[id];
    EXPECT_EQ(a->id, id);
    EXPECT_EQ(a->frameCount, d.frameCount);
    EXPECT_EQ(a->width, d.width);
    EXPECT_EQ(a->height, d.height);
    for (int32_t k = 0; k < d.frameCount; ++k) {
      EXPECT_EQ(a->frames[k]->duration, d.frames[k].duration) << id << " " << k;
      EXPECT_EQ(a->frames[k]->dx, d.frames[k].dx) << id << " " << k;
    }
    const ChildrenData* state = actor->StateRecord(id % 60);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->partCount, 1);
    EXPECT_EQ(state->height[0], d.height + 4);
    EXPECT_EQ(state->collisionClass[0], kClassBarrier);
  }
  // The first part made its state current.
  EXPECT_EQ(actor->GetState(), 10);
  // Ids outside the table attach nothing.
  EXPECT_EQ(AddElementPart(actor, 5, 338, kClassBarrier), nullptr);
  // Ids 338 and -1 both fall outside the table. The null return means no state record is made for
  // state 5 either.
  EXPECT_EQ(AddElementPart(actor, 5, -1, kClassBarrier), nullptr);
  EXPECT_EQ(actor->StateRecord(5), nullptr);
  EXPECT_EQ(AddElementPart(nullptr, 5, 46, kClassBarrier), nullptr);
}

TEST_F(ElementBuilderTest, AnimationsAreLoadedOnlyDuringTheLoadingPass) {
  delete[] ScreenLoadBuffer;
  ScreenLoadBuffer = nullptr;
  EXPECT_EQ(LoadElementAnimation(46), nullptr);
}

TEST_F(ElementBuilderTest, InsertKeepsRanksInsideZeroToNine) {
  for (int32_t slot = 0; slot < 4; ++slot) AddElementPart(ElementActor(slot), 0, 46, 0);
  // A rank from 0 to 9 is accepted and returns 0. A rank of 10 or -1, or a slot with no actor,
  // returns 1 and is not inserted.
  EXPECT_EQ(ElementInsert(0, 9), 0);
  EXPECT_EQ(ElementInsert(1, 10), 1);
  EXPECT_EQ(ElementInsert(2, -1), 1);
  EXPECT_EQ(ElementInsert(3, 0), 0);
  EXPECT_EQ(ElementInsert(4, 0), 1);  // no such slot
  // Entries are ordered by rank, so slot 3 (rank 0) comes before slot 0 (rank 9). The third entry
  // is empty because slots 1, 2 and 4 were refused.
  EXPECT_EQ(scene_->rankEntries[0]->actor, 3);
  EXPECT_EQ(scene_->rankEntries[1]->actor, 0);
  EXPECT_EQ(scene_->rankEntries[2]->actor, -1);
}

TEST_F(ElementBuilderTest, ActionEntryMakesTheCurrentPairAndCallsTheAction) {
  DefineActionEntry(2, MsgIsGunk, &RecordingAction);
  ASSERT_NE(scene_->GetMessages(2), nullptr);
  EXPECT_EQ(DispatchMessage(2, 3, MsgIsGunk), MsgStop);
  EXPECT_EQ(actionCalls, 1);
  EXPECT_EQ(seenSelf, 2);
  EXPECT_EQ(seenOther, 3);
  // A second definition of the entry keeps the first.
  testing::internal::CaptureStdout();
  // A second definition for the same message prints a line containing FATALERROR to stdout and is
  // not stored. The next dispatch still runs the first action.
  DefineKindEntry(2, MsgIsGunk, MsgIsBarrier);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("FATALERROR"), std::string::npos);
  EXPECT_EQ(DispatchMessage(2, 3, MsgIsGunk), MsgStop);
  EXPECT_EQ(actionCalls, 2);
}

TEST_F(ElementBuilderTest, KindEntryRepliesToTheToucher) {
  // The toucher (slot 0) runs its action when the touched object (slot 1)
  // replies that it is a barrier.
  DefineKindEntry(1, MsgTouch, MsgIsBarrier);
  // Dispatching MsgTouch to slot 1 makes it reply MsgIsBarrier to the sender, slot 0. Slot 0's
  // action then runs with 0 as self and 1 as other.
  DefineActionEntry(0, MsgIsBarrier, &RecordingAction);
  const EachMessage* entry = scene_->GetMessages(1)->Entry(MsgTouch);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->reply, MsgIsBarrier);
  EXPECT_EQ(entry->pairCount, 0);
  EXPECT_EQ(DispatchMessage(1, 0, MsgTouch), MsgStop);
  EXPECT_EQ(actionCalls, 1);
  EXPECT_EQ(seenSelf, 0);
  EXPECT_EQ(seenOther, 1);
}

TEST_F(ElementBuilderTest, EntryWithPairsRepliesThenSendsInOrder) {
  // A pad's entry: reply MsgAck to the toucher, then reset its own count; an
  // entry of a field: a message to itself and one to a companion's slot.
  DefineEntry(1, MsgIsHeroine, MsgAck,
              {{TargetSelf, Compound(MsgSetTicks, 40)}, {3, Compound(MsgSetState, 2)},
               {TargetSender, MsgSetCurrentPair}, {TargetCallAction, &RecordingAction}});
  // The four pairs are stored in the order given, as targets and messages side by side. The
  // recorded pair shows the action ran with slot 1 as self and the sender, slot 0, as other.
  const EachMessage* entry = scene_->GetMessages(1)->Entry(MsgIsHeroine);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->reply, MsgAck);
  ASSERT_EQ(entry->pairCount, 4);
  EXPECT_EQ(entry->targets[0], TargetSelf);
  EXPECT_EQ(entry->messages[0].code, Compound(MsgSetTicks, 40));
  EXPECT_EQ(entry->targets[1], 3);
  EXPECT_EQ(entry->messages[3].action, &RecordingAction);
  EXPECT_EQ(DispatchMessage(1, 0, MsgIsHeroine), MsgStop);
  EXPECT_EQ(actionCalls, 1);
  EXPECT_EQ(seenSelf, 1);
  EXPECT_EQ(seenOther, 0);
  // No pairs: the kind form.
  DefineEntry(2, MsgTouch, MsgIsBarrier, {});
  // An empty pair list stores no pairs, the same as a kind entry.
  EXPECT_EQ(scene_->GetMessages(2)->Entry(MsgTouch)->pairCount, 0);
}

TEST_F(ElementBuilderTest, InputsAreSetStateByState) {
  SingleActor* actor = ElementActor(0);
  SetElementInputs(actor, 28, {1, 2, 3, 4}, kInputAccepted);
  SetElementInputs(actor, 28, {3}, kInputIgnored);
  ASSERT_NE(actor->InputRow(28), nullptr);
  // Accepting inputs 1 to 4 and then ignoring input 3 leaves three accepted in state 28. State 0
  // keeps none.
  EXPECT_EQ(actor->acceptedInputs[28], 3);
  EXPECT_EQ(actor->InputRow(28)->flags[3], 1);
  EXPECT_EQ(actor->acceptedInputs[0], 0);
}

TEST_F(ElementBuilderTest, NothingIsBuiltWithoutAScene) {
  // Without a scene, the helpers return null or 1 and define nothing. So once the scene is
  // restored, slot 0 still has no message table.
  CurrentMultiActor = nullptr;
  EXPECT_EQ(ElementActor(0), nullptr);
  EXPECT_EQ(ElementMessages(0), nullptr);
  EXPECT_EQ(ElementInsert(0, 1), 1);
  DefineActionEntry(0, MsgIsGunk, &RecordingAction);
  DefineKindEntry(0, MsgTouch, MsgIsBarrier);
  CurrentMultiActor = scene_;
  EXPECT_EQ(scene_->GetMessages(0), nullptr);
}

}  // namespace
