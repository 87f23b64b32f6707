// Plate groups in play: pairs, trios and quartets of creature plates working
// one field, with their standing marks and their pressers' puddles, and the
// heroine's plate that switches four fields at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/force_field_panels.h"
#include "elements/fixtures/multi_panel_fields.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// These are the y positions the screens here use: plates sit at kPlateY, the heroine starts at
// kFloorY and gunks at kGunkY. Fields go to kFieldX, kFieldY unless a test gives other places.
constexpr int32_t kPlateY = 146;
constexpr int32_t kFloorY = 126;
constexpr int32_t kGunkY = 143;
constexpr int32_t kFieldX = 300;
constexpr int32_t kFieldY = 20;

// Tests compare this against what each rule expects at rest and after pressing.
bool Off(const SingleActor* field) { return field->GetState() == kStateOff; }

class PlateGroupTest : public PlayTest {
 protected:
  // A pair at x 100 and 200, field high up.
  int32_t AddPair(TestScreen& screen, int32_t kind1, int32_t kind2, int32_t rule) {
    // Parameters give the second plate's place, the field's place, both plate kinds and the rule.
    // As every pair test indexes it, the returned slot is plate 1, plus 1 is plate 2 and plus 2 is
    // the field.
    return screen.Add(kTypeFp2Ff, 100, kPlateY, 3, {200, kPlateY, kFieldX, kFieldY, kind1, kind2, rule});
  }
  // A trio or quartet at x 40, 100, 160 (, 220).
  int32_t AddGroup(TestScreen& screen, int32_t count, int32_t kind, int32_t rule, int32_t length = 22) {
    // Groups take their parameters in a different order than pairs: the other plates' places, the
    // field's place, then rule, length and one kind for all plates. The field's slot is the first
    // slot plus count, for example trio plus 3.
    if (count == 3) {
      return screen.Add(kTypeFp3Ff, 40, kPlateY, 3,
                        {100, kPlateY, 160, kPlateY, kFieldX, kFieldY, rule, length, kind});
    }
    return screen.Add(kTypeFp4Ff, 40, kPlateY, 3,
                      {100, kPlateY, 160, kPlateY, 220, kPlateY, kFieldX, kFieldY, rule, length, kind});
  }
  // services.sounds keeps growing over a test unless a test clears it, so this is a running total.
  int32_t SoundsOf(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }
  std::vector<int8_t> States(int32_t first, int32_t count) const {
    std::vector<int8_t> v;
    for (int32_t k = 0; k < count; ++k) v.push_back(Actor(first + k)->GetState());
    return v;
  }
  // For trios and quartets the tests treat VarD as a plate's standing mark, 0 or 1. For a pair it
  // holds the presser's slot.
  std::vector<int32_t> Marks(int32_t first, int32_t count) const {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < count; ++k) v.push_back(Actor(first + k)->VarD);
    return v;
  }
  // Calls the action routine directly, with no frame. The routine reads the walker and the plate
  // from CurrentPairOther and CurrentPairSelf, so both must be set first.
  int32_t Run(ActionRoutine action, int32_t walker, int32_t plate) {
    CurrentPairOther = walker;
    CurrentPairSelf = plate;
    return action();
  }
};

// ---- Building --------------------------------------------------------------------

