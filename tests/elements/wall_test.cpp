// The wall's two actions on their own: the heroine put against the nearer
// edge in the direction she faces, and the creatures turned back.
#include <gtest/gtest.h>

#include "elements/fixtures/wall.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// Each test starts from one screen: the heroine at (100, 100) in state 3, walls at x 90 and 80 on
// one row, a kGunkWall at (70, 110) and a creature at (50, 120) in state 1.
class WallTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    TestScreen screen;
    heroine = screen.Heroine(100, 100, 3);
    near = screen.Wall(90, 90);
    far = screen.Wall(80, 90);
    low = screen.Add(kGunkWall, 70, 110, 3, {});
    gunk = screen.Gunk(50, 120, 1);
    Load(screen);
  }
  // The wall routines read the pair from CurrentPairOther and CurrentPairSelf, so both are set
  // before each call.
  int32_t Hold(int32_t walker, int32_t wall) {
    CurrentPairOther = walker;
    CurrentPairSelf = wall;
    return HoldWalkerAtWall();
  }
  int32_t Turn(int32_t walker, int32_t wall) {
    CurrentPairOther = walker;
    CurrentPairSelf = wall;
    return TurnWalkerAtWall();
  }

  int32_t heroine = 0, near = 0, far = 0, low = 0, gunk = 0;
};

// In state 0 she keeps her state and stands at the wall's x less 16, 90 - 16 = 74, with VarA 1 and
// VarB the wall's x.
TEST_F(WallTest, FacingTheFrontSheIsPutAgainstTheLeftEdge) {
  SingleActor* her = Actor(heroine);
  her->SetState(0);
  EXPECT_EQ(Hold(heroine, near), -1);
  EXPECT_EQ(her->GetState(), 0);
  EXPECT_EQ(her->GetX(), 90 - 16);
  EXPECT_EQ(her->VarA, 1);
  EXPECT_EQ(her->VarB, 90);
}

TEST_F(WallTest, OfTwoWallsInOnePassTheNearerInHerDirectionHolds) {
  SingleActor* her = Actor(heroine);
  // Walking left she is held by the wall with the greater x, walking right
  // by the one with the smaller x, whichever comes first.
  struct Case {
    int8_t walk, stands;
    int32_t wallX, x;
  };
  // Walking left (1) ends in state 3 at x 94 against the wall at 90; walking right (2) ends in
  // state 4 at 80 - 16 = 64 against the wall at 80.
  for (const Case c : {Case{1, 3, 90, 94}, Case{2, 4, 80, 80 - 16}}) {
    for (bool nearFirst : {true, false}) {
      her->SetState(c.walk);
      // VarA back at 0 starts a new pass, so the second call weighs its wall against the first.
      her->VarA = 0;
      Hold(heroine, nearFirst ? near : far);
      Hold(heroine, nearFirst ? far : near);
      EXPECT_EQ(her->GetState(), c.stands) << int(c.walk) << nearFirst;
      EXPECT_EQ(her->VarB, c.wallX) << int(c.walk) << nearFirst;
      EXPECT_EQ(her->GetX(), c.x) << int(c.walk) << nearFirst;
    }
  }
}

// State 1 turns to 5 at x 74, state 4 to 7 at x 63, state 3 to 5; states 0, 5, 9, 21 and 28 keep
// their state and x.
TEST_F(WallTest, ALowWallTurnsCreaturesLikeAWall) {
  SingleActor* creature = Actor(gunk);
  EXPECT_EQ(Turn(gunk, low), -1);
  EXPECT_EQ(creature->GetState(), 5);
  EXPECT_EQ(creature->GetX(), 74);
  creature->SetState(4);
  Turn(gunk, low);
  EXPECT_EQ(creature->GetState(), 7);
  EXPECT_EQ(creature->GetX(), 63);
  creature->SetState(3);
  Turn(gunk, low);
  EXPECT_EQ(creature->GetState(), 5);
  for (int8_t s : {0, 5, 9, 21, 28}) {
    creature->SetState(s);
    creature->SetX(66);
    Turn(gunk, low);
    EXPECT_EQ(creature->GetState(), s);
    EXPECT_EQ(creature->GetX(), 66);
  }
}

TEST_F(WallTest, ShotsGetTheBarrierKindBackAndTheWallStaysAsItIs) {
  // Both wall kinds answer MsgTouch with MsgIsBarrier, and a moved wall keeps its x through
  // NewAttempt.
  EXPECT_EQ(scene->GetMessages(near)->Entry(MsgTouch)->reply, MsgIsBarrier);
  EXPECT_EQ(scene->GetMessages(low)->Entry(MsgTouch)->reply, MsgIsBarrier);
  Actor(near)->SetX(10);
  NewAttempt();
  EXPECT_EQ(Actor(near)->GetX(), 10);
  EXPECT_EQ(Actor(low)->part1Width, 4);
  EXPECT_EQ(Actor(low)->GetAnimation()->height, 9);
}

}  // namespace
}  // namespace play_test
