// Force-field panels in play: wall switches armed and worked with up, the
// heroine's one-shot, momentary and crossing plates, the creature plates,
// and what the attempt reset puts back.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/force_field_panels.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// Plates lie on the floor at row 146 (146..149); a switch record at the
// same y hangs 18 higher. The heroine stands at y 126, creatures at 143.
// The fields stand high up out of everyone's way.
constexpr int32_t kPlateY = 146;
constexpr int32_t kFloorY = 126;
constexpr int32_t kGunkY = 143;
constexpr int32_t kPx = 150;
constexpr int32_t kFieldX = 300;
constexpr int32_t kFieldY = 20;

bool Off(const SingleActor* field) { return field->GetState() == kStateOff; }

bool Armed(const SingleActor* panel) {
  const OnOffMovement* row = panel->InputRow(kStateOn);
  return row != nullptr && row->flags[InputUp] == kInputAccepted && panel->acceptedInputs[kStateOn] == 1;
}

class PanelTest : public PlayTest {
 protected:
  int32_t AddFp1Ff(TestScreen& screen, int32_t kind, int32_t rule, int32_t x = kPx, int32_t fieldX = kFieldX) {
    return screen.Add(kTypeFp1Ff, x, kPlateY, 3, {kind, rule, fieldX, kFieldY, 0});
  }
  // Two fields, the second with the other rule.
  int32_t AddFp1Ff2(TestScreen& screen, int32_t kind, int32_t rule, int32_t x = kPx) {
    return screen.Add(kTypeFp1Ff2, x, kPlateY, 3,
                      {kind, rule, kFieldX, kFieldY, kFieldX - 20, kFieldY, rule == 22 ? 23 : 22, 22, 0});
  }
  int32_t SoundsOf(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }
  // The heroine put at the panel's x + offset, then one frame.
  void StandAt(int32_t heroine, int32_t panel, int32_t offset) {
    Actor(heroine)->SetX(Actor(panel)->GetX() + offset);
    Frame();
  }
};

// ---- The heroine's panels --------------------------------------------------------

struct HeroinePanelCase {
  bool twoFields;
  int32_t kind;
  int32_t rule;
  int32_t offset;
  bool operated;  // panel in state 20, its fields switched, effect 27 once
};

class HeroinePanelTest : public PanelTest, public ::testing::WithParamInterface<HeroinePanelCase> {};

TEST_P(HeroinePanelTest, SheWorksAPlateOnlyWithinItsRange) {
  const HeroinePanelCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, kFloorY, 4);
  const int32_t panel = c.twoFields ? AddFp1Ff2(screen, c.kind, c.rule) : AddFp1Ff(screen, c.kind, c.rule);
  Load(screen);
  SingleActor* p = Actor(panel);
  SingleActor* f1 = Actor(panel + 1);
  SingleActor* f2 = c.twoFields ? Actor(panel + 3) : nullptr;
  // Each field starts by its rule: 22 on, otherwise off.
  ASSERT_EQ(Off(f1), c.rule != 22);
  if (f2 != nullptr) {
    ASSERT_EQ(Off(f2), c.rule == 22);
  }
  const bool f1Was = Off(f1);
  StandAt(heroine, panel, c.offset);
  EXPECT_EQ(p->GetState(), c.operated ? kStateOperated : kStateOn);
  EXPECT_EQ(Off(f1), c.operated ? !f1Was : f1Was);
  if (f2 != nullptr) {
    EXPECT_EQ(Off(f2), c.operated ? f1Was : !f1Was);
  }
  EXPECT_EQ(SoundsOf(27), c.operated ? 1 : 0);
  EXPECT_FALSE(Armed(p));
  // Standing on, nothing more happens.
  Frames(3);
  EXPECT_EQ(SoundsOf(27), c.operated ? 1 : 0);
  if (c.kind != kPanelMomentary || !c.operated) return;
  // A momentary plate lets go once she stands off it but still touches it.
  StandAt(heroine, panel, c.offset < 0 ? -6 : 11);
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_EQ(Off(f1), f1Was);
  if (f2 != nullptr) {
    EXPECT_EQ(Off(f2), !f1Was);
  }
  EXPECT_EQ(SoundsOf(27), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Plates, HeroinePanelTest,
    ::testing::Values(
        // One-shot: on the plate from px - 5 to px + 10.
        HeroinePanelCase{false, 23, 22, -6, false}, HeroinePanelCase{false, 23, 22, -5, true},
        HeroinePanelCase{false, 23, 23, 10, true}, HeroinePanelCase{false, 23, 23, 11, false},
        // Momentary: pressed by the rule, released off the plate.
        HeroinePanelCase{false, 0, 22, -6, false}, HeroinePanelCase{false, 0, 22, -5, true},
        HeroinePanelCase{false, 0, 23, 10, true}, HeroinePanelCase{false, 0, 23, 11, false},
        // Any other kind that looks like a momentary plate does nothing.
        HeroinePanelCase{false, 5, 22, 0, false},
        // Two fields: both switched, each by its own rule.
        HeroinePanelCase{true, 23, 22, -5, true}, HeroinePanelCase{true, 23, 23, 11, false},
        HeroinePanelCase{true, 0, 22, 10, true}, HeroinePanelCase{true, 0, 23, -5, true},
        HeroinePanelCase{true, 0, 23, -6, false}, HeroinePanelCase{true, 26, 22, 0, false}));

