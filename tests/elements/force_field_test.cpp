// Force fields in play: the field and its emitter as built, switched off and
// on, the heroine stopped and jolted, creatures turned or killed, puddles
// squashed, shots stopped, and the stand-alone field across attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/random.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// A long field at x 150 from y 120 down to the floor at 150; the heroine
// stands on the floor from y 126, creatures walk at y 143.
constexpr int32_t kFieldX = 150;
constexpr int32_t kFieldY = 120;
constexpr int32_t kFloorY = 126;
constexpr int32_t kGunkY = 143;
constexpr int32_t kLong = 1;
constexpr int32_t kShort = 2;

int32_t RankOf(const MultiActor& scene, int32_t slot) {
  for (int32_t i = 0; i < scene.rankEntries.count; ++i) {
    if (scene.rankEntries[i] != nullptr && scene.rankEntries[i]->actor == slot) return scene.rankEntries[i]->rank;
  }
  return -1;
}

class ForceFieldTest : public PlayTest {
 protected:
  // A stand-alone field (on) whose word 0 is `length`.
  int32_t AddField(TestScreen& screen, int32_t length = kLong, int32_t x = kFieldX, int32_t y = kFieldY,
                   int32_t layer = 3) {
    return screen.Add(kTypeFfVert, x, y, layer, {length});
  }
  SingleActor* Field() const { return Actor(field); }
  SingleActor* Emitter() const { return Actor(field + 1); }
  int32_t SoundsOf(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }
  // Runs frames until the field is steady and the attempt's first
  // switch-on is over.
  void Settle() { ASSERT_LT(FramesUntil([&] { return Field()->GetState() == kFieldSteady; }, 20), 20); }

  int32_t field = -1;
};

// ---- Building --------------------------------------------------------------------

// BuildForceField with the arguments a test chooses, in place of FF_VERT's
// builder (same span: the field and its emitter).
struct FieldArgs {
  uint8_t offAtStart;
  uint8_t length;
  int8_t emitterRank;
};
FieldArgs fieldArgs{};

void BuildFieldUnderTest(int32_t slot, int32_t x, int32_t y, int8_t, const int32_t*) {
  BuildForceField(fieldArgs.offAtStart, x, y, fieldArgs.length, slot, fieldArgs.emitterRank);
}

struct BuildCase {
  uint8_t offAtStart;
  uint8_t length;
  int8_t emitterRank;
  bool off;
  int32_t fieldHeight, emitterHeight, emitterRise;
};

class ForceFieldBuildTest : public ForceFieldTest, public ::testing::WithParamInterface<BuildCase> {
 protected:
  void SetUp() override {
    ForceFieldTest::SetUp();
    fieldArgs = {GetParam().offAtStart, GetParam().length, GetParam().emitterRank};
    SetElementBuilder(kTypeFfVert, &BuildFieldUnderTest);
    // The build itself, without the attempt's random frame.
    SetElementReset(kTypeFfVert, nullptr);
  }
  void TearDown() override {
    ForceFieldTest::TearDown();
    SetElementBuilder(kTypeFfVert, &BuildFfVert);
    SetElementReset(kTypeFfVert, &ResetFfVert);
  }
};

