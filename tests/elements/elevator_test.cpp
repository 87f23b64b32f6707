// The lift: its stops as built, calling, boarding, riding and leaving it,
// halting where asked, the creatures turned back at the shaft, the shots at
// its walls and a new attempt in the middle of a ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "elements/characters/player_control.h"
#include "elements/fixtures/elevator.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// Heroine and creature states met here.
constexpr int8_t kWalkLeft = 1, kWalkRight = 2, kFaceLeft = 3, kFaceRight = 4;
constexpr int8_t kRideUp = 49, kCallLeft = 51, kCallRight = 52;
constexpr int8_t kMarker = 28;

// A cage at x 150 over three floors: level 1 (y 118, the floor of row 150),
// level 0 (y 82, row 114) and, on the taller lifts, level -1's place y 46.
constexpr int32_t kLiftX = 150;

class ElevatorTest : public PlayTest {
 protected:
  // Two stops: the lower one (level 1) opens to the left, the upper one
  // (level 0) to the right; the cage starts at `startLevel`.
  void LoadTwoStops(int32_t startLevel, int32_t x, int32_t y, int8_t state) {
    TestScreen screen;
    heroine = screen.Heroine(x, y, state, {3, 0, 0, 0});
    lift = screen.Add(kElevator, kLiftX, startLevel == 1 ? 118 : 82, 5, {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, startLevel});
    Load(screen);
  }
  // Three stops: bottom (level 2, y 118, opens left), middle (level 1,
  // y 82, opens right), top (level 0, y 46, both sides); the cage starts at
  // `startLevel`.
  void LoadThreeStops(int32_t startLevel, int32_t x, int32_t y, int8_t state) {
    TestScreen screen;
    heroine = screen.Heroine(x, y, state);
    lift = screen.Add(kElevator, kLiftX, 118 - 36 * (2 - startLevel), 5,
                      {3, 1, 2, 1, 0, 0, 0, 1, 2, 0, 0, 0, startLevel});
    after = screen.Wall(10, 10);
    Load(screen);
  }

  SingleActor* Her() { return Actor(heroine); }
  SingleActor* Cage() { return Actor(lift); }
  bool Accepts(int32_t slot, int8_t state, int32_t input) {
    const OnOffMovement* row = Actor(slot)->InputRow(state);
    return row != nullptr && row->flags[input] == 0;
  }
  static int32_t FrameOf(const SingleActor* a) { return a->GetAnimation()->currentFrame; }
  int32_t Played(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }
  int32_t RankOf(int32_t slot) const {
    for (int32_t i = 0; i < scene->rankEntries.count; ++i) {
      const DisplayRank* r = scene->rankEntries[i];
      if (r != nullptr && r->actor == slot) return r->rank;
    }
    return -1;
  }
  // The heroine's walking and standing states' flags for left, right, fire.
  std::vector<bool> WalkInputs() {
    std::vector<bool> out;
    for (int8_t s = 1; s <= 4; ++s) {
      for (int32_t input : {InputLeft, InputRight, InputFire}) out.push_back(Accepts(heroine, s, input));
    }
    return out;
  }

  int32_t heroine = 0;
  int32_t lift = 0;
  int32_t after = 0;
};

// What the builder puts in each slot of a three-stop lift.
struct BuiltObject {
  int32_t offset;
  int32_t x, y;
  int8_t state;
  int32_t rank;
  std::map<int8_t, int32_t> animations;  // state -> animation id
  int32_t varA, varB, varC;
};

