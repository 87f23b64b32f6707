// Triggered fields in play: the wide plate that opens its field while the
// heroine stands in its zone, the narrow plate that creatures open and she
// closes, and the entrance that walks her in and closes behind her.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/triggered_fields.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

constexpr int32_t kPlateY = 146;
constexpr int32_t kFloorY = 126;
constexpr int32_t kGunkY = 143;
constexpr int32_t kPx = 100;

bool Off(const SingleActor* field) { return field->GetState() == kStateOff; }

class TriggeredFieldTest : public PlayTest {
 protected:
  // size 1 = wide; side 1 = the field at the plate's left part.
  int32_t AddPlate(TestScreen& screen, int32_t size, int32_t side, int32_t squash = 1, int32_t x = kPx) {
    return screen.Add(kTypeFt1Ff1, x, kPlateY, 7, {size, side, squash});
  }
  // Runs an action for a walker and a plate.
  int32_t Run(ActionRoutine action, int32_t walker, int32_t plate) {
    CurrentPairOther = walker;
    CurrentPairSelf = plate;
    return action();
  }
};

// ---- FT1_FF1: building -------------------------------------------------------------

TEST_F(TriggeredFieldTest, PlateAndFieldByPlateSizeAndSide) {
  struct Case {
    int32_t size, side;
    int32_t rest, pressed, collisionClass, width;
    int32_t fieldDx, fieldDy, fieldHeight;
  };
  const Case cases[] = {{1, 1, 89, 90, 4, 28, 6, -31, 30},
                        {1, 0, 91, 92, 4, 28, 21, -31, 30},
                        {2, 1, 96, 95, 8, 12, 1, -9, 9},
                        {0, 7, 93, 94, 8, 12, 10, -9, 9}};
  TestScreen screen;
  std::vector<int32_t> slots;
  for (const Case& c : cases) slots.push_back(AddPlate(screen, c.size, c.side, 1, 20 + 70 * int32_t(slots.size())));
  Load(screen);
  for (size_t k = 0; k < slots.size(); ++k) {
    const Case& c = cases[k];
    const SingleActor* plate = Actor(slots[k]);
    const int32_t x = 20 + 70 * int32_t(k);
    EXPECT_EQ(plate->StateRecord(kStateOn)->animation[0]->id, c.rest);
    EXPECT_EQ(plate->StateRecord(kFieldPlatePressed)->animation[0]->id, c.pressed);
    EXPECT_EQ(plate->StateRecord(kStateOn)->collisionClass[0], c.collisionClass);
    EXPECT_EQ(plate->StateRecord(kFieldPlatePressed)->collisionOff[0], 0);
    EXPECT_EQ(plate->part1Width, c.width);
    EXPECT_EQ(plate->VarA, c.side);
    EXPECT_EQ(plate->VarC, c.size);
    const SingleActor* field = Actor(slots[k] + 1);
    EXPECT_EQ(field->GetX(), x + c.fieldDx);
    EXPECT_EQ(field->GetY(), kPlateY + c.fieldDy);
    EXPECT_EQ(field->GetAnimation()->height, c.fieldHeight);
    EXPECT_FALSE(Off(field));
  }
  // The plate's rank is 4 whatever the layer; the emitter's 5.
  for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
    const DisplayRank* r = scene->rankEntries[i];
    if (r == nullptr) continue;
    if (r->actor == slots[0]) {
      EXPECT_EQ(r->rank, 4);
    }
    if (r->actor == slots[0] + 2) {
      EXPECT_EQ(r->rank, 5);
    }
  }
}

// ---- FT1_FF1: the heroine ------------------------------------------------------------

struct ZoneCase {
  int32_t size, side;
  int32_t hx;
  bool opens;   // field off, plate pressed
  bool closes;  // field on, plate released
};

