// The reset registry and the steps that the element resets share.
#include "game/element_reset_table.h"

#include <gtest/gtest.h>

#include "art/animation_table.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/random.h"
#include "engine/single_actor.h"
#include "game/element_type_table.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

// These are two distinct do-nothing resets, so the previous entry that SetElementReset returns can
// be told apart.
void ResetA(MultiActor&, int32_t, const ScreenRecord&, const int32_t*) {}
void ResetB(MultiActor&, int32_t, const ScreenRecord&, const int32_t*) {}

// SetElementReset returns the reset it replaced, or null. Ids outside the table (0, -1, 64, 1000)
// store nothing and return null.
TEST(ElementResetTable, RegistersOneResetPerTypeId) {
  // Types that build nothing: no element module ever registers a reset there.
  EXPECT_EQ(FindElementReset(3), nullptr);
  EXPECT_EQ(SetElementReset(3, &ResetA), nullptr);
  EXPECT_EQ(FindElementReset(3), &ResetA);
  EXPECT_EQ(SetElementReset(3, &ResetB), &ResetA);
  EXPECT_EQ(FindElementReset(4), nullptr);
  // Type 3 is cleared again so that later tests find no reset there.
  SetElementReset(3, nullptr);
  for (int32_t id : {0, -1, 64, 1000}) {
    EXPECT_EQ(SetElementReset(id, &ResetA), nullptr) << id;
    EXPECT_EQ(FindElementReset(id), nullptr) << id;
  }
}

// A field with states 0 (on) and 19 (off) in a scene of three actors.
class ResetStepsTest : public ::testing::Test {
 protected:
  // Image 46 is one 16 by 16 frame of colour 1. Actor 0 gets a one-frame animation for each of
  // states 0 and 19, each frame lasting 3 ticks, and that frame length is what the tests below see
  // after a restart.
  void SetUp() override {
    images_ = ImageArchiveBuilder().Frames(46, 16, 16, {std::vector<uint8_t>(256, 1)});
    ImageArchiveFile = images_.OpenStream();
    ASSERT_NE(ImageArchiveFile, nullptr);
    scene_.CreateActors(3);
    for (int8_t state : {int8_t(0), int8_t(19)}) {
      Animation* a = new Animation;
      a->Load(46, buffer_, 1, 16, 16);
      a->DefineFrame(0, nullptr, 0, 0, 3);
      scene_.GetActor(0)->AddStatePart(a, state, 0, 0, 1, 0, 0);
    }
  }
  void TearDown() override {
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    ClearAnimationCache();
  }

  ImageArchiveBuilder images_;
  uint8_t buffer_[kAnimationLoadBufferSize] = {};
  MultiActor scene_;
};

// Only the word 22 switches the field on (state 0, shown). Every other word gives state 19,
// hidden. Both starting states are tried, and the countdown set to 1 must come back as 3, showing
// the state was restarted. A null actor is accepted.
TEST_F(ResetStepsTest, FieldSwitchOnlyTwentyTwoSwitchesOn) {
  SingleActor* field = scene_.GetActor(0);
  struct Case {
    int32_t word;
    int8_t state;
    uint8_t hidden;
  };
  // The value 0x116 has 22 in its low byte, yet it gives "off", so the whole word is compared.
  for (const Case& c : {Case{22, 0, 0}, Case{23, 19, 1}, Case{0, 19, 1}, Case{-22, 19, 1}, Case{0x116, 19, 1}}) {
    // Whatever the field was left as, the switch word decides.
    for (int8_t before : {int8_t(0), int8_t(19)}) {
      field->SetState(before);
      field->SetHidden(before == 0 ? 1 : 0);
      field->GetAnimation()->SetTicksLeft(1);
      ResetFieldSwitch(field, c.word);
      EXPECT_EQ(field->GetState(), c.state) << c.word;
      EXPECT_EQ(field->hidden, c.hidden) << c.word;
      EXPECT_EQ(field->GetTicksLeft(), 3) << c.word;  // the state restarted
    }
  }
  ResetFieldSwitch(nullptr, 22);
}

// With one frame the frame stays 0 and the countdown is left at 2. With 12 frames, the expected
// values come from reseeding with 1234 and drawing Rand() % 12 three times, so the check follows
// whatever sequence the engine's generator gives.
TEST_F(ResetStepsTest, RandomFrameDrawsFromTheRunTimeGenerator) {
  SingleActor* actor = scene_.GetActor(0);
  // One frame: always frame 0, and the countdown stays.
  actor->GetAnimation()->SetTicksLeft(2);
  ResetRandomFrame(actor);
  EXPECT_EQ(actor->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(actor->GetTicksLeft(), 2);
  // Twelve frames: the frame is the generator's next value modulo 12.
  Animation* a = actor->GetAnimation();
  a->frameCount = 12;
  Srand(1234);
  const int32_t expected[3] = {Rand() % 12, Rand() % 12, Rand() % 12};
  Srand(1234);
  for (int32_t e : expected) {
    ResetRandomFrame(actor);
    EXPECT_EQ(a->currentFrame, e);
  }
  // This puts back the single frame that SetUp defined.
  a->frameCount = 1;
  ResetRandomFrame(nullptr);
}

// Traced: inputs 1, 2 and 5 set to 0 give a count of 3. Setting 1 and 2 to 1 and then 5 to 0 again
// leaves a count of 1, so the count follows the inputs whose flag is 0.
TEST_F(ResetStepsTest, InputsAreSetPerState) {
  SingleActor* actor = scene_.GetActor(2);
  ResetInputs(actor, 3, {1, 2, 5}, 0);
  ASSERT_NE(actor->InputRow(3), nullptr);
  EXPECT_EQ(actor->acceptedInputs[3], 3);
  ResetInputs(actor, 3, {1, 2}, 1);
  ResetInputs(actor, 3, {5}, 0);  // unchanged flag, unchanged count
  EXPECT_EQ(actor->acceptedInputs[3], 1);
  EXPECT_EQ(actor->InputRow(3)->flags[5], 0);
  EXPECT_EQ(actor->InputRow(3)->flags[1], 1);
  ResetInputs(nullptr, 0, {1}, 0);
}

// The optional third argument is added to the index: (1, 1) gives actor 2, and (2, 1) is past the
// three actors. Negative indices, 20000 and 0x7FFFFFFF + 1 give null.
TEST_F(ResetStepsTest, ActorsOutsideTheSceneAreNotFound) {
  EXPECT_EQ(ResetActor(scene_, 0), scene_.GetActor(0));
  EXPECT_EQ(ResetActor(scene_, 1, 1), scene_.GetActor(2));
  EXPECT_EQ(ResetActor(scene_, 2, 1), nullptr);
  EXPECT_EQ(ResetActor(scene_, 20000), nullptr);
  EXPECT_EQ(ResetActor(scene_, -1), nullptr);
  EXPECT_EQ(ResetActor(scene_, 0x7FFFFFFF, 1), nullptr);
}

}  // namespace