TEST_F(ElevatorTest, TheBuilderLaysOutEveryStopBySide) {
  LoadThreeStops(2, 20, 126, kFaceRight);
  const int32_t c = lift;
  const BuiltObject objects[] = {
      {0, 150, 118, 0, 6, {{0, 43}, {23, 44}, {22, 45}}, 0, 0, 0},
      // bottom stop, opening to the left
      {1, 144, 118, kMarker, 7, {{kMarker, 55}}, 0, 0, 2},
      {2, 143, 138, 0, 6, {{0, 40}, {4, 42}, {2, 42}}, 0, 0, 0},
      {3, 130, 118, 0, 4, {{0, 121}, {2, 122}}, 2, 0, c},
      // middle stop, opening to the right
      {4, 146, 82, kMarker, 7, {{kMarker, 56}}, 1, 0, 0},
      {5, 180, 102, 0, 6, {{0, 40}, {4, 42}, {2, 42}}, 0, 0, 0},
      {6, 180, 82, 0, 4, {{0, 121}, {2, 123}}, 1, 0, c},
      // top stop, opening to both sides: the door on the right, the second on the left
      {7, 144, 46, kMarker, 7, {{kMarker, 57}}, 2, 0, 1},
      {8, 143, 66, 0, 6, {{0, 39}, {4, 41}, {2, 41}}, 0, 0, 0},
      {9, 180, 46, 0, 4, {{0, 121}, {2, 123}}, 3, 0, c},
      {10, 130, 46, 0, 4, {{0, 121}, {2, 122}}, 3, 1, c},
  };
  for (const BuiltObject& o : objects) {
    const SingleActor* a = Actor(lift + o.offset);
    EXPECT_EQ(a->GetX(), o.x) << o.offset;
    EXPECT_EQ(a->GetY(), o.y) << o.offset;
    EXPECT_EQ(a->GetState(), o.state) << o.offset;
    EXPECT_EQ(RankOf(lift + o.offset), o.rank) << o.offset;
    EXPECT_EQ(a->VarA, o.varA) << o.offset;
    EXPECT_EQ(a->VarB, o.varB) << o.offset;
    EXPECT_EQ(a->VarC, o.varC) << o.offset;
    EXPECT_EQ(a->hidden, 0) << o.offset;
    EXPECT_EQ(a->frozen, 0) << o.offset;
    for (const auto& [state, id] : o.animations) {
      const ChildrenData* record = a->StateRecord(state);
      ASSERT_NE(record, nullptr) << o.offset << " state " << int(state);
      EXPECT_EQ(record->animation[0]->id, id) << o.offset;
    }
  }
  // Collision: the resting cage and the open side walls collide with nothing.
  EXPECT_EQ(Cage()->StateRecord(0)->collisionOff[0], 1);
  EXPECT_EQ(Cage()->StateRecord(22)->collisionClass[0], 1024);
  EXPECT_EQ(Actor(lift + 1)->StateRecord(kMarker)->collisionClass[0], 2048);
  EXPECT_EQ(Actor(lift + 2)->StateRecord(2)->collisionOff[0], 1);
  EXPECT_EQ(Actor(lift + 2)->StateRecord(4)->collisionOff[0], 0);
  // Every marker knows the cage and takes no input yet.
  for (int32_t m : {1, 4, 7}) {
    EXPECT_EQ(Actor(lift + m)->VarD, lift);
    EXPECT_EQ(Actor(lift + m)->acceptedInputs[kMarker], 0);
    EXPECT_EQ(Actor(lift + m)->rowsMade, 1);
  }
  // The next record's object follows the last door.
  EXPECT_EQ(after, lift + 11);
  EXPECT_EQ(Actor(after)->GetX(), 10);
}

TEST_F(ElevatorTest, StopRideInputsFollowWhereTheStopLies) {
  LoadThreeStops(2, 20, 126, kFaceRight);
  struct Case {
    int32_t marker;
    bool up, down;  // after mode 0 from nothing accepted
  };
  // Bottom: up only; middle: both; top: down only.
  for (const Case c : {Case{1, true, false}, Case{4, true, true}, Case{7, false, true}}) {
    SingleActor* m = Actor(lift + c.marker);
    SetStopRideInputs(m, 0);
    EXPECT_EQ(Accepts(lift + c.marker, kMarker, InputUp), c.up) << c.marker;
    EXPECT_EQ(Accepts(lift + c.marker, kMarker, InputDown), c.down) << c.marker;
    EXPECT_EQ(m->acceptedInputs[kMarker], int(c.up) + int(c.down)) << c.marker;
    // Mode 0 switches nothing off: left and right taken during a ride stay.
    for (int8_t input : {InputUp, InputDown, InputLeft, InputRight}) m->SetInputResponse(kMarker, input, 0);
    SetStopRideInputs(m, 0);
    EXPECT_TRUE(Accepts(lift + c.marker, kMarker, InputLeft)) << c.marker;
    EXPECT_TRUE(Accepts(lift + c.marker, kMarker, InputUp)) << c.marker;
    EXPECT_TRUE(Accepts(lift + c.marker, kMarker, InputDown)) << c.marker;
    SetStopRideInputs(m, 1);
    EXPECT_EQ(m->acceptedInputs[kMarker], 0) << c.marker;
    // Any mode but 1 is mode 0.
    SetStopRideInputs(m, 7);
    EXPECT_EQ(Accepts(lift + c.marker, kMarker, InputUp), c.up) << c.marker;
    SetStopRideInputs(m, 1);
  }
}

