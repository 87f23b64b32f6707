// Whole layouts of fields and panels on the play floor (row 150), played
// through: a hall entered from the left edge behind a one-way gate, with a
// wall switch working the field before the right exit; and an arena split by
// a field that opens while a creature stands on one of two plates.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "engine/input_devices.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

bool Off(const SingleActor* field) { return field->GetState() == kStateOff; }

class FieldLayoutTest : public PlayTest {
 protected:
  int32_t SoundsOf(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }
  // The hall: she walks in from x -16; the entrance trigger at (15, 149)
  // with its field at x 0; the exit at the right edge; a wide gate at x 60
  // whose field stands at x 81; a wall switch at x 150 working a long field
  // at x 280 that is on at rest.
  void BuildHall(TestScreen& screen) {
    heroine = screen.Add(kPela, -16, 126, 5, {2, 15, 10, 0, 0});
    entrance = screen.Add(kTypePelaEnt, 0, 149, 3, {});
    screen.Add(kFinish, 0, 136, 4, {0});
    gate = screen.Add(kTypeFt1Ff1, 60, 146, 3, {1, 0, 1});
    wallSwitch = screen.Add(kTypeFp1Ff, 150, 146, 3, {22, 22, 280, 118, 22});
  }

  int32_t heroine = -1, entrance = -1, gate = -1, wallSwitch = -1;
};

TEST_F(FieldLayoutTest, TheHallIsWonThroughTheGateAndTheSwitch) {
  TestScreen screen;
  BuildHall(screen);
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* gateField = Actor(gate + 1);
  SingleActor* exitField = Actor(wallSwitch + 1);

  // In from the edge without control; the edge closes behind her.
  ASSERT_LT(FramesUntil([&] { return her->GetState() != 2; }, 40), 40);
  EXPECT_EQ(her->GetX(), 5);
  EXPECT_EQ(her->GetState(), 4);
  EXPECT_FALSE(Off(Actor(entrance + 1)));

  // Through the gate: it opens before she reaches its field and closes
  // behind her; no jolt.
  Hold({InputRight});
  ASSERT_LT(FramesUntil([&] { return Off(gateField); }, 40), 40);
  EXPECT_GE(her->GetX(), 63);
  EXPECT_LE(her->GetX(), 65);
  FramesUntil([&] { return her->GetX() > 100; }, 40);
  EXPECT_FALSE(Off(gateField));
  EXPECT_EQ(SoundsOf(24), 0);

  // On to the exit: its field bars the way.
  ASSERT_LT(FramesUntil([&] { return SoundsOf(24) > 0; }, 80), 80);
  EXPECT_EQ(her->GetX(), 280 - 16);
  EXPECT_EQ(ChallengeRunning, 1);

  // Back to the switch, up: its field goes off once.
  Hold({InputLeft});
  FramesUntil([&] { return her->GetX() <= 150; }, 60);
  Release();
  Frames(3);
  Hold({InputUp});
  Frame();
  EXPECT_EQ(her->GetState(), 47);
  Release();
  ASSERT_LT(FramesUntil([&] { return Off(exitField); }, 10), 10);
  EXPECT_EQ(SoundsOf(43), 1);

  // Out through the exit.
  Hold({InputRight});
  ASSERT_LT(FramesUntil([&] { return ChallengeRunning == 0; }, 120), 120);
  EXPECT_TRUE(services.loseAttempts.empty());
}

TEST_F(FieldLayoutTest, TheHallsFieldsKeepCreaturesBetweenGateAndExit) {
  TestScreen screen;
  BuildHall(screen);
  const int32_t left = screen.Gunk(130, 143, 1);
  const int32_t right = screen.Gunk(210, 143, 2);
  Load(screen);
  ASSERT_LT(FramesUntil([&] { return Actor(left)->GetState() != 1; }, 80), 80);
  EXPECT_EQ(Actor(left)->GetState(), 5);
  EXPECT_EQ(Actor(left)->GetX(), 82);
  ASSERT_LT(FramesUntil([&] { return Actor(right)->GetState() != 2; }, 80), 80);
  EXPECT_EQ(Actor(right)->GetState(), 7);
  EXPECT_EQ(Actor(right)->GetX(), 273);
}

// A trap of the gate: from the far side she meets its field before its
// zone, so once through she cannot go back.
TEST_F(FieldLayoutTest, TheHallsGateLetsHerInButNotBack) {
  TestScreen screen;
  BuildHall(screen);
  Load(screen);
  SingleActor* her = Actor(heroine);
  FramesUntil([&] { return her->GetState() != 2; }, 40);
  Hold({InputRight});
  FramesUntil([&] { return her->GetX() > 110; }, 60);
  Hold({InputLeft});
  Frames(40);
  EXPECT_EQ(her->GetX(), 82);
  EXPECT_GE(SoundsOf(24), 1);
}

// The arena: walls at both edges, the heroine facing the front at x 150, a
// momentary pair of plates at x 100 and 240 (rule 22) whose long field at
// x 175 stands while no creature is on a plate.
TEST_F(FieldLayoutTest, TheArenaFieldOpensOnlyWhileACreatureStandsOnAPlate) {
  TestScreen screen;
  screen.Wall(0, 118);
  screen.Wall(316, 118);
  const int32_t her = screen.Add(kPela, 150, 126, 5, {0, 16, 12, 3, 0});
  const int32_t pair = screen.Add(kTypeFp2Ff, 100, 146, 3, {240, 146, 175, 118, 23, 23, 22});
  const int32_t fromLeft = screen.Gunk(60, 143, 2);
  const int32_t fromRight = screen.Gunk(200, 143, 1);
  Load(screen);
  SingleActor* field = Actor(pair + 2);
  ASSERT_FALSE(Off(field));
  // A creature from the right is turned back at the field.
  ASSERT_LT(FramesUntil([&] { return Actor(fromRight)->GetState() != 1; }, 40), 40);
  EXPECT_EQ(Actor(fromRight)->GetState(), 5);
  EXPECT_EQ(Actor(fromRight)->GetX(), 176);
  // One from the left opens it while it crosses plate 1, and it closes
  // again once the creature walks off.
  FramesUntil([&] { return Actor(fromLeft)->GetX() == 96; }, 60);
  EXPECT_TRUE(Off(field));
  FramesUntil([&] { return Actor(fromLeft)->GetX() == 108; }, 20);
  EXPECT_TRUE(Off(field));
  Frame();
  EXPECT_FALSE(Off(field));
  EXPECT_EQ(SoundsOf(24), 0);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_EQ(Actor(her)->GetX(), 150);
}

}  // namespace
}  // namespace play_test