class FieldPlateZoneTest : public TriggeredFieldTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(FieldPlateZoneTest, SheOpensAWidePlateOnlyInItsZoneAndClosesANarrowOneFromItsSide) {
  const ZoneCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, kFloorY, 4);
  const int32_t plate = AddPlate(screen, c.size, c.side);
  Load(screen);
  SingleActor* p = Actor(plate);
  SingleActor* field = Actor(plate + 1);
  // From open and pressed.
  SwitchFixtureOff(field);
  p->SetState(kFieldPlatePressed);
  Actor(heroine)->SetX(c.hx);
  EXPECT_EQ(Run(&TrackHeroineOnFieldPlate, heroine, plate), -1);
  if (c.closes) {
    EXPECT_FALSE(Off(field));
    EXPECT_EQ(p->GetState(), kStateOn);
  } else {
    EXPECT_TRUE(Off(field));
    EXPECT_EQ(p->GetState(), kFieldPlatePressed);
  }
  // From closed and released.
  SwitchFixtureOn(field);
  p->SetState(kStateOn);
  Run(&TrackHeroineOnFieldPlate, heroine, plate);
  EXPECT_EQ(Off(field), c.opens);
  EXPECT_EQ(p->GetState(), c.opens ? kFieldPlatePressed : kStateOn);
  // Pressed once: a pressed plate's play is not restarted.
  if (c.opens) {
    p->SetCurrentFrame(2);
    Run(&TrackHeroineOnFieldPlate, heroine, plate);
    EXPECT_EQ(p->GetAnimation()->currentFrame, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, FieldPlateZoneTest,
    ::testing::Values(
        // Wide, field at the left part: zone px - 9 to px + 10.
        ZoneCase{1, 1, 90, false, true}, ZoneCase{1, 1, 91, true, false}, ZoneCase{1, 1, 110, true, false},
        ZoneCase{1, 1, 111, false, true},
        // Wide, field at the right part: zone px + 3 to px + 21.
        ZoneCase{1, 0, 102, false, true}, ZoneCase{1, 0, 103, true, false}, ZoneCase{1, 0, 121, true, false},
        ZoneCase{1, 0, 122, false, true},
        // Narrow: she never opens it; she closes it from px - 12 on (field
        // left) or up to px + 7 (field right).
        ZoneCase{2, 1, 87, false, false}, ZoneCase{2, 1, 88, false, true}, ZoneCase{2, 1, 110, false, true},
        ZoneCase{2, 0, 90, false, true}, ZoneCase{2, 0, 107, false, true}, ZoneCase{2, 0, 108, false, false}));

// A wide plate is a one-way gate: walking toward the field she reaches the
// zone before the field, which opens and closes behind her; from the other
// side she meets the field first, is held and jolted outside the zone.
struct GateCase {
  int32_t side;
  int32_t startX;
  int8_t facing;
  int32_t key;
  bool passes;
};

class WideGateTest : public TriggeredFieldTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(WideGateTest, SheGetsThroughOnlyTowardTheField) {
  const GateCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(c.startX, kFloorY, c.facing);
  const int32_t plate = AddPlate(screen, 1, c.side);
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* field = Actor(plate + 1);
  const int32_t fx = field->GetX();
  Hold({c.key});
  const int32_t far = c.key == InputRight ? fx + 60 : fx - 60;
  FramesUntil([&] { return c.key == InputRight ? her->GetX() >= far : her->GetX() <= far; }, 80);
  Release();
  Frames(3);
  if (c.passes) {
    EXPECT_EQ(c.key == InputRight ? her->GetX() > fx : her->GetX() + 16 <= fx, true) << her->GetX();
    EXPECT_EQ(services.sounds.size(), 0u);  // never jolted
    // Closed behind her, the plate at rest.
    Frames(15);
    EXPECT_NE(field->GetState(), kStateOff);
    EXPECT_EQ(field->hidden, 0);
    EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  } else {
    EXPECT_EQ(c.key == InputRight ? her->GetX() + 16 <= fx : her->GetX() > fx, true) << her->GetX();
    EXPECT_GE(std::count(services.sounds.begin(), services.sounds.end(), 24), 1);
    EXPECT_NE(field->GetState(), kStateOff);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, WideGateTest,
                         ::testing::Values(GateCase{0, 60, 4, InputRight, true}, GateCase{0, 61, 4, InputRight, true},
                                           GateCase{0, 62, 4, InputRight, true}, GateCase{0, 180, 3, InputLeft, false},
                                           GateCase{1, 180, 3, InputLeft, true}, GateCase{1, 179, 3, InputLeft, true},
                                           GateCase{1, 60, 4, InputRight, false}));

TEST_F(TriggeredFieldTest, AWidePlateKeepsCreaturesBack) {
  TestScreen screen;
  const int32_t plate = AddPlate(screen, 1, 0);
  const int32_t gunk = screen.Gunk(kPx + 60, kGunkY, 1);
  Load(screen);
  FramesUntil([&] { return Actor(gunk)->GetState() != 1; }, 80);
  EXPECT_EQ(Actor(gunk)->GetState(), 5);
  EXPECT_EQ(Actor(gunk)->GetX(), kPx + 22);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_FALSE(Off(Actor(plate + 1)));
}

// ---- FT1_FF1: creatures on the narrow plate -------------------------------------------

struct NarrowCase {
  int32_t side;
  int8_t walk;
  int32_t wx;
  int8_t plateAfter;  // -1: untouched
  bool fieldOff;
};

TEST_F(TriggeredFieldTest, ACreatureWalkingTowardTheFieldOpensANarrowPlateAndClosesItPast) {
  const NarrowCase cases[] = {
      // Field at the right part: creatures walking right count.
      {0, 2, 102, -1, false}, {0, 2, 103, 2, true}, {0, 2, 110, 2, true}, {0, 2, 111, 0, false},
      {0, 1, 105, -1, false}, {0, 0, 105, -1, false}, {0, 4, 105, -1, false},
      // Field at the left part: creatures walking left count.
      {1, 1, 94, 0, false}, {1, 1, 95, 2, true}, {1, 1, 102, 2, true}, {1, 1, 103, -1, false},
      {1, 2, 100, -1, false}, {1, 0, 100, -1, false},
  };
  TestScreen screen;
  const int32_t plates[2] = {AddPlate(screen, 2, 0), AddPlate(screen, 2, 1)};
  const int32_t gunk = screen.Gunk(20, kGunkY, 0);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " walk " << int(c.walk) << " at " << c.wx);
    const int32_t plate = plates[c.side];
    SingleActor* p = Actor(plate);
    SingleActor* field = Actor(plate + 1);
    // Open or closed as the case starts, in the middle of its play;
    // whatever counts restarts the play.
    SwitchFixtureOn(field);
    p->SetState(kStateOn);
    if (c.plateAfter == 0) {
      SwitchFixtureOff(field);
      p->SetState(kFieldPlatePressed);
    }
    p->SetCurrentFrame(2);
    creature->SetState(c.walk);
    creature->SetX(c.wx);
    Run(&TrackGunkOnFieldPlate, gunk, plate);
    if (c.plateAfter < 0) {
      EXPECT_EQ(p->GetState(), kStateOn);
      EXPECT_EQ(p->GetAnimation()->currentFrame, 2);
    } else {
      EXPECT_EQ(p->GetState(), c.plateAfter);
      EXPECT_EQ(p->GetAnimation()->currentFrame, 0);
    }
    EXPECT_EQ(Off(field), c.fieldOff);
    EXPECT_EQ(creature->GetState(), c.walk);
  }
}