// Both panel types, for the tests that hold for either.
class EitherPanelTest : public PanelTest, public ::testing::WithParamInterface<bool> {
 protected:
  int32_t AddPanel(TestScreen& screen, int32_t kind, int32_t rule, int32_t x = kPx) {
    return GetParam() ? AddFp1Ff2(screen, kind, rule, x) : AddFp1Ff(screen, kind, rule, x);
  }
};

TEST_P(EitherPanelTest, ASwitchTakesUpOnlyWhileSheStandsBeforeIt) {
  struct Case {
    int32_t offset;
    bool armed;
  };
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, kFloorY, 4);
  const int32_t panel = AddPanel(screen, kPanelSwitch, 22);
  Load(screen);
  EXPECT_EQ(Actor(panel)->GetY(), kPlateY - 18);
  for (const Case c : {Case{-12, false}, Case{-11, true}, Case{6, true}, Case{7, false}}) {
    // Armed first at its middle, then decided anew at the offset.
    StandAt(heroine, panel, 0);
    ASSERT_TRUE(Armed(Actor(panel)));
    StandAt(heroine, panel, c.offset);
    EXPECT_EQ(Armed(Actor(panel)), c.armed) << c.offset;
    EXPECT_EQ(Actor(panel)->GetState(), kStateOn);
  }
  EXPECT_EQ(SoundsOf(43), 0);
}

// ---- The switch play --------------------------------------------------------------

struct SwitchPlayCase {
  int8_t facing;
  int8_t play;
  bool twoFields;
};

class SwitchPlayTest : public PanelTest, public ::testing::WithParamInterface<SwitchPlayCase> {};

TEST_P(SwitchPlayTest, UpAtAnArmedSwitchWorksItOnceAtFrameFive) {
  const SwitchPlayCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kPx, kFloorY, c.facing);
  const int32_t panel = c.twoFields ? AddFp1Ff2(screen, kPanelSwitch, 22) : AddFp1Ff(screen, kPanelSwitch, 22);
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* p = Actor(panel);
  Frame();
  ASSERT_TRUE(Armed(p));
  Hold({InputUp});
  Frame();
  EXPECT_EQ(her->GetState(), c.play);
  // Frames 0 to 4 take an update each: nothing is worked yet.
  Frames(3);
  EXPECT_EQ(her->GetAnimation()->currentFrame, 4);
  EXPECT_EQ(p->GetState(), kStateOn);
  Frame();
  EXPECT_EQ(her->GetAnimation()->currentFrame, 5);
  EXPECT_EQ(p->GetState(), kStateOperated);
  EXPECT_EQ(p->CurrentCollisionOff(), 1);
  EXPECT_FALSE(Armed(p));
  EXPECT_TRUE(Off(Actor(panel + 1)));
  if (c.twoFields) {
    EXPECT_FALSE(Off(Actor(panel + 3)));
  }
  EXPECT_EQ(SoundsOf(43), 1);
  // The play ends facing the same way; up held on does nothing more.
  FramesUntil([&] { return her->GetState() != c.play; }, 30);
  EXPECT_EQ(her->GetState(), c.facing == 1 || c.facing == 3 ? 3 : 4);
  Frames(20);
  EXPECT_EQ(her->GetState(), c.facing == 1 || c.facing == 3 ? 3 : 4);
  EXPECT_EQ(SoundsOf(43), 1);
  EXPECT_TRUE(Off(Actor(panel + 1)));
}

