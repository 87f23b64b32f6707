// Small challenges played through: the elements together on one screen,
// won by their goals.
#include <gtest/gtest.h>

#include "elements/characters/heroine.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

class ChallengeTest : public PlayTest {
 protected:
  // The heroine at (150, 100) facing right with ten flames, between walls at
  // x 60 and 300; returns her slot.
  int32_t Arena(TestScreen& screen) {
    const int32_t heroine = screen.Heroine(150, 100, 4, {10, 0, 0, 0});
    screen.Wall(60, 90);
    screen.Wall(300, 90);
    return heroine;
  }
};

TEST_F(ChallengeTest, PuddlingEveryCreatureWithTheFlamerWins) {
  TestScreen screen;
  const int32_t heroine = Arena(screen);
  for (int32_t x : {200, 230, 260}) screen.Gunk(x, 113, 2);
  const int32_t counter = screen.Add(kKiller, 0, 0, 1, {3});
  Load(screen);
  int32_t frames = 0;
  int32_t result = -1;
  while (ChallengeRunning == 1 && result == -1 && frames < 400) {
    if (frames % 4 == 0) Hold({InputFire});
    else Release();
    result = Frame();
    ++frames;
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ChallengeRunning, 0);
  EXPECT_EQ(Actor(counter)->VarB, 3);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_LT(weapons[0].GetCount(), 10);
  EXPECT_EQ(Actor(heroine)->GetX(), 150);
}

TEST_F(ChallengeTest, ACreatureLeftAliveCostsTheAttemptAndTheNextStartsAfresh) {
  TestScreen screen;
  const int32_t heroine = Arena(screen);
  const int32_t gunk = screen.Gunk(200, 113, 1);
  const int32_t clock = screen.Add(kClock, 200, 5, 0, {30, 22});
  Load(screen);
  int32_t result = -1;
  for (int32_t n = 0; n < 200 && result == -1; ++n) result = Frame();
  EXPECT_EQ(result, 53);
  EXPECT_EQ(services.loseAttempts, std::vector<int32_t>{1});
  NewAttempt();
  EXPECT_EQ(Actor(gunk)->GetX(), 200);
  EXPECT_EQ(Actor(gunk)->GetState(), 1);
  EXPECT_EQ(Actor(heroine)->GetState(), 4);
  EXPECT_EQ(Actor(clock)->VarB, 30);
  // This time she shoots it first and survives the clock.
  Hold({InputFire});
  result = Frames(2);
  Release();
  for (int32_t n = 0; n < 30 * 24 && result == -1 && ChallengeRunning == 1; ++n) result = Frame();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ChallengeRunning, 0);
  EXPECT_EQ(services.loseAttempts.size(), 1u);
}

}  // namespace
}  // namespace play_test