TEST_F(TriggeredFieldTest, ACreatureWalksThroughANarrowPlatesFieldWhichClosesBehindIt) {
  TestScreen screen;
  const int32_t plate = AddPlate(screen, 2, 0);
  const int32_t gunk = screen.Gunk(kPx - 20, kGunkY, 2);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  FramesUntil([&] { return creature->GetX() == kPx + 3; }, 40);
  EXPECT_TRUE(Off(Actor(plate + 1)));
  FramesUntil([&] { return creature->GetX() == kPx + 11; }, 40);
  EXPECT_EQ(creature->GetState(), 2);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  // Back the other way it turns at the field.
  creature->SetState(1);
  FramesUntil([&] { return creature->GetState() != 1; }, 40);
  EXPECT_EQ(creature->GetState(), 5);
  EXPECT_EQ(creature->GetX(), kPx + 11);
}

// The creature opens the plate and she, touching it from her side, closes
// it again in the same pass: the creature turns at the field.
TEST_F(TriggeredFieldTest, SheClosesANarrowPlateWhileACreatureIsPassing) {
  TestScreen screen;
  screen.Heroine(kPx - 15, kFloorY, 4);
  const int32_t plate = AddPlate(screen, 2, 0);
  const int32_t gunk = screen.Gunk(kPx + 1, kGunkY, 2);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  ASSERT_LT(FramesUntil([&] { return creature->GetState() != 2; }, 20), 20);
  EXPECT_EQ(creature->GetState(), 7);
  EXPECT_EQ(creature->GetX(), kPx + 3);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_TRUE(services.loseAttempts.empty());
}

struct SquashCase {
  int32_t squash;
  int8_t squashed;
};

class PuddleSquashTest : public TriggeredFieldTest, public ::testing::WithParamInterface<SquashCase> {};