TEST_P(ForceFieldBuildTest, FieldAndEmitterAsBuilt) {
  const BuildCase c = GetParam();
  TestScreen screen;
  field = AddField(screen, 0, 200, 40, 8);
  Load(screen);
  SingleActor* f = Field();
  SingleActor* e = Emitter();
  EXPECT_EQ(f->GetX(), 200);
  EXPECT_EQ(f->GetY(), 40);
  EXPECT_EQ(e->GetX(), 199);
  EXPECT_EQ(e->GetY(), 40 - c.emitterRise);
  EXPECT_EQ(RankOf(*scene, field), 5);
  EXPECT_EQ(RankOf(*scene, field + 1), c.emitterRank);

  // Five field states, all barriers one pixel wide; only the off state
  // never collides. The emitter's two never collide.
  for (int8_t s : {kStateOn, kFieldSteady, kFieldShockFlash, kFieldShotFlash, kStateOff}) {
    const ChildrenData* record = f->StateRecord(s);
    ASSERT_NE(record, nullptr) << int(s);
    ASSERT_EQ(record->partCount, 1) << int(s);
    EXPECT_EQ(record->collisionClass[0], kClassBarrier) << int(s);
    EXPECT_EQ(record->width[0], 1) << int(s);
    EXPECT_EQ(record->height[0], c.fieldHeight) << int(s);
    EXPECT_EQ(record->collisionOff[0], s == kStateOff ? 1 : 0) << int(s);
  }
  for (int8_t s : {kStateOn, kStateOff}) {
    const ChildrenData* record = e->StateRecord(s);
    ASSERT_NE(record, nullptr) << int(s);
    EXPECT_EQ(record->width[0], 3);
    EXPECT_EQ(record->height[0], c.emitterHeight);
    EXPECT_EQ(record->collisionOff[0], 1);
  }
  EXPECT_EQ(e->StateRecord(kFieldSteady), nullptr);

  EXPECT_EQ(f->GetState(), c.off ? kStateOff : kStateOn);
  EXPECT_EQ(f->hidden, c.off ? 1 : 0);
  EXPECT_EQ(e->GetState(), c.off ? kStateOff : kStateOn);
  EXPECT_EQ(e->hidden, 0);
  EXPECT_EQ(f->frozen | e->frozen, 0);

  // The field's entries; the emitter has a table with none.
  const AllMessages* table = scene->GetMessages(field);
  ASSERT_NE(table, nullptr);
  for (int32_t n : {MsgIsHeroine, MsgIsGunk}) EXPECT_EQ(table->Entry(n)->reply, MsgAck) << n;
  const EachMessage* touch = table->Entry(MsgTouch);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->reply, MsgIsBarrier);
  ASSERT_EQ(touch->pairCount, 1);
  EXPECT_EQ(touch->targets[0], TargetSelf);
  EXPECT_EQ(touch->messages[0].code, Compound(MsgSetState, kFieldShotFlash));
  const AllMessages* emitterTable = scene->GetMessages(field + 1);
  ASSERT_NE(emitterTable, nullptr);
  for (int32_t n = 0; n < kMessageSlots; ++n) EXPECT_EQ(emitterTable->Entry(n), nullptr) << n;

  if (c.off) {
    // Off it stays off: hidden, the emitter showing its off post.
    Frames(30);
    EXPECT_EQ(f->GetState(), kStateOff);
    EXPECT_EQ(f->hidden, 1);
    EXPECT_EQ(e->GetState(), kStateOff);
    return;
  }
  // On: ten updates of switch-on, then steady at a random frame.
  Frames(9);
  EXPECT_EQ(f->GetState(), kStateOn);
  EXPECT_EQ(f->GetAnimation()->currentFrame, 9);
  Srand(7);
  const int32_t frame = Rand() % 10;
  Srand(7);
  Frame();
  EXPECT_EQ(f->GetState(), kFieldSteady);
  EXPECT_EQ(f->GetAnimation()->currentFrame, frame);
  EXPECT_EQ(e->GetState(), kStateOn);
  EXPECT_EQ(f->hidden, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ForceFieldBuildTest,
    ::testing::Values(BuildCase{0, 1, 8, false, 30, 36, 3}, BuildCase{1, 1, 8, true, 30, 36, 3},
                      BuildCase{2, 1, 0, false, 30, 36, 3}, BuildCase{0, 2, 9, false, 9, 13, 2},
                      BuildCase{1, 2, 2, true, 9, 13, 2}, BuildCase{2, 2, 8, false, 9, 13, 2},
                      BuildCase{23, 0, 8, false, 9, 13, 2}));

// ---- Switching -------------------------------------------------------------------