TEST_F(PlateGroupTest, GroupsAsBuilt) {
  TestScreen screen;
  const int32_t pair = AddPair(screen, 22, 23, 23);
  // The trio gets length 0 and rule 22, the quartet length 22 and rule 23. The checks below show
  // the trio's field 9 high and on, and the quartet's field 30 high and off.
  const int32_t trio = AddGroup(screen, 3, 23, 22, 0);
  const int32_t quartet = AddGroup(screen, 4, 9, 23, 22);
  // Parameters are four x, y places, one per field, followed by the rule.
  const int32_t four = screen.Add(kTypeFp1Ff4, 120, kPlateY, 6, {10, 20, 30, 20, 50, 20, 70, 20, 23});
  Load(screen);
  // Pair: kinds per plate, the second's place from parameters 0 and 1;
  // the field long and off (rule 23).
  EXPECT_EQ(Actor(pair)->StateRecord(kStateOn)->animation[0]->id, 142);
  // A pressed kind-22 plate leaves collision (collisionOff 1), while the kind-23 plate keeps it
  // (0). The mixed-pair test relies on this difference.
  EXPECT_EQ(Actor(pair)->StateRecord(kStateOperated)->collisionOff[0], 1);
  EXPECT_EQ(Actor(pair + 1)->StateRecord(kStateOn)->animation[0]->id, 144);
  EXPECT_EQ(Actor(pair + 1)->StateRecord(kStateOperated)->animation[0]->id, 145);
  EXPECT_EQ(Actor(pair + 1)->StateRecord(kStateOperated)->collisionOff[0], 0);
  EXPECT_EQ(Actor(pair + 1)->GetX(), 200);
  for (int32_t n = 1; n <= 2; ++n) {
    // VarB numbers the plates 1 and 2, and VarC carries the pair's rule.
    EXPECT_EQ(Actor(pair + n - 1)->VarB, n);
    EXPECT_EQ(Actor(pair + n - 1)->VarC, 23);
    EXPECT_EQ(Actor(pair + n - 1)->StateRecord(kStateOn)->collisionClass[0], kClassCreatureFixture);
  }
  EXPECT_EQ(Actor(pair + 2)->GetX(), kFieldX);
  EXPECT_EQ(Actor(pair + 2)->GetAnimation()->height, 30);
  EXPECT_TRUE(Off(Actor(pair + 2)));
  // Trio: plates 1 to 3, one kind; a short field on (rule 22).
  const int32_t xs[] = {40, 100, 160, 220};
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(Actor(trio + n - 1)->GetX(), xs[n - 1]);
    // For a trio, VarA carries the shared kind, 23 here.
    EXPECT_EQ(Actor(trio + n - 1)->VarA, 23);
    EXPECT_EQ(Actor(trio + n - 1)->VarB, n);
  }
  EXPECT_EQ(Actor(trio + 3)->GetAnimation()->height, 9);
  EXPECT_FALSE(Off(Actor(trio + 3)));
  // Quartet: an inert kind looks momentary; the field long and off.
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(Actor(quartet + n - 1)->GetX(), xs[n - 1]);
  // Kind 9 gets the same pressed-state picture, animation 144, as the pair's kind-23 plate.
  EXPECT_EQ(Actor(quartet)->StateRecord(kStateOn)->animation[0]->id, 144);
  EXPECT_EQ(Actor(quartet + 4)->GetAnimation()->height, 30);
  EXPECT_TRUE(Off(Actor(quartet + 4)));
  // The four-field plate and its four short fields.
  EXPECT_EQ(Actor(four)->StateRecord(kStateOn)->animation[0]->id, 191);
  EXPECT_EQ(Actor(four)->StateRecord(kStateOperated)->animation[0]->id, 192);
  EXPECT_EQ(Actor(four)->StateRecord(kStateOperated)->collisionOff[0], 1);
  EXPECT_EQ(Actor(four)->StateRecord(kStateOn)->collisionClass[0], kClassHeroineFixture);
  EXPECT_EQ(Actor(four)->VarA, 23);
  // The fields sit at every second slot after the plate, so field k is at four + 1 + 2k. For k = 2
  // that is slot four + 5, with x 10 + 40 = 50.
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(Actor(four + 1 + 2 * k)->GetX(), 10 + 20 * k);
    EXPECT_EQ(Actor(four + 1 + 2 * k)->GetAnimation()->height, 9);
    EXPECT_TRUE(Off(Actor(four + 1 + 2 * k)));
  }
}

// ---- Pairs -----------------------------------------------------------------------