INSTANTIATE_TEST_SUITE_P(Facings, SwitchPlayTest,
                         ::testing::Values(SwitchPlayCase{3, 47, false}, SwitchPlayCase{4, 48, false},
                                           SwitchPlayCase{4, 48, true}));

// An armed switch that she leaves without touching it from a refused place
// stays armed: up starts a switch play wherever she is. At its frame 5 a
// panel that still collides once operated (a momentary plate) is worked
// once, not on each of the frame's six updates.
TEST_P(EitherPanelTest, AStaleSwitchPlayWorksAMomentaryPlateOnce) {
  const bool twoFields = GetParam();
  {
    TestScreen screen;
    const int32_t heroine = screen.Heroine(60, kFloorY, 4);
    const int32_t wallSwitch = AddFp1Ff(screen, kPanelSwitch, 22, 60, kFieldX - 60);
    const int32_t plate = AddPanel(screen, kPanelMomentary, 23, 200);
    Load(screen);
    SingleActor* her = Actor(heroine);
    Frame();
    ASSERT_TRUE(Armed(Actor(wallSwitch)));
    // Beside the plate, touching it off its range.
    her->SetX(200 - 8);
    Frame();
    ASSERT_EQ(Actor(plate)->GetState(), kStateOn);
    ASSERT_TRUE(Off(Actor(plate + 1)));
    Hold({InputUp});
    Frame();
    ASSERT_EQ(her->GetState(), 48);
    Release();
    Frames(4);
    EXPECT_EQ(Actor(plate)->GetState(), kStateOperated);
    EXPECT_FALSE(Off(Actor(plate + 1)));
    if (twoFields) {
      EXPECT_TRUE(Off(Actor(plate + 3)));
    }
    // The rest of frame 5 and of the play: nothing more.
    Frames(5);
    EXPECT_EQ(her->GetAnimation()->currentFrame, 5);
    EXPECT_FALSE(Off(Actor(plate + 1)));
    EXPECT_EQ(SoundsOf(43), 1);
    // The switch was not touched: it is still armed and at rest.
    EXPECT_TRUE(Armed(Actor(wallSwitch)));
    EXPECT_EQ(Actor(wallSwitch)->GetState(), kStateOn);
    EXPECT_EQ(SoundsOf(27), 0);
    // Standing off the operated momentary plate after the play, she lets
    // it go: released by its rule.
    FramesUntil([&] { return her->GetState() == 4; }, 20);
    Frame();
    EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
    EXPECT_TRUE(Off(Actor(plate + 1)));
    EXPECT_EQ(SoundsOf(27), 1);
    // Far from everything, up still starts a play that works nothing.
    her->SetX(20);
    Hold({InputUp});
    Frame();
    EXPECT_EQ(her->GetState(), 48);
    Release();
    Frames(12);
    EXPECT_EQ(SoundsOf(43), 1);
    EXPECT_TRUE(Armed(Actor(wallSwitch)));
  }
}

INSTANTIATE_TEST_SUITE_P(OneOrTwoFields, EitherPanelTest, ::testing::Bool());

TEST_F(PanelTest, WithoutAHeroineNothingThatReadsHerActs) {
  TestScreen screen;
  const int32_t panel = AddFp1Ff(screen, kPanelOneShot, 22);
  const int32_t wallSwitch = AddFp1Ff(screen, kPanelSwitch, 22, 60, kFieldX - 60);
  Load(screen);
  ASSERT_EQ(HeroineSlot, kNoHeroine);
  const SingleActor* field = Actor(panel + 1);
  for (ActionRoutine action : {&TrackHeroineOnPanel, &TrackHeroineOnDoublePanel, &OperatePanelSwitch}) {
    CurrentPairOther = panel;
    CurrentPairSelf = panel;
    EXPECT_EQ(action(), -1);
    CurrentPairSelf = wallSwitch;
    EXPECT_EQ(action(), -1);
  }
  EXPECT_EQ(Actor(panel)->GetState(), kStateOn);
  EXPECT_FALSE(Off(field));
  EXPECT_FALSE(Armed(Actor(wallSwitch)));
  EXPECT_TRUE(services.sounds.empty());
}

// ---- The crossing plate -------------------------------------------------------