TEST_F(ForceFieldTest, OffStopsCollisionsAtOnceDissolvesAndPutsTheOffPostUp) {
  TestScreen screen;
  // She stands overlapping where the field will be once it is back on.
  const int32_t heroine = screen.Heroine(kFieldX - 20, kFloorY, 4);
  field = AddField(screen);
  Load(screen);
  Settle();
  SingleActor* her = Actor(heroine);
  her->SetX(kFieldX - 14);
  SwitchFixtureOff(Field());
  EXPECT_EQ(Field()->GetState(), kStateOff);
  EXPECT_EQ(Field()->CurrentCollisionOff(), 1);
  // The same frame: she is neither held nor jolted.
  Frame();
  EXPECT_EQ(her->GetX(), kFieldX - 14);
  EXPECT_EQ(her->GetState(), 4);
  EXPECT_EQ(SoundsOf(24), 0);
  // The dissolve shows for six updates; then the field hides and the
  // emitter goes off.
  Frames(4);
  EXPECT_EQ(Field()->hidden, 0);
  EXPECT_EQ(Emitter()->GetState(), kStateOn);
  Frame();
  EXPECT_EQ(Field()->hidden, 1);
  EXPECT_EQ(Emitter()->GetState(), kStateOff);
  Frames(20);
  EXPECT_EQ(her->GetX(), kFieldX - 14);

  // Off again does nothing: the dissolve is not restarted, nor shown.
  Frames(2);
  const int32_t dissolveFrame = Field()->GetAnimation()->currentFrame;
  SwitchFixtureOff(Field());
  EXPECT_EQ(Field()->GetAnimation()->currentFrame, dissolveFrame);
  EXPECT_EQ(Field()->hidden, 1);

  // On: shown at once in its switch-on, which already holds her.
  SwitchFixtureOn(Field());
  EXPECT_EQ(Field()->GetState(), kStateOn);
  EXPECT_EQ(Field()->hidden, 0);
  EXPECT_EQ(Field()->GetAnimation()->currentFrame, 0);
  Frame();
  EXPECT_EQ(her->GetX(), kFieldX - 16);
  EXPECT_EQ(her->GetState(), 64);
  EXPECT_EQ(SoundsOf(24), 1);
}

TEST_F(ForceFieldTest, OnReplaysTheSwitchOnAndLightsTheEmitterAgain) {
  TestScreen screen;
  field = AddField(screen, kShort);
  Load(screen);
  Settle();
  // On while on: nothing, not even a restart of the steady frames.
  Frames(3);
  const int32_t frame = Field()->GetAnimation()->currentFrame;
  const int32_t ticks = Field()->GetTicksLeft();
  SwitchFixtureOn(Field());
  EXPECT_EQ(Field()->GetState(), kFieldSteady);
  EXPECT_EQ(Field()->GetAnimation()->currentFrame, frame);
  EXPECT_EQ(Field()->GetTicksLeft(), ticks);

  SwitchFixtureOff(Field());
  Frames(12);
  ASSERT_EQ(Emitter()->GetState(), kStateOff);
  SwitchFixtureOn(Field());
  Frames(4);
  // On during the switch-on: still no restart.
  SwitchFixtureOn(Field());
  EXPECT_EQ(Field()->GetAnimation()->currentFrame, 4);
  Frames(5);
  EXPECT_EQ(Field()->GetState(), kStateOn);
  EXPECT_EQ(Emitter()->GetState(), kStateOff);
  Frame();
  EXPECT_EQ(Field()->GetState(), kFieldSteady);
  EXPECT_EQ(Emitter()->GetState(), kStateOn);
  EXPECT_EQ(Field()->hidden, 0);
}

TEST_F(ForceFieldTest, SwitchesLeaveObjectsWithoutTheStatesAlone) {
  SwitchFixtureOn(nullptr);
  SwitchFixtureOff(nullptr);
  TestScreen screen;
  const int32_t wall = screen.Wall(60, 90);
  Load(screen);
  SwitchFixtureOff(Actor(wall));
  EXPECT_EQ(Actor(wall)->GetState(), 0);
}