TEST_F(PlateGroupTest, AMomentaryPairHoldsItsFieldWhileACreatureStandsOnEitherPlate) {
  TestScreen screen;
  const int32_t pair = AddPair(screen, 23, 23, 23);
  // A gunk in state 2 starts at x 180 and walks right toward plate 2 at x 200.
  const int32_t gunk = screen.Gunk(180, kGunkY, 2);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  SingleActor* field = Actor(pair + 2);
  ASSERT_TRUE(Off(field));
  // Walking onto plate 2: both plates pressed, the field on.
  FramesUntil([&] { return creature->GetX() == 195; }, 40);
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOn, kStateOn}));
  Frame();
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOperated, kStateOperated}));
  EXPECT_FALSE(Off(field));
  // VarD of the plate stood on records the gunk's slot.
  EXPECT_EQ(Actor(pair + 1)->VarD, gunk);
  EXPECT_EQ(SoundsOf(31), 1);
  // Standing there nothing more happens.
  creature->SetState(0);
  Frames(20);
  EXPECT_FALSE(Off(field));
  EXPECT_EQ(SoundsOf(31), 1);
  // Walking off: both let go, the field off.
  creature->SetState(2);
  // x 209 is plate 2's x plus 9, the first offset the mark cases treat as off a plate. The release
  // turns both plates back and plays effect 31 a second time.
  FramesUntil([&] { return creature->GetX() == 209; }, 40);
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOn, kStateOn}));
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(SoundsOf(31), 2);
}

TEST_F(PlateGroupTest, APairOfMixedKindsShowsOneState) {
  TestScreen screen;
  // Under rule 22 the field rests on, so pressing turns it off.
  const int32_t pair = AddPair(screen, 22, 23, 22);
  const int32_t gunk = screen.Gunk(90, kGunkY, 2);
  Load(screen);
  // Although the two plates have different kinds, one press puts both in kStateOperated.
  FramesUntil([&] { return Actor(gunk)->GetX() == 96; }, 20);
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOperated, kStateOperated}));
  EXPECT_TRUE(Off(Actor(pair + 2)));
  // Only the kind-22 plate left collision.
  EXPECT_EQ(Actor(pair)->CurrentCollisionOff(), 1);
  EXPECT_EQ(Actor(pair + 1)->CurrentCollisionOff(), 0);
}

TEST_F(PlateGroupTest, OneShotPlatesSwitchOncePerAttempt) {
  TestScreen screen;
  // Both plates are kind 22 under rule 22, so the field rests on.
  const int32_t pair = AddPair(screen, 22, 22, 22);
  screen.Gunk(90, kGunkY, 2);
  // The second gunk starts 20 behind the first. By the time it reaches x 230 both gunks have
  // crossed both plates, yet the pair switched once and effect 31 played once.
  const int32_t second = screen.Gunk(70, kGunkY, 2);
  Load(screen);
  SingleActor* field = Actor(pair + 2);
  FramesUntil([&] { return Actor(second)->GetX() == 230; }, 200);
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOperated, kStateOperated}));
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(SoundsOf(31), 1);
  // The effect plays even when the field already stands as pressed.
  NewAttempt();
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOn, kStateOn}));
  EXPECT_FALSE(Off(field));
  // Switching the field off by hand puts it in the pressed position while the plates still show
  // on. A gunk placed on plate 2 at x 200 then presses the pair in one frame.
  SwitchFixtureOff(field);
  Actor(second)->SetX(200);
  Actor(second)->SetState(0);
  Frame();
  EXPECT_EQ(States(pair, 2), (std::vector<int8_t>{kStateOperated, kStateOperated}));
  EXPECT_EQ(SoundsOf(31), 2);
}

// ---- Trios and quartets: the standing marks ---------------------------------------

struct MarkCase {
  // This is the number of plates in the group, 3 or 4.
  int32_t count;
  // Each plate's VarD before the call.
  std::vector<int32_t> marksBefore;
  // True starts every plate in kStateOperated with the field switched on, which is pressed under
  // rule 23.
  bool operatedBefore;
  int32_t plate;  // 1-based
  // True places the gunk at the plate's x plus 8, false at plus 9.
  bool onPlate;
  std::vector<int32_t> marksAfter;
  bool operatedAfter;
  // Plays of effect 31 expected from this single call.
  int32_t sounds;
};