TEST_F(PanelTest, ACrossingPlateTurnsOnceForEachWalkAcross) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kPx - 40, kFloorY, 4);
  const int32_t plate = AddFp1Ff(screen, kPanelCrossing, 22);
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* p = Actor(plate);
  SingleActor* field = Actor(plate + 1);
  ASSERT_FALSE(Off(field));

  // Walked across to the right: it turns once, through state 18 (out of
  // collision for six updates) to state 20.
  Hold({InputRight});
  ASSERT_LT(FramesUntil([&] { return p->GetState() != kStateOn; }, 40), 40);
  EXPECT_EQ(p->GetState(), kPanelTurningToOperated);
  EXPECT_GE(her->GetX(), kPx + 15);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(SoundsOf(27), 1);
  EXPECT_EQ(p->CurrentCollisionOff(), 1);
  Frames(5);
  EXPECT_EQ(p->GetState(), kPanelTurningToOperated);
  Frame();
  EXPECT_EQ(p->GetState(), kStateOperated);
  FramesUntil([&] { return her->GetX() > kPx + 40; }, 40);
  EXPECT_EQ(SoundsOf(27), 1);

  // Back across to the left: it turns back through state 3.
  Hold({InputLeft});
  ASSERT_LT(FramesUntil([&] { return p->GetState() != kStateOperated; }, 40), 40);
  EXPECT_EQ(p->GetState(), kPanelTurningToRest);
  EXPECT_LE(her->GetX(), kPx - 10);
  EXPECT_FALSE(Off(field));
  Frames(6);
  EXPECT_EQ(p->GetState(), kStateOn);
  FramesUntil([&] { return her->GetX() < kPx - 40; }, 40);
  EXPECT_EQ(SoundsOf(27), 2);

  // Onto it from the left and back: no turn.
  Hold({InputRight});
  FramesUntil([&] { return her->GetX() >= kPx; }, 40);
  Hold({InputLeft});
  FramesUntil([&] { return her->GetX() < kPx - 40; }, 40);
  Release();
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_EQ(SoundsOf(27), 2);
  EXPECT_FALSE(Off(field));
}

// ---- Creature plates ------------------------------------------------------------

TEST_F(PanelTest, ACreatureCrossingPlateSwitchesOnEveryWalkOff) {
  TestScreen screen;
  const int32_t plate = AddFp1Ff(screen, kPanelGunkCrossing, 22);
  const int32_t gunk = screen.Gunk(kPx - 20, kGunkY, 2);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  SingleActor* p = Actor(plate);
  SingleActor* field = Actor(plate + 1);
  // Walking on switches nothing; walking off at the right does, once.
  FramesUntil([&] { return creature->GetX() == kPx + 9; }, 60);
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_FALSE(Off(field));
  Frame();
  EXPECT_EQ(creature->GetX(), kPx + 10);
  EXPECT_EQ(p->GetState(), kStateOperated);
  EXPECT_TRUE(Off(field));
  FramesUntil([&] { return creature->GetX() == kPx + 30; }, 60);
  EXPECT_EQ(SoundsOf(31), 1);
  // Turned on the plate and walking off where it came from: again.
  creature->SetX(kPx + 2);
  creature->SetState(1);
  FramesUntil([&] { return creature->GetX() == kPx - 20; }, 60);
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_FALSE(Off(field));
  EXPECT_EQ(SoundsOf(31), 2);
}

TEST_F(PanelTest, ACreatureOneShotPlateSwitchesOnceAndLeavesCollision) {
  TestScreen screen;
  const int32_t plate = AddFp1Ff(screen, kPanelGunkOneShot, 23);
  const int32_t gunk = screen.Gunk(kPx - 20, kGunkY, 2);
  const int32_t second = screen.Gunk(kPx - 40, kGunkY, 2);
  Load(screen);
  ASSERT_TRUE(Off(Actor(plate + 1)));
  FramesUntil([&] { return Actor(gunk)->GetX() == kPx - 4; }, 60);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOperated);
  EXPECT_EQ(Actor(plate)->CurrentCollisionOff(), 1);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  FramesUntil([&] { return Actor(second)->GetX() == kPx + 20; }, 80);
  EXPECT_EQ(SoundsOf(31), 1);
  EXPECT_FALSE(Off(Actor(plate + 1)));
}