// ---- The heroine -----------------------------------------------------------------

struct WalkInCase {
  int32_t startX;
  int8_t facing;
  int32_t key;
  int32_t heldX;
  int8_t jolted;
  int32_t length, fieldY;  // a short field low on the floor bars her way too
};

class ForceFieldWalkInTest : public ForceFieldTest, public ::testing::WithParamInterface<WalkInCase> {};

TEST_P(ForceFieldWalkInTest, SheIsHeldJoltedAndTheFieldFlashesOncePerFlash) {
  const WalkInCase c = GetParam();
  TestScreen screen;
  const int32_t heroine = screen.Heroine(c.startX, kFloorY, c.facing);
  field = AddField(screen, c.length, kFieldX, c.fieldY);
  Load(screen);
  SingleActor* her = Actor(heroine);
  Hold({c.key});
  ASSERT_LT(FramesUntil([&] { return Field()->GetState() == kFieldShockFlash; }, 60), 60);
  EXPECT_EQ(her->GetX(), c.heldX);
  EXPECT_EQ(her->GetState(), c.jolted);
  EXPECT_EQ(her->GetY(), kFloorY - 2);
  EXPECT_EQ(SoundsOf(24), 1);

  // Walking on into it: one sound for every flash, each flash its full 20
  // updates, and a contact that goes on starts the next one (a flash may
  // end and the next start within one frame).
  std::vector<int64_t> starts = {frame};
  for (int k = 0; k < 150; ++k) {
    const int32_t before = SoundsOf(24);
    Frame();
    if (SoundsOf(24) != before) {
      EXPECT_EQ(SoundsOf(24), before + 1);
      EXPECT_EQ(Field()->GetState(), kFieldShockFlash);
      EXPECT_EQ(Field()->GetAnimation()->currentFrame, 0);
      starts.push_back(frame);
    }
    ASSERT_TRUE(c.facing == 3 ? her->GetX() >= kFieldX + 1 : her->GetX() <= kFieldX - 16) << her->GetX();
  }
  EXPECT_GE(starts.size(), 3u);
  for (size_t k = 1; k < starts.size(); ++k) EXPECT_GE(starts[k] - starts[k - 1], 20);
  // Released, she comes back down to the floor.
  Release();
  Frames(60);
  EXPECT_EQ(her->GetY(), kFloorY);
  EXPECT_EQ(her->GetState(), c.facing);
}

INSTANTIATE_TEST_SUITE_P(Sides, ForceFieldWalkInTest,
                         ::testing::Values(WalkInCase{100, 4, InputRight, kFieldX - 16, 64, kLong, kFieldY},
                                           WalkInCase{190, 3, InputLeft, kFieldX + 1, 65, kLong, kFieldY},
                                           WalkInCase{100, 4, InputRight, kFieldX - 16, 64, kShort, 141},
                                           WalkInCase{190, 3, InputLeft, kFieldX + 1, 65, kShort, 141}));

// A creature meeting her from the field's far side while the field holds
// her follows the catch rules of a wall; without the field it catches her.
struct FarSideCase {
  int8_t heroineState;
  int32_t heroineX;
  int8_t creatureState;
  int32_t creatureX;
  bool withField;
  bool caught;
};

class ForceFieldFarSideTest : public ForceFieldTest, public ::testing::WithParamInterface<FarSideCase> {};