// Each case sets states, marks and field directly, then runs the group's routine once. Both groups
// use rule 23, so a field that is on means pressed.
TEST_F(PlateGroupTest, TriosAndQuartetsPressOnlyWithEveryPlateMarked) {
  // For example, {3, {0, 1, 1}, false, 1, true}: the gunk on plate 1 sets its mark, all three
  // marks are now 1, so the plates turn to kStateOperated, the field goes on and effect 31 plays
  // once.
  const MarkCase cases[] = {
      {3, {0, 1, 0}, false, 1, true, {1, 1, 0}, false, 0},
      {3, {0, 1, 1}, false, 1, true, {1, 1, 1}, true, 1},
      {4, {0, 1, 1, 0}, false, 1, true, {1, 1, 1, 0}, false, 0},
      {4, {0, 1, 1, 1}, false, 1, true, {1, 1, 1, 1}, true, 1},
      // Pressed already: a mark, nothing more.
      {3, {1, 1, 1}, true, 2, true, {1, 1, 1}, true, 0},
      // Leaving a plate: a trio forgets that plate's mark, a quartet all four.
      {3, {1, 1, 1}, true, 1, false, {0, 1, 1}, false, 1},
      {4, {1, 1, 1, 1}, true, 1, false, {0, 0, 0, 0}, false, 1},
      {3, {1, 1, 1}, false, 2, false, {1, 0, 1}, false, 0},
      {4, {1, 1, 1, 1}, false, 3, false, {0, 0, 0, 0}, false, 0},
  };
  TestScreen screen;
  const int32_t trio = AddGroup(screen, 3, 23, 23);
  const int32_t quartet = AddGroup(screen, 4, 23, 23);
  // A single gunk serves every case; only its x changes between cases.
  const int32_t gunk = screen.Gunk(20, kGunkY, 2);
  Load(screen);
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " plates, plate " << c.plate << (c.onPlate ? " on" : " off"));
    const int32_t first = c.count == 3 ? trio : quartet;
    SingleActor* field = Actor(first + c.count);
    ActionRoutine action = c.count == 3 ? &TrackGunkOnPanelTrio : &TrackGunkOnPanelQuartet;
    for (int32_t k = 0; k < c.count; ++k) {
      Actor(first + k)->SetState(c.operatedBefore ? kStateOperated : kStateOn);
      Actor(first + k)->VarD = c.marksBefore[size_t(k)];
    }
    if (c.operatedBefore) {
      SwitchFixtureOn(field);
    } else {
      SwitchFixtureOff(field);
    }
    // Clearing the sounds per case makes SoundsOf count only this call's plays.
    services.sounds.clear();
    const int32_t plate = first + c.plate - 1;
    // With trio plate 1 at x 40, this gives x 48 for on and 49 for off, the edge these cases
    // probe.
    Actor(gunk)->SetX(Actor(plate)->GetX() + (c.onPlate ? 8 : 9));
    Run(action, gunk, plate);
    EXPECT_EQ(Marks(first, c.count), c.marksAfter);
    const int8_t s = c.operatedAfter ? kStateOperated : kStateOn;
    EXPECT_EQ(States(first, c.count), std::vector<int8_t>(size_t(c.count), s));
    EXPECT_EQ(Off(field), !c.operatedAfter);
    EXPECT_EQ(SoundsOf(31), c.sounds);
    // When a call completes the press, the plate stood on records the gunk's slot in VarE.
    if (c.sounds == 1 && c.operatedAfter) {
      EXPECT_EQ(Actor(plate)->VarE, gunk);
    }
  }
}