TEST_F(ElevatorTest, WalkLockSwitchesOnlyHerWalkingAndStandingStates) {
  LoadThreeStops(2, 20, 126, kFaceRight);
  SetHeroineWalkLocked(Her(), 1);
  EXPECT_EQ(WalkInputs(), std::vector<bool>(12, false));
  for (int8_t s = 1; s <= 4; ++s) EXPECT_EQ(Her()->acceptedInputs[s], 0) << int(s);
  // Her front state keeps its own rows.
  EXPECT_TRUE(Accepts(heroine, 0, InputLeft));
  EXPECT_TRUE(Accepts(heroine, 0, InputRight));
  SetHeroineWalkLocked(Her(), 0);
  EXPECT_EQ(WalkInputs(), std::vector<bool>(12, true));
  for (int8_t s = 1; s <= 4; ++s) EXPECT_EQ(Her()->acceptedInputs[s], 3) << int(s);
}

// The whole trip with the inputs a player holds: call the cage down, walk
// in, ride up, walk out at the top.
TEST_F(ElevatorTest, ACalledRideUpAndOutWithHeldInputs) {
  LoadTwoStops(0, 100, 126, kFaceRight);
  const int32_t lowMarker = lift + 1, lowWall = lift + 2, lowDoor = lift + 3;
  const int32_t topMarker = lift + 4, topWall = lift + 5, topDoor = lift + 6;

  // She walks into the closed door and presses the call button.
  Hold({InputRight});
  EXPECT_EQ(FramesUntil([&] { return Her()->GetState() == kCallRight; }), 8);
  EXPECT_EQ(Her()->GetX(), 130 - 7);
  EXPECT_EQ(Actor(lowWall)->GetState(), 0);
  EXPECT_EQ(FramesUntil([&] { return Cage()->VarA != 0; }), 6);
  EXPECT_EQ(FrameOf(Her()), 4);
  EXPECT_EQ(Cage()->GetState(), 23);
  EXPECT_EQ(Cage()->VarA, 2);
  EXPECT_EQ(Cage()->VarB, lowMarker);
  EXPECT_EQ(Actor(lowWall)->GetState(), 4);
  // Every update of frame 4 presses again.
  Frames(5);
  EXPECT_EQ(Played(11), 5);

  // The cage comes down a pixel an update; meanwhile she is held at the door.
  const int32_t down = FramesUntil([&] { return Cage()->VarA == 0; });
  EXPECT_EQ(down, 31);
  EXPECT_EQ(Cage()->GetY(), 118);
  EXPECT_EQ(Cage()->GetState(), 0);
  EXPECT_EQ(Her()->GetState(), kFaceRight);
  EXPECT_EQ(Her()->GetX(), 123);
  EXPECT_EQ(Played(15), 1);
  EXPECT_EQ(Actor(lowMarker)->VarB, 0);
  EXPECT_EQ(Actor(lowDoor)->GetState(), 2);
  EXPECT_EQ(Actor(lowWall)->GetState(), 2);

  // Held until the door's frame 2, then she walks in and cannot stop or shoot.
  EXPECT_EQ(FramesUntil([&] { return Actor(lowMarker)->VarB == 1; }), 4);
  EXPECT_EQ(FrameOf(Actor(lowDoor)), 2);
  EXPECT_FALSE(Accepts(heroine, kWalkRight, InputRight));
  EXPECT_FALSE(Accepts(heroine, kWalkRight, InputFire));
  EXPECT_EQ(FramesUntil([&] { return Actor(lowMarker)->VarB == 2; }), 8);
  EXPECT_EQ(Her()->GetX(), 144 + 6);
  EXPECT_EQ(Her()->GetState(), kFaceLeft);
  EXPECT_TRUE(Accepts(heroine, kFaceLeft, InputLeft));
  EXPECT_FALSE(Accepts(heroine, kFaceLeft, InputRight));
  EXPECT_TRUE(Accepts(lowMarker, kMarker, InputUp));
  EXPECT_FALSE(Accepts(lowMarker, kMarker, InputDown));
  // Stepping aboard cuts the long open frame short: the door closes.
  Frame();
  EXPECT_EQ(FrameOf(Actor(lowDoor)), 7);
  Hold({InputUp});
  EXPECT_EQ(FramesUntil([&] { return Cage()->VarA == 3; }), 13);
  EXPECT_EQ(Actor(lowDoor)->GetState(), 0);
  EXPECT_EQ(Actor(lowWall)->GetState(), 0);
  EXPECT_EQ(Played(12), 2);

  // Up: cage and heroine a pixel an update, her walk locked.
  EXPECT_EQ(Cage()->GetState(), 22);
  EXPECT_EQ(Cage()->VarB, lowMarker);
  EXPECT_EQ(Cage()->GetY(), 117);
  EXPECT_EQ(Her()->GetState(), kRideUp);
  EXPECT_EQ(Her()->GetY(), 125);
  EXPECT_EQ(WalkInputs(), std::vector<bool>(12, false));
  EXPECT_EQ(Actor(lowMarker)->VarB, 0);
  EXPECT_FALSE(Accepts(lowMarker, kMarker, InputUp));
  EXPECT_TRUE(Accepts(lowMarker, kMarker, InputDown));
  EXPECT_TRUE(Accepts(lowMarker, kMarker, InputLeft));
  EXPECT_TRUE(Accepts(lowMarker, kMarker, InputRight));
  Frames(10);
  EXPECT_EQ(Cage()->GetY(), 107);
  EXPECT_EQ(Her()->GetY(), 115);

  // The end of the shaft halts the cage and her in the same pass, 36 updates
  // after the start; she faces the stop's door and may walk out only there.
  EXPECT_EQ(FramesUntil([&] { return Cage()->VarA == 0; }), 25);
  EXPECT_EQ(Cage()->GetY(), 82);
  EXPECT_EQ(Her()->GetY(), 90);
  EXPECT_EQ(Her()->GetState(), kFaceRight);
  EXPECT_EQ(Actor(topMarker)->VarB, 2);
  EXPECT_EQ(Actor(topDoor)->GetState(), 2);
  EXPECT_EQ(Actor(topWall)->GetState(), 2);
  EXPECT_EQ(Played(15), 2);
  EXPECT_EQ(WalkInputs(), (std::vector<bool>{false, false, false, false, true, true,  // walking left, right
                                             false, false, false, false, true, true}));  // standing left, right
  EXPECT_FALSE(Accepts(lowMarker, kMarker, InputDown));

  // She waits while the door opens, then walks out and cannot stop until
  // she is through.
  Hold({InputRight});
  Frames(5);
  EXPECT_EQ(Her()->GetState(), kFaceRight);
  EXPECT_EQ(Her()->GetX(), 146 + 6);
  EXPECT_EQ(StopWalkOnRelease, 1);
  EXPECT_EQ(FramesUntil([&] { return StopWalkOnRelease == 0; }), 1);
  EXPECT_EQ(FrameOf(Actor(topDoor)), 3);
  EXPECT_EQ(Her()->GetState(), kWalkRight);
  EXPECT_FALSE(Accepts(heroine, kWalkRight, InputRight));
  EXPECT_TRUE(Accepts(heroine, kWalkRight, InputFire));
  Release();
  EXPECT_EQ(FramesUntil([&] { return StopWalkOnRelease == 1; }), 10);
  EXPECT_EQ(Her()->GetX(), 185);
  EXPECT_EQ(Actor(topMarker)->VarB, 0);
  EXPECT_EQ(WalkInputs(), std::vector<bool>(12, true));
  // Walking out ends the door's open frame: it closes.
  Frame();
  EXPECT_EQ(FrameOf(Actor(topDoor)), 7);
  EXPECT_EQ(Her()->GetState(), kFaceRight);
}

