// The heroine's states as built: which collide, where their plays end, and
// the player control's choice of direction by what her state accepts.
#include <gtest/gtest.h>

#include "elements/characters/heroine.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class HeroineStatesTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    TestScreen screen;
    heroine = screen.Heroine(100, 100, 3);
    Load(screen);
  }
  SingleActor* Her() { return Actor(heroine); }
  int32_t heroine = 0;
};

TEST_F(HeroineStatesTest, TheBuiltStatesAndTheirCollision) {
  const int8_t off[] = {18, 19, 22, 35, 36, 37, 38, 39, 40, 41, 42, 49, 50};
  const int8_t on[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                       23, 43, 44, 45, 46, 47, 48, 51, 52, 64, 65};
  for (int8_t s : off) {
    ASSERT_NE(Her()->StateRecord(s), nullptr) << int(s);
    EXPECT_EQ(Her()->StateRecord(s)->collisionOff[0], 1) << int(s);
  }
  for (int8_t s : on) {
    ASSERT_NE(Her()->StateRecord(s), nullptr) << int(s);
    EXPECT_EQ(Her()->StateRecord(s)->collisionOff[0], 0) << int(s);
    EXPECT_EQ(Her()->StateRecord(s)->collisionClass[0], 16) << int(s);
  }
  for (int8_t s : {16, 17, 20, 21, 24, 34, 53, 63, 66}) EXPECT_EQ(Her()->StateRecord(s), nullptr) << int(s);
  // Three parts while standing to the front, the third a pixel taller.
  const ChildrenData* front = Her()->StateRecord(0);
  EXPECT_EQ(front->partCount, 3);
  EXPECT_EQ(front->dx[1], 2);
  EXPECT_EQ(front->dy[1], 15);
  EXPECT_EQ(front->height[2], front->animation[2]->height + 1);
}

TEST_F(HeroineStatesTest, HerPadTeleportEndsFacingTheFrontAPixelRight) {
  Her()->SetState(18);
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == 0; }, 60), 60);
  EXPECT_EQ(Her()->GetX(), 101);
  EXPECT_EQ(services.sounds.front(), 26);
}

TEST_F(HeroineStatesTest, SheFiresOnlyWhileWalkingOrStandingSideways) {
  for (int8_t s = 0; s <= 15; ++s) {
    const OnOffMovement* row = Her()->InputRow(s);
    const bool walks = s >= 1 && s <= 4;
    const bool turns = s == 0 || s >= 11;
    EXPECT_EQ(row->flags[InputFire] == 0, walks) << int(s);
    EXPECT_EQ(row->flags[InputLeft] == 0, walks || turns) << int(s);
    EXPECT_EQ(row->flags[InputUp], 1) << int(s);
  }
}

TEST_F(HeroineStatesTest, LeftIgnoredRightAcceptedTakesRight) {
  Her()->SetState(4);
  Her()->SetInputResponse(4, InputLeft, 1);
  Hold({InputLeft, InputRight});
  Frame();
  EXPECT_EQ(Her()->GetState(), 2);
  // Left held but ignored and right let go: a walk stops.
  Her()->SetInputResponse(2, InputLeft, 1);
  Hold({InputLeft});
  Frame();
  EXPECT_EQ(Her()->GetState(), 4);
}

TEST_F(HeroineStatesTest, AStateTheFixturesPutInVarALastsUntilTheNextTouchPass) {
  Her()->SetState(10);
  Frame();
  Her()->VarA = 12;  // as a fixture's action would, in this frame's pass
  Frames(4);
  EXPECT_EQ(Her()->GetState(), 0);  // the pass cleared it before her turn ended
}

}  // namespace
}  // namespace play_test