TEST_P(ForceFieldFarSideTest, AFieldHoldingHerKeepsACreatureOnItsFarSide) {
  const FarSideCase c = GetParam();
  TestScreen screen;
  screen.Heroine(c.heroineX, kFloorY, c.heroineState);
  if (c.withField) field = AddField(screen);
  screen.Gunk(c.creatureX, kGunkY, c.creatureState);
  Load(screen);
  EXPECT_EQ(Frames(30), c.caught ? MsgStop : -1);
  EXPECT_EQ(services.loseAttempts.size(), c.caught ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Sides, ForceFieldFarSideTest,
                         ::testing::Values(FarSideCase{4, kFieldX - 14, 1, kFieldX + 1, true, false},
                                           FarSideCase{4, kFieldX - 14, 1, kFieldX + 1, false, true},
                                           FarSideCase{3, kFieldX - 1, 2, kFieldX - 7, true, false},
                                           FarSideCase{3, kFieldX - 1, 2, kFieldX - 7, false, true}));

// ---- Creatures -------------------------------------------------------------------

struct RepelCase {
  int8_t state;
  int32_t offset;  // creature x - field x
  int8_t after;
  int32_t xAfter;  // offset after
  int32_t dy;
  int32_t varB;  // 99 = unchanged
};

TEST_F(ForceFieldTest, CreaturesTurnOnlyAtTheirFirstTouchAndDieAnywhereElse) {
  TestScreen screen;
  field = AddField(screen);
  const int32_t gunk = screen.Gunk(20, kGunkY, 0);
  Load(screen);
  const RepelCase cases[] = {
      {2, -6, 7, -7, 0, 99},   {1, 0, 5, 1, 0, 99},    // the turning pixels
      {2, -5, 29, -5, -2, 6},  {2, 0, 29, 0, -2, 6},   {2, -7, 29, -7, -2, 6},
      {1, -1, 29, -1, -2, 8},  {1, -6, 29, -6, -2, 8},  // the other walk's pixel
      {0, -3, 29, -3, -2, 99}, {3, -3, 29, -3, -2, 99}, {4, -3, 29, -3, -2, 99},
      {5, 1, 29, 1, -2, 99},   {28, -2, 29, -2, -2, 99}, {9, -3, 29, -3, -2, 99},
      // Puddles: field x - x of 7 or less squashes to the right.
      {17, -7, 25, -7, 23, 99}, {17, -6, 25, -6, 23, 99}, {17, 0, 25, 0, 23, 99},
      {17, -8, 24, -8, 23, 99},
  };
  SingleActor* creature = Actor(gunk);
  for (const RepelCase& c : cases) {
    creature->SetState(c.state);
    creature->SetX(kFieldX + c.offset);
    creature->SetY(kGunkY);
    creature->VarB = 99;
    CurrentPairOther = gunk;
    CurrentPairSelf = field;
    EXPECT_EQ(RepelGunkAtField(), -1);
    EXPECT_EQ(creature->GetState(), c.after) << int(c.state) << " at " << c.offset;
    EXPECT_EQ(creature->GetX(), kFieldX + c.xAfter) << int(c.state) << " at " << c.offset;
    EXPECT_EQ(creature->GetY(), kGunkY + c.dy) << int(c.state) << " at " << c.offset;
    EXPECT_EQ(creature->VarB, c.varB) << int(c.state) << " at " << c.offset;
  }
  // The field itself never changes.
  EXPECT_EQ(Field()->GetX(), kFieldX);
}

struct ApproachCase {
  int32_t startOffset;
  int8_t walk;
  int8_t turn;
  int32_t turnedOffset;
};

class ForceFieldApproachTest : public ForceFieldTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ForceFieldApproachTest, AWalkerReachingAFieldTurnsAndLives) {
  const ApproachCase c = GetParam();
  TestScreen screen;
  field = AddField(screen, kShort, kFieldX, kGunkY - 2);
  const int32_t gunk = screen.Gunk(kFieldX + c.startOffset, kGunkY, c.walk);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  ASSERT_LT(FramesUntil([&] { return creature->GetState() != c.walk; }, 100), 100);
  EXPECT_EQ(creature->GetState(), c.turn);
  EXPECT_EQ(creature->GetX(), kFieldX + c.turnedOffset);
  Frames(200);
  EXPECT_NE(creature->GetState(), 29);
  EXPECT_EQ(creature->GetY(), kGunkY);
  EXPECT_TRUE(services.sounds.empty() || SoundsOf(36) == 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, ForceFieldApproachTest,
                         ::testing::Values(ApproachCase{-40, 2, 7, -7}, ApproachCase{30, 1, 5, 1}));

// An upper floor at row 114 closed by a long field from y 84: creatures
// walking at y 107 turn at it, the heroine at y 90 is held and jolted.
TEST_F(ForceFieldTest, ALongFieldClosesAnUpperFloor) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kFieldX - 60, 90, 4);
  field = AddField(screen, kLong, kFieldX, 84);
  const int32_t gunk = screen.Gunk(kFieldX - 30, 107, 2);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  ASSERT_LT(FramesUntil([&] { return creature->GetState() != 2; }, 60), 60);
  EXPECT_EQ(creature->GetState(), 7);
  EXPECT_EQ(creature->GetX(), kFieldX - 7);
  // Out of the creature's way, then she walks into the field.
  creature->SetX(kFieldX - 120);
  creature->SetState(3);
  Hold({InputRight});
  ASSERT_LT(FramesUntil([&] { return Field()->GetState() == kFieldShockFlash; }, 60), 60);
  EXPECT_EQ(Actor(heroine)->GetX(), kFieldX - 16);
  EXPECT_EQ(Actor(heroine)->GetState(), 64);
  EXPECT_EQ(SoundsOf(24), 1);
}

