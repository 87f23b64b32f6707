// The countdown clock on the virtual clock: its M:SS digits, the ticks of
// its count, the warning sounds of the last 30 seconds and both endings.
#include <gtest/gtest.h>

#include <string>

#include "elements/fixtures/clock.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "game/play_state.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// LoadClock builds a screen holding only a clock at (200, 5) on layer 0, from its count and ending
// words, and keeps its slot; the three digit actors sit in the next three slots, minutes, tens and
// seconds.
class ClockTest : public PlayTest {
 protected:
  void LoadClock(int32_t count, int32_t ending) {
    TestScreen screen;
    clock = screen.Add(kClock, 200, 5, 0, {count, ending});
    Load(screen);
  }
  // What the three digits show now, as "M:SS".
  std::string Shown() const {
    // Each digit's frames count down from its highest value, so frame 0 shows 9 (5 for the tens);
    // 75 seconds gives frames 8, 4 and 4, read back as "1:15".
    const int32_t minutes = 9 - Actor(clock + 1)->GetAnimation()->currentFrame;
    const int32_t tens = 5 - Actor(clock + 2)->GetAnimation()->currentFrame;
    const int32_t seconds = 9 - Actor(clock + 3)->GetAnimation()->currentFrame;
    return std::to_string(minutes) + ":" + std::to_string(tens) + std::to_string(seconds);
  }

  int32_t clock = 0;
};

TEST_F(ClockTest, SeventyFiveSecondsShowAsOneFifteenAndCountDown) {
  LoadClock(75, 0);
  EXPECT_EQ(Shown(), "1:15");
  // The first second lasts 22 updates and each later one 24: the tens digit turns after 22 + 5 ×
  // 24 = 142 updates, the minutes after 22 + 15 × 24 = 382.
  EXPECT_EQ(Actor(clock + 1)->GetTicksLeft(), 382);
  EXPECT_EQ(Actor(clock + 2)->GetTicksLeft(), 142);
  EXPECT_EQ(Actor(clock + 3)->GetTicksLeft(), 22);
  EXPECT_EQ(Actor(clock + 1)->GetX(), 201);
  EXPECT_EQ(Actor(clock + 2)->GetX(), 213);
  EXPECT_EQ(Actor(clock + 3)->GetX(), 222);
  Frames(21);
  EXPECT_EQ(Shown(), "1:15");
  Frame();
  EXPECT_EQ(Shown(), "1:14");
  // The count in VarB lags the digits: the seconds digit turns at update 22, while VarB only drops
  // to 74 at update 24.
  EXPECT_EQ(Actor(clock)->VarB, 75);
  Frames(2);
  EXPECT_EQ(Actor(clock)->VarB, 74);
  // This brings the total to 381 updates, one short of the minutes digit's 382.
  Frames(381 - 24);
  EXPECT_EQ(Shown(), "1:00");
  Frame();
  EXPECT_EQ(Shown(), "0:59");
}

