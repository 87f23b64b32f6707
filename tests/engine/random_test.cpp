/*
 * Checks the seeded generator: the first value from seed 666, the first four from seed 1, and that
 * 50 values stay in 0 to kRandMax and repeat after reseeding.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, FirstValueAfterSeeding666) {
  Srand(666);
  EXPECT_EQ(Rand(), 7656);
}

TEST(RandomTest, SeedOneSequenceOfTheRunTime) {
  // The well-known first values of this multiply-add rule from seed 1.
  Srand(1);
  EXPECT_EQ(Rand(), 16838);
  EXPECT_EQ(Rand(), 5758);
  EXPECT_EQ(Rand(), 10113);
  EXPECT_EQ(Rand(), 17515);
}

TEST(RandomTest, ValuesStayWithinRangeAndReseedingRepeats) {
  Srand(12345);
  int32_t first[50];
  for (int32_t& v : first) {
    v = Rand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kRandMax);
  }
  Srand(12345);
  for (int32_t v : first) EXPECT_EQ(Rand(), v);
}

}  // namespace