TEST_F(PlateGroupTest, ATrioSwitchesWhenTheThirdCreatureArrives) {
  TestScreen screen;
  // Rule 23, so the field rests off.
  const int32_t trio = AddGroup(screen, 3, 23, 23);
  // Two gunks in state 0 stand on plates 1 and 2 at x 40 and 100. The third walks in from x 140
  // toward plate 3 at 160.
  screen.Gunk(40, kGunkY, 0);
  screen.Gunk(100, kGunkY, 0);
  const int32_t c = screen.Gunk(140, kGunkY, 2);
  Load(screen);
  SingleActor* field = Actor(trio + 3);
  // At x 155 two marks are set and the field is still off. The next frame marks plate 3, which
  // completes the set and presses the trio.
  FramesUntil([&] { return Actor(c)->GetX() == 155; }, 40);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(Marks(trio, 3), (std::vector<int32_t>{1, 1, 0}));
  Frame();
  EXPECT_FALSE(Off(field));
  EXPECT_EQ(States(trio, 3), (std::vector<int8_t>{kStateOperated, kStateOperated, kStateOperated}));
  EXPECT_EQ(Actor(trio + 2)->VarE, c);
  EXPECT_EQ(SoundsOf(31), 1);
}

// ---- Pressers' puddles -------------------------------------------------------------

struct PuddleCase {
  // The number of plates, from 2 to 4.
  int32_t count;
  // Rule 23 rests off and rule 22 rests on.
  int32_t rule;
};

class PresserPuddleTest : public PlateGroupTest, public ::testing::WithParamInterface<PuddleCase> {};

TEST_P(PresserPuddleTest, ThePressersPuddleTurnsThePlatesBackOnceWhileTheFieldStaysPressed) {
  const PuddleCase c = GetParam();
  TestScreen screen;
  const int32_t first = c.count == 2 ? AddPair(screen, 23, 23, c.rule) : AddGroup(screen, c.count, 23, c.rule);
  const int32_t presser = screen.Gunk(20, kGunkY, 0);
  const int32_t stranger = screen.Gunk(20, kGunkY, 0);
  Load(screen);
  SingleActor* field = Actor(first + c.count);
  // Because of this, the pressed position is the opposite of restOff.
  const bool restOff = c.rule == 23;
  ASSERT_EQ(Off(field), restOff);
  // Pressed by the presser on plate 1.
  for (int32_t k = 0; k < c.count; ++k) Actor(first + k)->VarD = 1;
  Actor(presser)->SetX(Actor(first)->GetX());
  Run(c.count == 2 ? &TrackGunkOnPanelPair : c.count == 3 ? &TrackGunkOnPanelTrio : &TrackGunkOnPanelQuartet,
      presser, first);
  ASSERT_EQ(Actor(first)->GetState(), kStateOperated);
  ASSERT_EQ(Off(field), !restOff);
  // Another creature's puddle on it changes nothing.
  Actor(presser)->SetX(10);
  Actor(stranger)->SetState(17);
  Actor(stranger)->SetX(Actor(first)->GetX() - 2);
  Actor(stranger)->SetY(kGunkY - 17);
  Frame();
  EXPECT_EQ(Actor(first)->GetState(), kStateOperated);
  EXPECT_EQ(SoundsOf(31), 1);
  // The presser's own: the plates come back, the field stays pressed; once.
  Actor(stranger)->SetX(10);
  // The presser is put in the same placement the stranger had.
  Actor(presser)->SetState(17);
  Actor(presser)->SetX(Actor(first)->GetX() - 2);
  Actor(presser)->SetY(kGunkY - 17);
  Frame();
  EXPECT_EQ(States(first, c.count), std::vector<int8_t>(size_t(c.count), kStateOn));
  EXPECT_EQ(Off(field), !restOff);
  EXPECT_EQ(SoundsOf(31), 2);
  // Five more frames with the puddle still there add no third play and leave the field unchanged.
  Frames(5);
  EXPECT_EQ(SoundsOf(31), 2);
  EXPECT_EQ(Off(field), !restOff);
}

// Pairs run under both rules, the trio under rule 23 and the quartet under rule 22.
INSTANTIATE_TEST_SUITE_P(Groups, PresserPuddleTest,
                         ::testing::Values(PuddleCase{2, 23}, PuddleCase{2, 22}, PuddleCase{3, 23}, PuddleCase{4, 22}));

