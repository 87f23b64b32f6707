// The animation table against the totals it is known by.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "art/animation_table.h"
#include "art/sprite_routines.h"

namespace {

// Counts, for each routine index, how many frame rows draw with it. This relies on every row's
// routine index being below kFrameRoutineCount, which the naming test asserts.
std::vector<int32_t> RoutineUses() {
  std::vector<int32_t> uses(kFrameRoutineCount, 0);
  for (int32_t row = 0; row < kAnimationFrameCount; ++row) ++uses[AnimationFrameTable[row].routine];
  return uses;
}

// Looks up a routine by name and returns its use count, or -1 after recording a failure if the
// name is unknown. The index comes from the routine's distance to SpriteRoutineAt(0), so it is
// right only if routines sit in one array in index order.
int32_t UsesOf(const char* name) {
  const SpriteRoutine* routine = FindSpriteRoutine(name);
  EXPECT_NE(routine, nullptr) << name;
  if (routine == nullptr) return -1;
  const int32_t index = static_cast<int32_t>(routine - &SpriteRoutineAt(0));
  return RoutineUses()[index];
}

}  // namespace

// Each id's frames follow the previous id's with no gap. So the row of (id, k) is k plus the frame
// counts of all lower ids, and the last id's rows end at 2487.
TEST(AnimationTable, RowsAreTheIdsInOrderAndCoverEveryFrameOnce) {
  int32_t next = 0;
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    const AnimationDefinition& d = AnimationTable[id];
    EXPECT_EQ(d.id, id);
    EXPECT_EQ(d.frames, &AnimationFrameTable[next]) << id;
    next += d.frameCount;
  }
  EXPECT_EQ(next, 2487);
}

TEST(AnimationTable, Totals) {
  EXPECT_EQ(kAnimationTableSize, 338);
  EXPECT_EQ(kFrameRoutineCount, 1210);
  int32_t single = 0;
  int32_t most = 0;
  int32_t mostId = -1;
  for (const AnimationDefinition& d : AnimationTable) {
    if (d.frameCount == 1) ++single;
    // The strict > keeps the first id that reaches the largest count, so mostId is the lowest such
    // id.
    if (d.frameCount > most) {
      most = d.frameCount;
      mostId = d.id;
    }
  }
  EXPECT_EQ(single, 119);
  EXPECT_EQ(most, 108);
  EXPECT_EQ(mostId, 10);

  const std::vector<int32_t> uses = RoutineUses();
  // No routine goes unused, and 869 of the 1210 serve exactly one frame row.
  EXPECT_EQ(std::count(uses.begin(), uses.end(), 0), 0);
  EXPECT_EQ(std::count(uses.begin(), uses.end(), 1), 869);
  EXPECT_EQ(UsesOf("SpriteA152F0"), 72);
  EXPECT_EQ(UsesOf("SpriteA1F0"), 64);
  EXPECT_EQ(UsesOf("SpriteA132F0"), 60);
  EXPECT_EQ(UsesOf("SpriteA69F0"), 38);
  // Those three are the most shared.
  std::vector<int32_t> sorted = uses;
  // Sorted high to low, index 3 holds the fourth-largest count. Since 47 exceeds SpriteA69F0's 38,
  // the fourth place goes to another routine.
  std::sort(sorted.rbegin(), sorted.rend());
  EXPECT_EQ(sorted[3], 47);
}

TEST(AnimationTable, EachRoutineIsNamedAfterTheFirstFrameThatUsesItAndKeepsOneSize) {
  std::vector<bool> seen(kFrameRoutineCount, false);
  for (int32_t id = 0; id < kAnimationTableSize; ++id) {
    const AnimationDefinition& d = AnimationTable[id];
    for (int32_t k = 0; k < d.frameCount; ++k) {
      const int32_t r = d.frames[k].routine;
      ASSERT_GE(r, 0);
      ASSERT_LT(r, kFrameRoutineCount);
      const FrameRoutineName& name = FrameRoutineNames[r];
      EXPECT_EQ(name.width, d.width) << "id " << id << " frame " << k;
      EXPECT_EQ(name.height, d.height) << "id " << id << " frame " << k;
      // In table order, the first (id, frame) to use a routine must be the one recorded in its
      // name.
      if (!seen[r]) {
        EXPECT_EQ(name.id, id) << "routine " << r;
        EXPECT_EQ(name.frame, k) << "routine " << r;
        seen[r] = true;
      }
    }
  }
  // Names run in (id, frame) order, so they are unique.
  for (int32_t r = 1; r < kFrameRoutineCount; ++r) {
    const FrameRoutineName& a = FrameRoutineNames[r - 1];
    const FrameRoutineName& b = FrameRoutineNames[r];
    EXPECT_TRUE(a.id < b.id || (a.id == b.id && a.frame < b.frame)) << r;
  }
}

// Counts each item's size as 7 plus one byte per pixel of every frame. The largest must still fit
// in kAnimationLoadBufferSize.
TEST(AnimationTable, EveryItemFitsTheLoadBufferAndValuesStayInRange) {
  int32_t largest = 0;
  for (const AnimationDefinition& d : AnimationTable) {
    EXPECT_GE(d.frameCount, 1);
    EXPECT_LE(d.frameCount, 108);
    EXPECT_GE(d.width, 1);
    EXPECT_LE(d.width, 320);
    EXPECT_GE(d.height, 1);
    EXPECT_LE(d.height, 200);
    largest = std::max(largest, 7 + d.frameCount * d.width * d.height);
    for (int32_t k = 0; k < d.frameCount; ++k) {
      EXPECT_GE(d.frames[k].duration, 0);
      EXPECT_LE(d.frames[k].duration, 100000);
    }
  }
  EXPECT_EQ(largest, 78631);
  EXPECT_LE(largest, kAnimationLoadBufferSize);
}