TEST_F(ElevatorTest, ACallWhereTheCageStandsOpensTheDoorAtOnce) {
  LoadTwoStops(1, 100, 126, kFaceRight);
  Hold({InputRight});
  EXPECT_EQ(FramesUntil([&] { return Actor(lift + 3)->GetState() == 2; }), 14);
  EXPECT_EQ(FrameOf(Her()), 4);
  EXPECT_EQ(Actor(lift + 2)->GetState(), 2);
  EXPECT_EQ(Cage()->GetState(), 0);
  EXPECT_EQ(Cage()->VarA, 0);
  Frames(4);
  // The door's cycle is not started again by the later presses.
  EXPECT_EQ(FrameOf(Actor(lift + 3)), 2);
  EXPECT_EQ(Cage()->GetY(), 118);
  EXPECT_EQ(Played(11), 5);
  EXPECT_EQ(Played(15), 0);
}

// A ride up from the bottom of three stops with one input during the ride.
struct RequestCase {
  int32_t input;     // held for one frame, 5 frames into the ride; -1 none
  int32_t haltY;
  int32_t marker;    // offset of the marker where she is let go
  int8_t released;   // her state there
};

class ElevatorRequestTest : public ElevatorTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ElevatorRequestTest, AnInputDuringTheRideAsksForTheNextStop) {
  const RequestCase c = GetParam();
  LoadThreeStops(2, 100, 126, kFaceRight);
  // Aboard at the bottom with the door closed.
  Actor(lift + 1)->VarB = 2;
  Her()->SetX(150);
  Her()->SetState(kFaceLeft);
  Hold({InputUp});
  Frames(5);
  ASSERT_EQ(Cage()->VarA, 3);
  if (c.input >= 0) Hold({c.input});
  Frame();
  Hold({InputUp});
  EXPECT_LT(FramesUntil([&] { return Cage()->VarA == 0; }, 100), 100);
  EXPECT_EQ(Cage()->GetY(), c.haltY);
  EXPECT_EQ(Actor(lift + c.marker)->VarB, 2);
  EXPECT_EQ(Her()->GetState(), c.released);
  EXPECT_EQ(Her()->GetY(), c.haltY + 8);
  EXPECT_EQ(Actor(lift + c.marker + 2)->GetState(), 2);
  EXPECT_EQ(Actor(lift + 1)->acceptedInputs[kMarker], 0);
  // Held up changes nothing once the cage has halted.
  Frames(3);
  EXPECT_EQ(Cage()->GetY(), c.haltY);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ElevatorRequestTest,
                         ::testing::Values(RequestCase{-1, 46, 7, kFaceRight}, RequestCase{InputUp, 46, 7, kFaceRight},
                                           RequestCase{InputLeft, 82, 4, kFaceRight},
                                           RequestCase{InputRight, 82, 4, kFaceRight},
                                           RequestCase{InputDown, 82, 4, kFaceRight}));

