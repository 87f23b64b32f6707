// Both forms of the every-n-th count take the same creatures: every n-th
// for n of 2 or more, every one for 0 and 1.
#include "elements/characters/creature_counts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds creatures 1 to n through one shared countdown that starts at every, and returns the
// numbers that were taken.
std::vector<int> TakenByCountdown(int32_t every, int creatures) {
  std::vector<int> taken;
  int32_t countdown = every;
  for (int k = 1; k <= creatures; ++k) {
    if (CountdownTakes(countdown, every)) taken.push_back(k);
  }
  return taken;
}

// The count-up form instead starts its passed count at zero.
std::vector<int> TakenByCountUp(int32_t every, int creatures) {
  std::vector<int> taken;
  int32_t passed = 0;
  for (int k = 1; k <= creatures; ++k) {
    if (CountUpTakes(passed, every)) taken.push_back(k);
  }
  return taken;
}

TEST(CreatureCountsTest, EveryNthCreatureIsTakenEitherWay) {
  struct Case {
    int32_t every;
    std::vector<int> taken;
  };
  // A count of 0 or 1 takes every creature, 2 takes every second and 3 takes every third.
  const Case cases[] = {{0, {1, 2, 3, 4, 5, 6}}, {1, {1, 2, 3, 4, 5, 6}}, {2, {2, 4, 6}}, {3, {3, 6}}};
  for (const Case& c : cases) {
    EXPECT_EQ(TakenByCountdown(c.every, 6), c.taken) << c.every;
    EXPECT_EQ(TakenByCountUp(c.every, 6), c.taken) << c.every;
  }
}

TEST(CreatureCountsTest, ExtremeWordsNeitherOverflowNorTakeEarly) {
  // From INT32_MIN the countdown takes at once and reloads to INT32_MAX, so the next creature is
  // not taken. A passed count of INT32_MAX takes and wraps to 0 without overflowing, then only
  // counts on to 1.
  int32_t countdown = INT32_MIN;
  EXPECT_TRUE(CountdownTakes(countdown, INT32_MAX));
  EXPECT_EQ(countdown, INT32_MAX);
  EXPECT_FALSE(CountdownTakes(countdown, INT32_MAX));
  int32_t passed = INT32_MAX;
  EXPECT_TRUE(CountUpTakes(passed, 5));
  EXPECT_EQ(passed, 0);
  EXPECT_FALSE(CountUpTakes(passed, INT32_MAX));
  EXPECT_EQ(passed, 1);
}

}  // namespace