TEST_F(ClockTest, TheLastThirtySecondsBeep) {
  LoadClock(31, 0);
  Frames(24);
  // The count reaching 30 at update 24 sounds effect 7; by the time it reaches 1, seven more
  // sounds have played, counting down to 0.
  EXPECT_EQ(services.sounds, std::vector<int32_t>{7});
  EXPECT_EQ(Actor(clock)->VarB, 30);
  Frames(29 * 24);
  EXPECT_EQ(services.sounds, (std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Actor(clock)->VarB, 1);
  EXPECT_EQ(Shown(), "0:01");
  Frames(22);
  EXPECT_EQ(Shown(), "0:00");
}

TEST_F(ClockTest, ASurvivalClockWinsWhenItRunsOut) {
  // Ending word 22 is the survival clock: 22 + 2 × 24 = 70 updates reach "0:00", and only the
  // second update after that ends the challenge, with no lost attempt.
  LoadClock(3, 22);
  Frames(70);
  EXPECT_EQ(Shown(), "0:00");
  Frame();
  EXPECT_EQ(ChallengeRunning, 1);
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(ChallengeRunning, 0);
  EXPECT_TRUE(services.loseAttempts.empty());
}

TEST_F(ClockTest, AnyOtherClockCostsTheAttemptAndStartsAgainNextTime) {
  LoadClock(3, 0);
  // Any other ending: the 72nd update returns MsgStop and records a lost attempt with 0, but the
  // challenge stays running, so NewAttempt can restore the count, the ending and the seconds
  // digit's 22 ticks.
  EXPECT_EQ(Frames(71), -1);
  EXPECT_EQ(Frame(), MsgStop);
  EXPECT_EQ(services.loseAttempts, std::vector<int32_t>{0});
  EXPECT_EQ(ChallengeRunning, 1);
  NewAttempt();
  EXPECT_EQ(Shown(), "0:03");
  EXPECT_EQ(Actor(clock)->VarB, 3);
  EXPECT_EQ(Actor(clock)->VarC, 0);
  EXPECT_EQ(Actor(clock + 3)->GetTicksLeft(), 22);
  EXPECT_EQ(Frames(71), -1);
  EXPECT_EQ(Frame(), MsgStop);
}

TEST_F(ClockTest, OneSecondEndsAtTheFirstTickWithoutASound) {
  LoadClock(1, 22);
  // A count of 1 ends at update 24 without any warning sound.
  Frames(24);
  EXPECT_EQ(ChallengeRunning, 0);
  EXPECT_TRUE(services.sounds.empty());
}

TEST_F(ClockTest, TheLongestCountShowsNineFiftyNine) {
  LoadClock(599, 0);
  EXPECT_EQ(Shown(), "9:59");
}

TEST_F(ClockTest, StoppingNeedsAStoppedStateAClockFaceDoesNotHave) {
  LoadClock(75, 22);
  Frames(30);
  // Stopping and then resetting leaves state 0, the ending word and the tick count untouched, and
  // unfreezes all three digits.
  const int32_t ticks = Actor(clock)->GetTicksLeft();
  StopClock(clock);
  ResetClockStopped(clock);
  EXPECT_EQ(Actor(clock)->GetState(), 0);
  EXPECT_EQ(Actor(clock)->VarC, 22);
  EXPECT_EQ(Actor(clock)->GetTicksLeft(), ticks);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(Actor(clock + k)->frozen, 0);
  // Slots that hold no clock are left alone.
  ResetClock(clock + 1);
  ResetClock(-5);
  ResetClock(100000);
  // After 30 updates the count is 74, so none of these three calls restarted it.
  EXPECT_EQ(Actor(clock)->VarB, 74);
}

TEST_F(ClockTest, WalkersAndShotsPassOverAClock) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(60, 100, 4, {1, 0, 0, 0});
  clock = screen.Add(kClock, 120, 110, 0, {75, 22});
  const int32_t gunk = screen.Gunk(110, 121, 2);  // below the flame's line
  Load(screen);
  Hold({InputFire});
  Frames(20);
  // The creature walked right across the face, one pixel an update.
  EXPECT_EQ(Actor(gunk)->GetState(), 2);
  EXPECT_EQ(Actor(gunk)->GetX(), 130);
  // The flame flew on over it, 10 pixels a frame.
  SingleActor* shot = Actor(heroine + 2);
  EXPECT_EQ(shot->GetState(), 2);
  EXPECT_EQ(shot->VarB, 0);
  EXPECT_GT(shot->GetX(), 150);
  EXPECT_EQ(Actor(clock)->GetX(), 120);
  EXPECT_EQ(Actor(clock)->VarB, 75);
}

// Each count here must make the loader exit with code 255; the threadsafe death-test style runs
// the child from a fresh start of the test binary.
class ClockRefusalTest : public ClockTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ClockRefusalTest, ACountOutsideOneToFiveNinetyNineIsDamagedData) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int32_t count = GetParam();
  EXPECT_EXIT(LoadClock(count, 22), ::testing::ExitedWithCode(255), "Error reading PUD file");
}

INSTANTIATE_TEST_SUITE_P(Counts, ClockRefusalTest, ::testing::Values(0, -1, 600, 100000));

}  // namespace
}  // namespace play_test