TEST_F(ForceFieldTest, ACreatureWaitingInTheFieldDies) {
  TestScreen screen;
  field = AddField(screen);
  const int32_t gunk = screen.Gunk(kFieldX - 3, kGunkY, 28);
  Load(screen);
  Frame();
  EXPECT_EQ(Actor(gunk)->GetState(), 29);
  // Its waiting play took it a pixel down in the update; the field lifts it 2.
  EXPECT_EQ(Actor(gunk)->GetY(), kGunkY + 1 - 2);
}

// ---- Shots -----------------------------------------------------------------------

TEST_F(ForceFieldTest, AShotIsStoppedFirstThenTheFieldFlashes) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(100, kFloorY, 4, {3, 0, 0, 0});
  field = AddField(screen);
  Load(screen);
  Settle();
  SingleActor* shot = Actor(heroine + 2);
  Hold({InputFire});
  ASSERT_LT(FramesUntil([&] { return Field()->GetState() == kFieldShotFlash; }, 20), 20);
  Release();
  // Stopped at the field's left edge in its impact play.
  EXPECT_NE(shot->GetState(), 2);
  EXPECT_EQ(shot->GetX() + shot->part1Width, kFieldX);
  EXPECT_EQ(SoundsOf(24), 0);
  const int32_t flash = FramesUntil([&] { return Field()->GetState() != kFieldShotFlash; }, 40);
  EXPECT_EQ(flash, 20);
  EXPECT_EQ(Field()->GetState(), kFieldSteady);
}

// The field's state when the shot hears it is a barrier, read by an action
// standing in for the shot's (on the emitter, whose table is empty).
int8_t fieldStateAtReply = -1;
int32_t RecordFieldState() {
  fieldStateAtReply = ElementActor(CurrentPairOther)->GetState();
  return -1;
}

TEST_F(ForceFieldTest, TheBarrierReplyComesBeforeTheFlash) {
  TestScreen screen;
  field = AddField(screen);
  Load(screen);
  Settle();
  DefineActionEntry(field + 1, MsgIsBarrier, &RecordFieldState);
  EXPECT_EQ(DispatchMessage(field, field + 1, MsgTouch), -1);
  EXPECT_EQ(fieldStateAtReply, kFieldSteady);
  EXPECT_EQ(Field()->GetState(), kFieldShotFlash);
}

// ---- Flashes and the emitter -----------------------------------------------------

