/*
 * Checks the slot rules of GrowableArray. A new array has no cells and a step of 10. Append takes
 * the first empty cell (a zero or null element) and grows by one step only when none is left. Grow
 * keeps the old cells and zero-fills the new ones. Release frees the cells and resets the count,
 * and GrowWithNew allocates a distinct object for each added cell only.
 */
#include "engine/growable_array.h"

#include <gtest/gtest.h>

namespace {

TEST(GrowableArrayTest, GrowByZeroOnANewArrayAllocatesNothing) {
  GrowableArray<int32_t> array;
  array.Grow(0);
  EXPECT_EQ(array.cells, nullptr);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.step, 10);
}

TEST(GrowableArrayTest, GrowKeepsOldCellsAndZeroesNewOnes) {
  GrowableArray<int32_t> array;
  array.Grow(3);
  array[0] = 7;
  array[1] = 8;
  array[2] = 9;
  array.Grow(67);
  ASSERT_EQ(array.count, 70);
  EXPECT_EQ(array[0], 7);
  EXPECT_EQ(array[1], 8);
  EXPECT_EQ(array[2], 9);
  for (int32_t i = 3; i < 70; ++i) EXPECT_EQ(array[i], 0) << i;
}

TEST(GrowableArrayTest, AppendFollowsTheFirstEmptyCellRule) {
  GrowableArray<int32_t*> array;
  int32_t values[22] = {};
  EXPECT_EQ(array.Append(&values[0]), 0);
  // The first Append on an empty array grows it by one step, to 10 cells.
  EXPECT_EQ(array.count, 10);
  for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(array.Append(&values[i]), i);
  EXPECT_EQ(array.count, 10);
  // With all 10 cells filled, the eleventh Append grows the array to 20 and lands at index 10.
  EXPECT_EQ(array.Append(&values[10]), 10);
  EXPECT_EQ(array.count, 20);
  EXPECT_EQ(array.Append(&values[11]), 11);
  // An emptied cell is reused before the array grows again.
  array[4] = nullptr;
  EXPECT_EQ(array.Append(&values[12]), 4);
  EXPECT_EQ(array.count, 20);
  EXPECT_EQ(array[4], &values[12]);
}

TEST(GrowableArrayTest, ReusesAnEmptiedCellOfAFullArrayWithoutGrowing) {
  GrowableArray<int32_t> array;
  for (int32_t i = 0; i < 10; ++i) array.Append(i + 1);
  // For int32_t a zero element counts as empty, so Append reuses index 4 instead of growing past
  // 10.
  array[4] = 0;
  EXPECT_EQ(array.Append(99), 4);
  EXPECT_EQ(array.count, 10);
}

TEST(GrowableArrayTest, ReleaseEmptiesAndFrees) {
  GrowableArray<int32_t> array;
  array.Append(5);
  array.Release();
  EXPECT_EQ(array.cells, nullptr);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.Append(6), 0);
}

TEST(GrowableArrayTest, GrowWithNewFillsOnlyTheNewCells) {
  struct Item {
    int32_t value = 7;
  };
  GrowableArray<Item*> array;
  Item kept;
  array.Append(&kept);
  EXPECT_EQ(array.count, 10);
  array.GrowWithNew(0);
  // A zero or negative count adds no cells.
  array.GrowWithNew(-3);
  EXPECT_EQ(array.count, 10);
  array.GrowWithNew(3);
  ASSERT_EQ(array.count, 13);
  EXPECT_EQ(array[0], &kept);
  for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(array[i], nullptr) << i;
  for (int32_t i = 10; i < 13; ++i) {
    ASSERT_NE(array[i], nullptr) << i;
    EXPECT_EQ(array[i]->value, 7);
    for (int32_t k = 10; k < i; ++k) EXPECT_NE(array[i], array[k]);
  }
  for (int32_t i = 10; i < 13; ++i) delete array[i];
}

}  // namespace