TEST_P(PuddleSquashTest, APuddleOnANarrowPlateIsSquashedAgainWhileTheyMeet) {
  const SquashCase c = GetParam();
  TestScreen screen;
  const int32_t plate = AddPlate(screen, 2, 0, c.squash);
  const int32_t gunk = screen.Gunk(kPx - 2, kGunkY, 0);
  Load(screen);
  SingleActor* puddle = Actor(gunk);
  SwitchFixtureOff(Actor(plate + 1));
  Actor(plate)->SetState(kFieldPlatePressed);
  puddle->SetState(17);
  puddle->SetY(kGunkY - 17);
  Frame();
  EXPECT_EQ(puddle->GetState(), c.squashed);
  EXPECT_EQ(puddle->GetY(), kGunkY - 17 + 23);
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  // The squash plays out and leaves a fresh puddle 7 pixels aside, which
  // the plate, still meeting it, squashes again in the same pass.
  for (int k = 0; k < 21; ++k) {
    Frame();
    ASSERT_EQ(puddle->GetState(), c.squashed) << k;
  }
  ASSERT_EQ(puddle->GetAnimation()->currentFrame, 10);
  Frame();
  EXPECT_EQ(puddle->GetState(), c.squashed);
  EXPECT_EQ(puddle->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(puddle->GetX(), kPx - 2 + (c.squashed == 24 ? -7 : 7));
  EXPECT_EQ(puddle->GetY(), kGunkY - 17 + 23);
}

INSTANTIATE_TEST_SUITE_P(Sides, PuddleSquashTest, ::testing::Values(SquashCase{1, 24}, SquashCase{2, 25}));

// ---- PELA_ENT ---------------------------------------------------------------------------

TEST_F(TriggeredFieldTest, TheEntranceTakesTheNearerEdge) {
  struct Case {
    int32_t x, triggerX, fieldX;
  };
  const Case cases[] = {{100, 15, 0}, {159, 15, 0}, {160, 160, 319}, {161, 304, 319}, {200, 304, 319}};
  TestScreen screen;
  screen.Heroine(150, kFloorY, 4);
  std::vector<int32_t> slots;
  for (const Case& c : cases) slots.push_back(screen.Add(kTypePelaEnt, c.x, 149, 6, {}));
  Load(screen);
  for (size_t k = 0; k < slots.size(); ++k) {
    const SingleActor* trigger = Actor(slots[k]);
    const SingleActor* field = Actor(slots[k] + 1);
    EXPECT_EQ(trigger->GetX(), cases[k].triggerX) << cases[k].x;
    EXPECT_EQ(trigger->GetY(), 149);
    EXPECT_EQ(trigger->hidden, 1);
    EXPECT_EQ(trigger->GetState(), kStateOn);
    EXPECT_EQ(trigger->StateRecord(kEntranceSpent)->collisionOff[0], 1);
    EXPECT_EQ(field->GetX(), cases[k].fieldX) << cases[k].x;
    EXPECT_EQ(field->GetY(), 149 - 31);
    EXPECT_EQ(field->GetAnimation()->height, 30);
    EXPECT_TRUE(Off(field));
    EXPECT_EQ(field->hidden, 1);
    EXPECT_EQ(Actor(slots[k] + 2)->GetState(), kStateOff);
  }
}

// Flags and counts of her rows for states 0 to 4: left, right, fire.
void ExpectRows(const SingleActor* her, bool accepted) {
  for (int8_t s = 0; s <= 4; ++s) {
    const OnOffMovement* row = her->InputRow(s);
    ASSERT_NE(row, nullptr);
    const uint8_t flag = accepted ? kInputAccepted : kInputIgnored;
    EXPECT_EQ(row->flags[InputLeft], flag) << int(s);
    EXPECT_EQ(row->flags[InputRight], flag) << int(s);
    EXPECT_EQ(row->flags[InputFire], s == 0 ? kInputIgnored : flag) << int(s);
    EXPECT_EQ(her->acceptedInputs[s], accepted ? (s == 0 ? 2 : 3) : 0) << int(s);
  }
}

struct EntranceCase {
  bool entranceFirst;
  int32_t startX;
  int8_t walk;
  int32_t recordX;
  int32_t stopX;
  int8_t stopState;
};

class EntranceTest : public TriggeredFieldTest, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(EntranceTest, SheWalksInWithoutControlUntilTheTriggerCloseTheFieldBehindHer) {
  const EntranceCase c = GetParam();
  TestScreen screen;
  int32_t entrance = -1, heroine = -1;
  if (c.entranceFirst) entrance = screen.Add(kTypePelaEnt, c.recordX, 149, 6, {});
  heroine = screen.Heroine(c.startX, kFloorY, c.walk);
  if (!c.entranceFirst) entrance = screen.Add(kTypePelaEnt, c.recordX, 149, 6, {});
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* field = Actor(entrance + 1);
  if (c.entranceFirst) {
    // Her own reset gave the controls back: with nothing held she stops at
    // once and never reaches the trigger.
    ExpectRows(her, true);
    Frames(40);
    EXPECT_EQ(her->GetX(), c.startX);
    EXPECT_EQ(her->GetState(), c.walk == 2 ? 4 : 3);
    EXPECT_TRUE(Off(field));
    EXPECT_EQ(Actor(entrance)->GetState(), kStateOn);
    return;
  }
  ExpectRows(her, false);
  // The other way held changes nothing: she walks on.
  Hold({c.walk == 2 ? InputLeft : InputRight, InputFire});
  ASSERT_LT(FramesUntil([&] { return her->GetState() != c.walk; }, 60), 60);
  Release();
  EXPECT_EQ(her->GetState(), c.stopState);
  EXPECT_EQ(her->GetX(), c.stopX);
  ExpectRows(her, true);
  EXPECT_EQ(field->GetState(), kStateOn);
  EXPECT_EQ(field->hidden, 0);
  EXPECT_EQ(Actor(entrance)->GetState(), kEntranceSpent);
  // Closed once: the switch-on settles and is never started again.
  Frames(10);
  EXPECT_EQ(field->GetState(), 2);
  for (int k = 0; k < 40; ++k) {
    Frame();
    ASSERT_EQ(field->GetState(), 2);
  }
  EXPECT_EQ(her->GetX(), c.stopX);
  EXPECT_TRUE(services.sounds.empty());  // the field closed clear of her
  // Hers again: she walks where she is told.
  Hold({c.walk == 2 ? InputLeft : InputRight});
  Frames(12);
  EXPECT_NE(her->GetX(), c.stopX);
  Release();

  // The next attempt takes her controls again and opens the entrance.
  NewAttempt();
  ExpectRows(her, false);
  EXPECT_TRUE(Off(field));
  EXPECT_EQ(field->hidden, 1);
  EXPECT_EQ(Actor(entrance)->GetState(), kStateOn);
  EXPECT_EQ(her->GetX(), c.startX);
}

INSTANTIATE_TEST_SUITE_P(Edges, EntranceTest,
                         ::testing::Values(EntranceCase{false, -16, 2, 100, 5, 4},
                                           EntranceCase{false, 320, 1, 200, 299, 3},
                                           EntranceCase{true, -16, 2, 100, -16, 4}));

TEST_F(TriggeredFieldTest, WithoutAHeroineTheEntranceTouchesNoOne) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(-16, kFloorY, 2);
  const int32_t entrance = screen.Add(kTypePelaEnt, 100, 149, 6, {});
  const int32_t plate = AddPlate(screen, 1, 0);
  Load(screen);
  HeroineSlot = kNoHeroine;
  SingleActor* her = Actor(heroine);
  her->SetInputResponse(2, InputLeft, kInputAccepted);
  NewAttempt();
  // The heroine's own record gave her rows back; the entrance took nothing.
  ExpectRows(her, true);
  EXPECT_EQ(Actor(entrance)->GetState(), kStateOn);
  EXPECT_EQ(Run(&CloseEntranceBehindHeroine, heroine, entrance), -1);
  EXPECT_EQ(Actor(entrance)->GetState(), kStateOn);
  EXPECT_TRUE(Off(Actor(entrance + 1)));
  EXPECT_EQ(her->GetState(), 2);
  Actor(heroine)->SetX(kPx + 5);
  EXPECT_EQ(Run(&TrackHeroineOnFieldPlate, heroine, plate), -1);
  EXPECT_FALSE(Off(Actor(plate + 1)));
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
}

TEST_F(TriggeredFieldTest, TheResetAlwaysSwitchesAPlatesFieldOn) {
  TestScreen screen;
  const int32_t plate = AddPlate(screen, 2, 1);
  Load(screen);
  SwitchFixtureOff(Actor(plate + 1));
  Frames(10);
  ASSERT_EQ(Actor(plate + 1)->hidden, 1);
  Actor(plate)->SetState(kFieldPlatePressed);
  NewAttempt();
  EXPECT_EQ(Actor(plate)->GetState(), kStateOn);
  EXPECT_EQ(Actor(plate + 1)->GetState(), kStateOn);
  EXPECT_EQ(Actor(plate + 1)->hidden, 0);
}

}  // namespace
}  // namespace play_test