TEST_F(ElevatorTest, ACalledCagePassesOtherMiddleStopsAndHaltsWhereCalled) {
  // Called from the bottom, the cage passes the middle stop.
  LoadThreeStops(0, 100, 126, kFaceRight);
  Hold({InputRight});
  EXPECT_LT(FramesUntil([&] { return Cage()->VarA == 2; }, 30), 30);
  EXPECT_LT(FramesUntil([&] { return Cage()->GetY() == 83; }, 60), 60);
  Frames(2);
  EXPECT_EQ(Cage()->VarA, 2);
  EXPECT_EQ(Actor(lift + 6)->GetState(), 0);
  EXPECT_LT(FramesUntil([&] { return Cage()->VarA == 0; }, 60), 60);
  EXPECT_EQ(Cage()->GetY(), 118);
  EXPECT_EQ(Played(15), 1);
}

TEST_F(ElevatorTest, ACageCalledToAMiddleStopHaltsThere) {
  // From the top, called at the middle stop's door by a heroine walking left.
  LoadThreeStops(0, 220, 90, kFaceLeft);
  Hold({InputLeft});
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kCallLeft; }, 30), 30);
  EXPECT_EQ(Her()->GetX(), 180 + 5);
  EXPECT_LT(FramesUntil([&] { return Cage()->VarA == 2; }, 30), 30);
  EXPECT_EQ(Cage()->VarB, lift + 4);
  EXPECT_EQ(FramesUntil([&] { return Cage()->VarA == 0; }, 60), 36);
  EXPECT_EQ(Cage()->GetY(), 82);
  EXPECT_EQ(Actor(lift + 6)->GetState(), 2);
  EXPECT_EQ(Actor(lift + 5)->GetState(), 2);
  // The stop's own words are left as they were.
  EXPECT_EQ(Actor(lift + 4)->VarB, 0);
  EXPECT_EQ(Actor(lift + 4)->acceptedInputs[kMarker], 0);
  EXPECT_EQ(Played(15), 1);
}