TEST_F(PanelTest, AMomentaryCreaturePlateIsReleasedByAnyCreatureOffItOrOnceByThePressersPuddle) {
  TestScreen screen;
  const int32_t plate = AddFp1Ff(screen, kPanelGunkMomentary, 23);
  const int32_t presser = screen.Gunk(kPx - 10, kGunkY, 2);
  const int32_t other = screen.Gunk(kPx + 60, kGunkY, 0);
  Load(screen);
  SingleActor* p = Actor(plate);
  SingleActor* field = Actor(plate + 1);
  ASSERT_TRUE(Off(field));
  FramesUntil([&] { return Actor(presser)->GetX() == kPx - 4; }, 20);
  EXPECT_EQ(p->GetState(), kStateOperated);
  EXPECT_EQ(p->VarC, presser);
  EXPECT_FALSE(Off(field));
  // The presser stands on; moved away, another creature touching the
  // plate off its range lets it go.
  Actor(presser)->SetState(0);
  Frame();
  EXPECT_EQ(p->GetState(), kStateOperated);
  Actor(presser)->SetX(kPx - 60);
  Actor(other)->SetX(kPx + 9);
  Frame();
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(SoundsOf(31), 2);
  // Pressed again by the presser standing on it, then released by its puddle.
  Actor(other)->SetX(kPx + 60);
  Actor(presser)->SetX(kPx);
  Frame();
  EXPECT_EQ(p->GetState(), kStateOperated);
  EXPECT_EQ(SoundsOf(31), 3);
  Actor(presser)->SetState(17);
  Actor(presser)->SetY(kGunkY - 17);
  Frame();
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(p->VarD, 1);
  EXPECT_EQ(SoundsOf(31), 4);
  // Further touches of the puddle release nothing.
  Frames(5);
  EXPECT_EQ(SoundsOf(31), 4);

  // A presser's puddle that finds the plate already released plays the
  // effect again and switches nothing.
  p->VarD = 0;
  Frame();
  EXPECT_EQ(SoundsOf(31), 5);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(p->VarD, 1);
}

TEST_F(PanelTest, HeroinePanelsIgnoreCreaturesAndCreaturePlatesTheHeroine) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, kFloorY, 4);
  const int32_t herPlate = AddFp1Ff(screen, kPanelOneShot, 22, 100, kFieldX);
  const int32_t twoFields = AddFp1Ff2(screen, kPanelOneShot, 22, 200);
  const int32_t gunkPlate = AddFp1Ff(screen, kPanelGunkOneShot, 22, 250, kFieldX - 40);
  const int32_t a = screen.Gunk(100, kGunkY, 0);
  const int32_t b = screen.Gunk(200, kGunkY, 0);
  Load(screen);
  Actor(heroine)->SetX(250);
  Frames(3);
  EXPECT_EQ(Actor(herPlate)->GetState(), kStateOn);
  EXPECT_EQ(Actor(twoFields)->GetState(), kStateOn);
  EXPECT_EQ(Actor(gunkPlate)->GetState(), kStateOn);
  EXPECT_TRUE(services.sounds.empty());
  EXPECT_EQ(Actor(a)->GetState(), 0);
  EXPECT_EQ(Actor(b)->GetState(), 0);
}

// ---- Building and the attempt reset ---------------------------------------------

