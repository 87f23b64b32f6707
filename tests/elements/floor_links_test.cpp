// Layouts that join floor rows: a staircase of low and middle steps from
// the floor at row 150 up to a ledge at row 114 with a tall step down its far
// side, and a two-stop lift up to the row-114 floor. Each step's top lies
// two rows above its upper floor; the heroine walks at floor row - 24, the
// creatures at floor row - 7.
#include <gtest/gtest.h>

#include "elements/characters/player_control.h"
#include "engine/multi_actor.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class FloorLinksTest : public PlayTest {
 protected:
  // The staircase: low and middle steps up to the right from x 100, the
  // ledge from x 165, the tall step down at x 220.
  void AddStairs(TestScreen& screen) {
    screen.Wall(0, 118);
    screen.Wall(316, 118);
    screen.Add(kSteps, 100, 142, 3, {0, 0});  // row 150 to 144
    screen.Add(kSteps, 120, 130, 3, {1, 0});  // 144 to 132
    screen.Add(kSteps, 140, 118, 3, {1, 0});  // 132 to 120
    screen.Add(kSteps, 160, 112, 3, {0, 0});  // 120 to 114
    tall = screen.Add(kSteps, 220, 112, 3, {2, 1});  // 114 down to 150
  }
  // The frames until `walker` first stands at y, and its x then.
  int32_t UntilY(SingleActor* walker, int32_t y, int32_t limit = 200) {
    return FramesUntil([&] { return walker->GetY() == y; }, limit);
  }

  int32_t tall = 0;
};

TEST_F(FloorLinksTest, SheWalksUpTheStairsOntoTheLedgeAndDownTheTallStep) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(24, 126, 4);
  AddStairs(screen);
  Load(screen);
  SingleActor* her = Actor(heroine);
  Hold({InputRight});
  // Each plateau: her y, the frame she first stands there (counted from
  // the start), her x then.
  struct Plateau {
    int32_t y, frame, x;
  };
  int32_t frames = 0;
  for (const Plateau p : {Plateau{120, 37, 104}, Plateau{108, 61, 123}, Plateau{96, 85, 143}, Plateau{90, 102, 164},
                          Plateau{126, 135, 233}}) {
    frames += UntilY(her, p.y);
    EXPECT_EQ(frames, p.frame) << p.y;
    EXPECT_EQ(her->GetX(), p.x) << p.y;
  }
  // The tall step's dust played; she walks on along the floor.
  EXPECT_EQ(Actor(tall + 1)->frozen, 1);
  frames += FramesUntil([&] { return her->GetX() >= 270; });
  EXPECT_EQ(frames, 160);
  EXPECT_EQ(her->GetY(), 126);
}

TEST_F(FloorLinksTest, FromTheLedgeSheWalksDownTheStairs) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(200, 90, 3);
  AddStairs(screen);
  Load(screen);
  SingleActor* her = Actor(heroine);
  Hold({InputLeft});
  int32_t frames = 0;
  for (const int32_t y : {96, 108, 120, 126}) {
    frames += UntilY(her, y);
    EXPECT_LT(frames, 60) << y;
  }
  EXPECT_EQ(frames, 43);
  EXPECT_EQ(her->GetX(), 92);
}

TEST_F(FloorLinksTest, ACreaturePatrolsOverTheLedgeAndBack) {
  TestScreen screen;
  screen.Heroine(300, 20, 3);
  AddStairs(screen);
  const int32_t gunk = screen.Gunk(250, 143, 1);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  SingleActor* dust = Actor(tall + 1);
  // Up the tall step (its dust plays), over the ledge, down each step.
  EXPECT_EQ(FramesUntil([&] { return dust->frozen == 0; }), 24);
  struct Plateau {
    int32_t y, frame, x;
  };
  int32_t frames = 24;
  for (const Plateau p : {Plateau{107, 33, 215}, Plateau{113, 88, 160}, Plateau{125, 107, 138}, Plateau{137, 126, 116},
                          Plateau{143, 144, 96}}) {
    frames += UntilY(creature, p.y);
    EXPECT_EQ(frames, p.frame) << p.y;
    EXPECT_EQ(creature->GetX(), p.x) << p.y;
  }
  // It turns at the left wall and climbs the stairs again.
  EXPECT_LT(FramesUntil([&] { return creature->GetState() == 5; }, 120), 120);
  EXPECT_LT(UntilY(creature, 137, 200), 200);
}

// The whole trip as a player makes it with the cage waiting at the top:
// right into the lower door, up once aboard, right out to the exit.
TEST_F(FloorLinksTest, TheLiftTakesHerToTheUpperFloorExit) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(20, 126, 4);
  screen.Wall(0, 118);
  const int32_t lift = screen.Add(kElevator, 200, 82, 5, {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0});
  screen.Add(kFinish, 0, 100, 4, {0});
  Load(screen);
  SingleActor* her = Actor(heroine);
  SingleActor* cage = Actor(lift);
  Hold({InputRight});
  int32_t frames = FramesUntil([&] { return her->GetState() == 52; });
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(her->GetX(), 173);
  frames += FramesUntil([&] { return cage->VarA == 2; });
  EXPECT_EQ(frames, 57);
  frames += FramesUntil([&] { return cage->VarA == 0; });
  EXPECT_EQ(frames, 93);
  frames += FramesUntil([&] { return Actor(lift + 1)->VarB == 2; });
  EXPECT_EQ(frames, 105);
  // Up held as she steps aboard starts the ride at once; the door closes
  // behind her on its own.
  Hold({InputUp});
  frames += FramesUntil([&] { return cage->VarA == 3; });
  EXPECT_EQ(frames, 106);
  EXPECT_EQ(Actor(lift + 3)->GetState(), 2);
  Hold({InputRight});
  frames += FramesUntil([&] { return cage->VarA == 0; });
  EXPECT_EQ(frames, 141);
  EXPECT_EQ(her->GetY(), 90);
  frames += FramesUntil([&] { return ChallengeRunning == 0; });
  EXPECT_EQ(frames, 191);
  EXPECT_EQ(her->GetY(), 90);
}

}  // namespace
}  // namespace play_test
