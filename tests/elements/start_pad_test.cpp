// The start pad: lit by the heroine's first touch in an attempt, frozen on
// its last frame, lit again only after the next attempt's reset.
#include <gtest/gtest.h>

#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class StartPadTest : public PlayTest {
 protected:
  int32_t pad = 0;
};

TEST_F(StartPadTest, HerTouchLightsItAndItStaysOnItsLastFrame) {
  TestScreen screen;
  screen.Heroine(100, 126, 0);
  pad = screen.Add(kTypeStrtPad, 98, 150, 2, {});
  Load(screen);
  SingleActor* p = Actor(pad);
  EXPECT_EQ(p->GetState(), 0);
  EXPECT_EQ(p->GetAnimation()->id, 203);
  // The touch comes in the first collision pass.
  Frame();
  EXPECT_EQ(p->GetState(), 18);
  EXPECT_EQ(p->GetAnimation()->id, 204);
  EXPECT_EQ(p->GetAnimation()->currentFrame, 0);
  // Eleven updates bring it to its last frame, where it freezes.
  Frames(10);
  EXPECT_EQ(p->frozen, 0);
  Frame();
  EXPECT_EQ(p->frozen, 1);
  EXPECT_EQ(p->GetAnimation()->currentFrame, 11);
  Frames(30);
  EXPECT_EQ(p->GetState(), 18);
  EXPECT_EQ(p->GetAnimation()->currentFrame, 11);
  // A new attempt puts it back, idle and running; her touch lights it again.
  NewAttempt();
  EXPECT_EQ(p->GetState(), 0);
  EXPECT_EQ(p->frozen, 0);
  Frame();
  EXPECT_EQ(p->GetState(), 18);
}

TEST_F(StartPadTest, CreaturesCrossItAndChangeNothing) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(90, 147, 2);
  pad = screen.Add(kTypeStrtPad, 98, 150, 2, {});
  Load(screen);
  Frames(40);
  EXPECT_GT(Actor(gunk)->GetX(), 118);
  EXPECT_EQ(Actor(gunk)->GetState(), 2);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_EQ(Actor(pad)->frozen, 0);
}

}  // namespace
}  // namespace play_test