TEST_F(ForceFieldTest, AFieldTouchedDuringItsSwitchOnKeepsItsEmitterOff) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(kFieldX - 40, kFloorY, 4);
  field = AddField(screen);
  Load(screen);
  SwitchFixtureOff(Field());
  Frames(8);
  ASSERT_EQ(Emitter()->GetState(), kStateOff);
  Actor(heroine)->SetX(kFieldX - 14);
  SwitchFixtureOn(Field());
  Frames(3);
  ASSERT_EQ(Field()->GetState(), kFieldShockFlash);
  Frames(20);
  EXPECT_EQ(Field()->GetState(), kFieldSteady);
  EXPECT_EQ(Field()->hidden, 0);
  EXPECT_EQ(Emitter()->GetState(), kStateOff);
  Frames(60);
  EXPECT_EQ(Emitter()->GetState(), kStateOff);
}

// ---- The stand-alone field -------------------------------------------------------

TEST_F(ForceFieldTest, OnlyALowByteOfOneMakesALongField) {
  struct Case {
    int32_t word;
    int32_t height;
  };
  TestScreen screen;
  std::vector<int32_t> slots;
  const Case cases[] = {{1, 30}, {0x101, 30}, {0, 9}, {2, 9}, {22, 9}, {0x100, 9}, {-255, 30}};
  for (const Case& c : cases) slots.push_back(AddField(screen, c.word, 40 + 20 * int32_t(slots.size()), 60));
  Load(screen);
  for (size_t k = 0; k < slots.size(); ++k) {
    SingleActor* f = Actor(slots[k]);
    EXPECT_EQ(f->GetAnimation()->height, cases[k].height) << cases[k].word;
    EXPECT_EQ(Actor(slots[k] + 1)->GetY(), 60 - (cases[k].height == 30 ? 3 : 2)) << cases[k].word;
    EXPECT_EQ(f->GetState(), kStateOn) << cases[k].word;
  }
}

TEST_F(ForceFieldTest, AcrossAttemptsOnlyTheFrameIsNewAndAFlashCarriesOver) {
  TestScreen screen;
  field = AddField(screen);
  Load(screen);
  Settle();
  Field()->SetState(kFieldShockFlash);
  Frames(4);
  const int32_t ticks = Field()->GetTicksLeft();
  Srand(11);
  const int32_t frame = Rand() % 10;
  Srand(11);
  NewAttempt();
  EXPECT_EQ(Field()->GetState(), kFieldShockFlash);
  EXPECT_EQ(Field()->GetAnimation()->currentFrame, frame);
  EXPECT_EQ(Field()->GetTicksLeft(), ticks);
  // An attempt that ended with the field off starts with it off.
  SwitchFixtureOff(Field());
  Frames(10);
  NewAttempt();
  EXPECT_EQ(Field()->GetState(), kStateOff);
  EXPECT_EQ(Field()->hidden, 1);
  EXPECT_EQ(Emitter()->GetState(), kStateOff);
}

// ---- Timer switches --------------------------------------------------------------

TEST_F(ForceFieldTest, ATimerSwitchReachesTheFieldFourSlotsOn) {
  TestScreen screen;
  const int32_t clock = screen.Add(kClock, 150, 2, 6, {90, 0});
  field = AddField(screen);
  Load(screen);
  ASSERT_EQ(field, clock + 4);
  Settle();
  SingleActor* timer = Actor(clock);
  timer->VarB = 1;
  timer->VarD = 22;
  EXPECT_EQ(DispatchMessage(0, clock, MsgTimerSwitch), -1);
  EXPECT_EQ(Field()->GetState(), kStateOff);
  timer->VarD = 0;
  EXPECT_EQ(DispatchMessage(0, clock, MsgTimerSwitchOpen3), -1);
  EXPECT_EQ(Field()->GetState(), kStateOn);
  // A clock without a stopped state keeps running.
  EXPECT_EQ(Actor(clock + 1)->frozen, 0);
}

}  // namespace
}  // namespace play_test