// The call at the very update a cage called elsewhere passes the stop: the
// cage halts here first, so the door never opens on an empty shaft.
TEST_F(ElevatorTest, ACallAsTheCagePassesHaltsItAtThisStop) {
  LoadThreeStops(0, 185, 90, kFaceLeft);
  SingleActor* cage = Cage();
  const int32_t middleDoor = lift + 6;
  // Sent to the bottom stop, on its way down past the middle one.
  cage->SetState(23);
  cage->VarA = 2;
  cage->VarB = lift + 1;
  cage->SetY(82);
  Her()->SetState(kCallLeft);
  Her()->SetCurrentFrame(4);
  CurrentPairSelf = middleDoor;
  CurrentPairOther = heroine;
  EXPECT_EQ(CallElevatorAtDoor(), -1);
  EXPECT_EQ(cage->GetState(), 0);
  EXPECT_EQ(cage->VarA, 0);
  EXPECT_EQ(cage->VarC, 0);
  EXPECT_EQ(Actor(middleDoor)->GetState(), 2);
  EXPECT_EQ(Actor(middleDoor - 1)->GetState(), 2);
  EXPECT_EQ(Played(15), 1);
  EXPECT_EQ(Played(11), 1);
  Frame();
  EXPECT_EQ(cage->GetY(), 82);
}

TEST_F(ElevatorTest, InPlayACallAsTheCagePassesHaltsItWithoutOvershoot) {
  LoadThreeStops(0, 185, 90, kFaceLeft);
  SingleActor* cage = Cage();
  cage->SetState(23);
  cage->VarA = 2;
  cage->VarB = lift + 1;
  Actor(lift + 2)->SetState(4);
  // Her first press falls on the update that brings the cage to y 82.
  EXPECT_EQ(FramesUntil([&] { return cage->GetY() == 76; }), 30);
  Her()->SetState(kCallLeft);
  EXPECT_EQ(FramesUntil([&] { return FrameOf(Her()) == 4; }), 6);
  EXPECT_EQ(cage->GetY(), 82);
  int32_t lowest = cage->GetY();
  for (int32_t k = 0; k < 20; ++k) {
    Frame();
    lowest = std::max(lowest, cage->GetY());
  }
  EXPECT_EQ(lowest, 82);
  EXPECT_EQ(cage->VarA, 0);
  EXPECT_EQ(Played(15), 1);
  // The bottom stop called first keeps its side wall waiting for a cycle.
  EXPECT_EQ(Actor(lift + 2)->GetState(), 4);
  // She walks in and rides down in it.
  Hold({InputLeft});
  EXPECT_LT(FramesUntil([&] { return Actor(lift + 4)->VarB == 2; }, 40), 40);
  EXPECT_EQ(Her()->GetX(), 146 + 6);
  Release();
  EXPECT_LT(FramesUntil([&] { return Actor(lift + 6)->GetState() == 0; }, 80), 80);
  Hold({InputDown});
  Frames(2);
  EXPECT_EQ(cage->VarA, 4);
  EXPECT_EQ(FramesUntil([&] { return cage->VarA == 0; }, 60), 34);
  EXPECT_EQ(cage->GetY(), 118);
  EXPECT_EQ(Her()->GetY(), 126);
  EXPECT_EQ(Her()->GetState(), kFaceLeft);
}

// Creatures walking towards the shaft turn at its doors, open or closed;
// away from it they pass. A puddle is left to the side wall.
struct CreatureCase {
  int32_t x;
  int8_t walk;
  int8_t doorState;
  int8_t turned;
  int32_t turnedX;
};

class ElevatorCreatureTest : public ElevatorTest, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(ElevatorCreatureTest, CreaturesAreTurnedBackAtTheShaft) {
  const CreatureCase c = GetParam();
  TestScreen screen;
  heroine = screen.Heroine(300, 20, kFaceLeft);
  lift = screen.Add(kElevator, kLiftX, 118, 5, {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1});
  // The upper stop's door is the right door at 180, on the creature's floor here.
  const int32_t gunk = screen.Gunk(c.x, c.x < 150 ? 143 : 107, c.walk);
  Load(screen);
  const int32_t door = c.x < 150 ? lift + 3 : lift + 6;
  if (c.doorState == 2) {
    Actor(door)->SetState(2);
    Actor(door - 1)->SetState(2);
  }
  SingleActor* creature = Actor(gunk);
  const int32_t frames = FramesUntil([&] { return creature->GetState() != c.walk; }, 40);
  if (c.turned == c.walk) {
    EXPECT_EQ(frames, 40);
  } else {
    EXPECT_LT(frames, 40);
    EXPECT_EQ(creature->GetState(), c.turned);
    EXPECT_EQ(creature->GetX(), c.turnedX);
  }
}