// ---- The attempt reset -----------------------------------------------------------

TEST_F(PlateGroupTest, TheResetKeepsStandingMarksAndForgetsPressers) {
  TestScreen screen;
  // The rules are 7 for the pair, 22 for the trio and 0 for the quartet. Load has already run one
  // reset.
  const int32_t pair = AddPair(screen, 23, 23, 7);
  const int32_t trio = AddGroup(screen, 3, 23, 22);
  const int32_t quartet = AddGroup(screen, 4, 23, 0);
  Load(screen);
  // A rule word that is neither: built on, off from the first attempt.
  EXPECT_TRUE(Off(Actor(pair + 2)));
  EXPECT_EQ(Actor(pair + 2)->hidden, 1);
  for (int32_t first : {pair, trio, quartet}) {
    const int32_t count = first == pair ? 2 : first == trio ? 3 : 4;
    for (int32_t k = 0; k < count; ++k) {
      SingleActor* p = Actor(first + k);
      p->SetState(kStateOperated);
      // Every plate gets state pressed and VarD, VarE and VarF all set to 9, so the checks after
      // the reset show which values it clears.
      p->VarD = p->VarE = p->VarF = 9;
    }
    // Each field is flipped, so the reset itself must bring it back to its rule's rest position.
    SwitchFieldOver(Actor(first + count));
  }
  // Pair plates lose VarD and VarE but keep VarF. Trio and quartet plates keep VarD, their marks,
  // and lose VarE and VarF. Rule 7 and rule 0 fields return off and hidden, and the rule 22 field
  // returns on and shown.
  NewAttempt();
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(Actor(pair + k)->GetState(), kStateOn);
    EXPECT_EQ(Actor(pair + k)->VarD, 0);
    EXPECT_EQ(Actor(pair + k)->VarE, 0);
    EXPECT_EQ(Actor(pair + k)->VarF, 9);
  }
  for (int32_t first : {trio, quartet}) {
    const int32_t count = first == trio ? 3 : 4;
    for (int32_t k = 0; k < count; ++k) {
      EXPECT_EQ(Actor(first + k)->GetState(), kStateOn);
      EXPECT_EQ(Actor(first + k)->VarD, 9);
      EXPECT_EQ(Actor(first + k)->VarE, 0);
      EXPECT_EQ(Actor(first + k)->VarF, 0);
    }
  }
  EXPECT_TRUE(Off(Actor(pair + 2)));
  EXPECT_FALSE(Off(Actor(trio + 3)));
  EXPECT_EQ(Actor(trio + 3)->hidden, 0);
  EXPECT_TRUE(Off(Actor(quartet + 4)));
  EXPECT_EQ(Actor(quartet + 4)->hidden, 1);
}

// ---- The four-field plate ------------------------------------------------------------

struct FourFieldCase {
  // The rule shared by the plate's four fields.
  int32_t rule;
  // The heroine's x minus the plate's x of 150.
  int32_t offset;
  bool works;        // the plate turns and effect 27 plays
  // Whether every field is off after the frame.
  bool fieldsOffAfter;
};

class FourFieldPlateTest : public PlateGroupTest, public ::testing::WithParamInterface<FourFieldCase> {};

TEST_P(FourFieldPlateTest, SheSwitchesAllFourFieldsOnceFromWithinItsRange) {
  const FourFieldCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, kFloorY, 4);
  const int32_t plate = screen.Add(kTypeFp1Ff4, 150, kPlateY, 6, {200, 20, 220, 20, 240, 20, 260, 20, c.rule});
  Load(screen);
  // At rest the fields are off, except under rule 22.
  for (int32_t k = 0; k < 4; ++k) ASSERT_EQ(Off(Actor(plate + 1 + 2 * k)), c.rule != 22);
  Actor(heroine)->SetX(150 + c.offset);
  Frame();
  EXPECT_EQ(Actor(plate)->GetState(), c.works ? kStateOperated : kStateOn);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(Off(Actor(plate + 1 + 2 * k)), c.fieldsOffAfter) << k;
  EXPECT_EQ(SoundsOf(27), c.works ? 1 : 0);
  // Five more frames with her still there bring no second play of effect 27.
  Frames(5);
  EXPECT_EQ(SoundsOf(27), c.works ? 1 : 0);
}