// An (id, frame) pair and the name of the routine that row is expected to draw with.
struct RoutineCase {
  int32_t id;
  int32_t frame;
  const char* routine;
};

TEST(AnimationTable, NotableRows) {
  const RoutineCase cases[] = {
      {31, 0, "SpriteA29F0"},    {31, 9, "SpriteA29F9"},    {30, 0, "SpriteA29F4"},
      {30, 5, "SpriteA29F9"},    {327, 0, "SpriteA326F22"}, {327, 1, "SpriteA326F22"},
      {327, 2, "SpriteA326F21"}, {327, 23, "SpriteA326F0"}, {269, 0, "SpriteA268F0"},
      {273, 0, "SpriteA268F0"},  {186, 1, "SpriteA185F9"},  {186, 8, "SpriteA185F2"},
      {24, 9, "SpriteA23F9"},    {107, 1, "SpriteA106F1"},  {147, 1, "SpriteA146F1"},
      {147, 4, "SpriteA147F4"},  {243, 8, "SpriteA243F8"},  {243, 9, "SpriteA242F9"},
  };
  for (const RoutineCase& c : cases) {
    // AnimationFrameRow gives -1 for a pair outside the table. The ASSERT stops here rather than
    // indexing with it.
    const int32_t row = AnimationFrameRow(c.id, c.frame);
    ASSERT_GE(row, 0);
    // Compares addresses. For example, frame 0 of id 30 must draw with the very routine named
    // after frame 4 of id 29.
    EXPECT_EQ(&SpriteRoutineAt(AnimationFrameTable[row].routine), FindSpriteRoutine(c.routine))
        << "id " << c.id << " frame " << c.frame;
  }
  // Clock digits step once per cycle of the digit to their right.
  for (int32_t id : {29, 32}) {
    // 24 × 10 = 240 and 240 × 6 = 1440. So each digit's duration is one full cycle of the digit to
    // its right.
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(AnimationTable[id].frames[k].duration, 24);
  }
  for (int32_t id : {30, 33}) {
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(AnimationTable[id].frames[k].duration, 240);
  }
  for (int32_t id : {31, 34}) {
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(AnimationTable[id].frames[k].duration, 1440);
  }
  // 100000 is the largest duration the range test allows.
  EXPECT_EQ(AnimationTable[188].frames[0].duration, 100000);
  EXPECT_EQ(AnimationTable[277].frames[1].duration, 72);
  EXPECT_EQ(AnimationTable[0].frameCount, 1);
  EXPECT_EQ(AnimationTable[0].width, 4);
  EXPECT_EQ(AnimationTable[0].height, 2);
  EXPECT_EQ(AnimationTable[0].frames[0].duration, 0);
}

// An id must be in 0..337 and a frame in 0..frameCount-1. For example, id 0 has one frame, so
// frame 1 is refused.
TEST(AnimationTable, FrameRowsOutsideTheTableAreRefused) {
  EXPECT_EQ(AnimationFrameRow(-1, 0), -1);
  EXPECT_EQ(AnimationFrameRow(338, 0), -1);
  EXPECT_EQ(AnimationFrameRow(0, 1), -1);
  EXPECT_EQ(AnimationFrameRow(0, -1), -1);
  // Id 337's 18 frames end on the last row, 2487 - 1.
  EXPECT_EQ(AnimationFrameRow(337, 17), 2486);
  EXPECT_EQ(AnimationFrameRow(10, 107), AnimationFrameRow(11, 0) - 1);
}

TEST(AnimationTable, RoutineNamesResolve) {
  // Sharing shows in the names: id 269's frames draw with the routine named after id 268, which is
  // the full-screen copy.
  EXPECT_EQ(FindSpriteRoutine("SpriteA268F0"), &FullScreenRoutine());
  EXPECT_NE(FindSpriteRoutine("SpriteA0F0"), nullptr);
  EXPECT_EQ(FindSpriteRoutine("SpriteA1F1"), nullptr);  // frame 1 of id 1 draws with SpriteA1F0
  EXPECT_EQ(FindSpriteRoutine("SpriteA338F0"), nullptr);
  // A name must match exactly. Leading zeros, a missing frame number, another letter or a minus
  // sign all find nothing.
  EXPECT_EQ(FindSpriteRoutine("SpriteA01F0"), nullptr);
  EXPECT_EQ(FindSpriteRoutine("SpriteA1F"), nullptr);
  EXPECT_EQ(FindSpriteRoutine("SpriteB1F0"), nullptr);
  EXPECT_EQ(FindSpriteRoutine("SpriteA-1F0"), nullptr);
  const SpriteRoutine* r = FindSpriteRoutine("SpriteA306F0");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Name(), "SpriteA306F0");
  // Id 306's frames cover the whole 320 x 200 page.
  EXPECT_EQ(r->Width(), 320);
  EXPECT_EQ(r->Height(), 200);
}