INSTANTIATE_TEST_SUITE_P(Doors, ElevatorCreatureTest,
                         ::testing::Values(CreatureCase{120, kWalkRight, 0, 7, 137},
                                           CreatureCase{120, kWalkRight, 2, 7, 137},
                                           CreatureCase{210, kWalkLeft, 0, 5, 180},
                                           CreatureCase{210, kWalkLeft, 2, 5, 180},
                                           CreatureCase{136, kWalkLeft, 0, kWalkLeft, 0},
                                           CreatureCase{190, kWalkRight, 0, kWalkRight, 0}));

TEST_F(ElevatorTest, APuddleAtADoorIsLeftToTheSideWall) {
  TestScreen screen;
  heroine = screen.Heroine(300, 20, kFaceLeft);
  lift = screen.Add(kElevator, kLiftX, 118, 5, {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1});
  const int32_t gunk = screen.Gunk(139, 143, 0);
  Load(screen);
  SingleActor* puddle = Actor(gunk);
  puddle->SetState(17);
  CurrentPairSelf = lift + 3;
  CurrentPairOther = gunk;
  EXPECT_EQ(TurnGunkAtShaftDoor(), -1);
  EXPECT_EQ(puddle->GetState(), 17);
  EXPECT_EQ(puddle->GetY(), 143);
}

// Shots fly through doors and stop at a side wall unless it is open.
class ElevatorShotTest : public ElevatorTest, public ::testing::WithParamInterface<int8_t> {};

TEST_P(ElevatorShotTest, ShotsPassDoorsAndStopAtClosedSideWalls) {
  const int8_t wallState = GetParam();
  LoadTwoStops(1, 100, 126, kFaceRight);
  Actor(lift + 2)->SetState(wallState);
  Hold({InputFire});
  SingleActor* shot = Actor(heroine + 2);
  const int32_t frames =
      FramesUntil([&] { return shot->GetState() == 4 || (shot->GetState() == 2 && shot->GetX() > 200); }, 20);
  ASSERT_LT(frames, 20);
  if (wallState == 2) {
    EXPECT_EQ(shot->GetState(), 2);
  } else {
    EXPECT_EQ(shot->GetState(), 4);
    EXPECT_EQ(shot->VarC, 143);
  }
}

INSTANTIATE_TEST_SUITE_P(SideWallStates, ElevatorShotTest, ::testing::Values(int8_t{0}, int8_t{4}, int8_t{2}));

TEST_F(ElevatorTest, ANewAttemptMidRidePutsTheLiftBack) {
  LoadTwoStops(1, 150, 126, kFaceLeft);
  Actor(lift + 1)->VarB = 2;
  Hold({InputUp});
  Frames(12);
  ASSERT_EQ(Cage()->VarA, 3);
  ASSERT_EQ(Her()->GetState(), kRideUp);
  Actor(lift + 5)->SetState(4);
  Actor(lift + 5)->VarB = 9;
  Actor(lift + 6)->SetState(2);
  Cage()->VarC = 1;
  StopWalkOnRelease = 0;
  NewAttempt();
  EXPECT_EQ(Cage()->GetState(), 0);
  EXPECT_EQ(Cage()->GetY(), 118);
  EXPECT_EQ(Cage()->GetX(), 150);
  EXPECT_EQ(Cage()->VarA, 0);
  EXPECT_EQ(Cage()->VarC, 0);
  EXPECT_EQ(Cage()->VarB, lift + 1);  // kept
  for (int32_t m : {1, 4}) {
    EXPECT_EQ(Actor(lift + m)->GetState(), kMarker);
    EXPECT_EQ(Actor(lift + m)->VarB, 0);
    EXPECT_EQ(Actor(lift + m)->acceptedInputs[kMarker], 0);
    EXPECT_EQ(Actor(lift + m + 1)->GetState(), 0);
    EXPECT_EQ(Actor(lift + m + 1)->VarB, 0);
    EXPECT_EQ(Actor(lift + m + 2)->GetState(), 0);
  }
  EXPECT_EQ(Her()->GetState(), kFaceLeft);
  EXPECT_EQ(WalkInputs(), std::vector<bool>(12, true));
  EXPECT_EQ(StopWalkOnRelease, 1);
  // The lift works again from the start.
  Release();
  Frames(3);
  EXPECT_EQ(Cage()->GetY(), 118);
}

}  // namespace
}  // namespace play_test