// Offsets -5 and 10 work while -6 and 11 don't, so she works the plate at 150 from x 145 to 160.
// Working flips rule 23 fields on and rule 22 fields off. Rule 0 fields stay off even though the
// plate turns and the effect plays.
INSTANTIATE_TEST_SUITE_P(Places, FourFieldPlateTest,
                         ::testing::Values(FourFieldCase{23, -6, false, true}, FourFieldCase{23, -5, true, false},
                                           FourFieldCase{23, 10, true, false}, FourFieldCase{23, 11, false, true},
                                           FourFieldCase{22, -5, true, true}, FourFieldCase{22, 11, false, false},
                                           FourFieldCase{0, 10, true, true}, FourFieldCase{0, -6, false, true}));

TEST_F(PlateGroupTest, TheFourFieldPlateLooksOnlyAtItsFirstField) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(150, kFloorY, 4);
  const int32_t plate = screen.Add(kTypeFp1Ff4, 150, kPlateY, 6, {200, 20, 220, 20, 240, 20, 260, 20, 23});
  Load(screen);
  // The first field already on: the other three stay off.
  SwitchFixtureOn(Actor(plate + 1));
  // Calling the routine directly with these globals set runs no frame.
  CurrentPairOther = heroine;
  CurrentPairSelf = plate;
  EXPECT_EQ(TrackHeroineOnFourFieldPlate(), -1);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOperated);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  for (int32_t k = 1; k < 4; ++k) EXPECT_TRUE(Off(Actor(plate + 1 + 2 * k))) << k;
  EXPECT_EQ(SoundsOf(27), 1);
}

TEST_F(PlateGroupTest, CreaturesNeverWorkHerPlateNorSheTheirs) {
  TestScreen screen;
  // She stands at x 100 over pair plate 1. A gunk in state 0 at x 252 sits on her plate at x 250.
  const int32_t heroine = screen.Heroine(100, kFloorY, 4);
  const int32_t pair = AddPair(screen, 23, 23, 23);
  const int32_t plate = screen.Add(kTypeFp1Ff4, 250, kPlateY, 6, {200, 20, 220, 20, 240, 20, 260, 20, 23});
  const int32_t gunk = screen.Gunk(252, kGunkY, 0);
  Load(screen);
  // Three frames give the collision pass its chances, yet neither plate answers the other side's
  // actor.
  Frames(3);
  EXPECT_EQ(Actor(pair)->GetState(), kStateOn);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_TRUE(services.sounds.empty());
  EXPECT_EQ(Actor(heroine)->GetX(), 100);
  EXPECT_EQ(Actor(gunk)->GetX(), 252);
}

TEST_F(PlateGroupTest, WithoutAHeroineTheFourFieldPlateDoesNothing) {
  TestScreen screen;
  const int32_t plate = screen.Add(kTypeFp1Ff4, 150, kPlateY, 6, {200, 20, 220, 20, 240, 20, 260, 20, 23});
  Load(screen);
  // No heroine record was added, so HeroineSlot stays kNoHeroine.
  ASSERT_EQ(HeroineSlot, kNoHeroine);
  // The plate is passed as both actors. With no heroine, the routine returns -1 and leaves the
  // plate, its first field and the sound list untouched.
  CurrentPairOther = plate;
  CurrentPairSelf = plate;
  EXPECT_EQ(TrackHeroineOnFourFieldPlate(), -1);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_TRUE(Off(Actor(plate + 1)));
  EXPECT_TRUE(services.sounds.empty());
}

}  // namespace
}  // namespace play_test