TEST_F(PanelTest, KindsChooseLookSizeAndCollision) {
  struct Case {
    int32_t kind;
    int32_t rest, operated, collisionClass, operatedOff, width;
  };
  const Case cases[] = {{1, 142, 143, 2, 1, 11},  {2, 144, 145, 2, 0, 11},  {27, 144, 145, 2, 0, 11},
                        {22, 16, 15, 4, 1, 13},   {23, 189, 190, 4, 1, 21}, {26, 309, 308, 4, 0, 21},
                        {0, 191, 192, 4, 0, 21},  {9, 191, 192, 4, 0, 21}};
  TestScreen screen;
  std::vector<int32_t> slots;
  for (const Case& c : cases) slots.push_back(AddFp1Ff(screen, c.kind, 22, 10 + 30 * int32_t(slots.size())));
  const int32_t two0 = AddFp1Ff2(screen, 0, 22, 20);
  const int32_t two26 = AddFp1Ff2(screen, 26, 22, 60);
  Load(screen);
  for (size_t k = 0; k < slots.size(); ++k) {
    const Case& c = cases[k];
    const SingleActor* p = Actor(slots[k]);
    EXPECT_EQ(p->StateRecord(kStateOn)->animation[0]->id, c.rest) << c.kind;
    EXPECT_EQ(p->StateRecord(kStateOperated)->animation[0]->id, c.operated) << c.kind;
    EXPECT_EQ(p->StateRecord(kStateOn)->collisionClass[0], c.collisionClass) << c.kind;
    EXPECT_EQ(p->StateRecord(kStateOperated)->collisionOff[0], c.operatedOff) << c.kind;
    EXPECT_EQ(p->StateRecord(kStateOn)->width[0], c.width) << c.kind;
    EXPECT_EQ(p->StateRecord(kPanelTurningToRest) != nullptr, c.kind == 26) << c.kind;
    EXPECT_EQ(p->VarA, c.kind);
    EXPECT_EQ(p->VarB, 22);
    EXPECT_EQ(p->GetY(), c.kind == 22 ? kPlateY - 18 : kPlateY);
  }
  EXPECT_EQ(Actor(two0)->StateRecord(kStateOn)->animation[0]->id, 191);
  EXPECT_EQ(Actor(two26)->StateRecord(kStateOn)->animation[0]->id, 189);
  EXPECT_EQ(Actor(two26)->StateRecord(kStateOperated)->collisionOff[0], 1);
  EXPECT_EQ(Actor(two26)->StateRecord(kPanelTurningToRest), nullptr);
  EXPECT_EQ(Actor(two26)->VarC, 23);
  // The panel's entries: one-field panels answer creatures, two-field ones do not.
  EXPECT_NE(scene->GetMessages(slots[0])->Entry(MsgIsGunk), nullptr);
  EXPECT_EQ(scene->GetMessages(two0)->Entry(MsgIsGunk), nullptr);
  for (int32_t slot : {slots[0], two0}) {
    EXPECT_NE(scene->GetMessages(slot)->Entry(MsgIsHeroine), nullptr);
    EXPECT_NE(scene->GetMessages(slot)->Entry(MsgInputUp), nullptr);
  }
}

TEST_F(PanelTest, TheResetDisarmsRestsAndSwitchesFieldsByTheirRuleWhateverTheBuilderMade) {
  TestScreen screen;
  const int32_t one = screen.Add(kTypeFp1Ff, kPx, kPlateY, 3, {kPanelCrossing, 0, kFieldX, kFieldY, 22});
  const int32_t two = screen.Add(kTypeFp1Ff2, 60, kPlateY, 3, {kPanelSwitch, 22, 200, kFieldY, 240, kFieldY, 7, 0, 22});
  Load(screen);
  // A rule that is neither 22 nor 23: built on, off from the first attempt.
  EXPECT_TRUE(Off(Actor(one + 1)));
  EXPECT_EQ(Actor(one + 1)->hidden, 1);
  EXPECT_FALSE(Off(Actor(two + 1)));
  EXPECT_TRUE(Off(Actor(two + 3)));
  EXPECT_EQ(Actor(one + 1)->GetAnimation()->height, 30);
  EXPECT_EQ(Actor(two + 1)->GetAnimation()->height, 9);
  EXPECT_EQ(Actor(two + 3)->GetAnimation()->height, 30);

  SingleActor* p = Actor(one);
  p->SetState(kStateOperated);
  p->SetInputResponse(kStateOn, InputUp, kInputAccepted);
  p->VarC = p->VarD = p->VarE = p->VarF = 5;
  SwitchFixtureOn(Actor(one + 1));
  Actor(two)->SetState(kStateOperated);
  Actor(two)->SetInputResponse(kStateOn, InputUp, kInputAccepted);
  SwitchFixtureOff(Actor(two + 1));
  SwitchFixtureOn(Actor(two + 3));
  NewAttempt();
  EXPECT_EQ(p->GetState(), kStateOn);
  EXPECT_FALSE(Armed(p));
  EXPECT_EQ(p->acceptedInputs[kStateOn], 0);
  EXPECT_EQ(p->VarC + p->VarD + p->VarE + p->VarF, 0);
  EXPECT_TRUE(Off(Actor(one + 1)));
  EXPECT_EQ(Actor(two)->GetState(), kStateOn);
  EXPECT_FALSE(Armed(Actor(two)));
  EXPECT_FALSE(Off(Actor(two + 1)));
  EXPECT_EQ(Actor(two + 1)->hidden, 0);
  EXPECT_TRUE(Off(Actor(two + 3)));
  EXPECT_EQ(Actor(two + 3)->hidden, 1);
}

}  // namespace
}  // namespace play_test
