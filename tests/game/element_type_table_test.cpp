// The element type table's rows and its registration rules.
#include "game/element_type_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// This sets one bit per listed position: {0, 2} gives 5.
uint32_t Bits(std::initializer_list<int> bits) {
  uint32_t v = 0;
  for (int b : bits) v |= 1u << b;
  return v;
}

// This builder does nothing and is used only to see whether registration takes it.
void SomeBuilder(int32_t, int32_t, int32_t, int8_t, const int32_t*) {}

// Row k must hold type k + 1 and be what FindElementType(k + 1) returns. The 63 names must be
// distinct, and ids 0, 64 and negatives find nothing.
TEST(ElementTypeTable, RowKHoldsTypeIdKPlusOne) {
  std::set<std::string> names;
  for (int32_t k = 0; k < kElementTypeCount; ++k) {
    const ElementTypeRow& row = ElementTypeTable[k];
    EXPECT_EQ(row.typeId, k + 1);
    EXPECT_EQ(FindElementType(k + 1), &row);
    // Names are NUL-terminated within their nine characters.
    EXPECT_LT(std::strlen(row.name), 9u);
    EXPECT_EQ(std::strncmp(row.animationName, "A_", 2), 0) << row.name;
    names.insert(row.name);
  }
  EXPECT_EQ(names.size(), 63u);
  EXPECT_EQ(FindElementType(0), nullptr);
  EXPECT_EQ(FindElementType(64), nullptr);
  EXPECT_EQ(FindElementType(-30), nullptr);
}

TEST(ElementTypeTable, RowsSpotChecked) {
  struct Case {
    int32_t id;
    const char* name;
    const char* animation;
    int32_t icon, params, extra;
    uint32_t flags;
  };
  const Case cases[] = {
      {1, "CHUT_ENT", "A_CHTENT", 322, 2, 0, Bits({0})},
      {2, "CHUT_EXT", "A_CHTEXT", 325, 2, 0, Bits({6, 8, 21, 26})},
      {12, "ELEVATOR", "A_ELEV", 43, 13, 0, Bits({0, 1, 2})},
      {15, "FPCLKPST", "A_FCKPST", 144, 8, 6, Bits({0, 1, 20, 22, 23, 26})},
      {21, "FP1_FF", "A_FP1_FF", 144, 5, 2, Bits({0, 1, 2, 22, 23, 26, 27})},
      {24, "FP4_FF", "A_FP4_FF", 88, 11, 5, Bits({22, 23})},
      {29, "PELA_ENT", "A_PELENT", 313, 0, 2, Bits({0})},
      {32, "GUNK", "A_GUNK1", 187, 1, 0, Bits({0, 1, 2, 3, 4, 6, 8, 18})},
      {53, "TD_CLOCK", "A_TDCLK", 303, 4, 7, Bits({24, 25})},
      {60, "VT1_FF2", "A_VT1FF2", 329, 10, 4, Bits({1, 2})},
      {63, "WALSTEP", "A_WALSTP", 317, 1, 0, Bits({1, 2})},
  };
  for (const Case& c : cases) {
    const ElementTypeRow& row = *FindElementType(c.id);
    EXPECT_STREQ(row.name, c.name);
    EXPECT_STREQ(row.animationName, c.animation);
    EXPECT_EQ(row.iconAnimation, c.icon) << c.name;
    EXPECT_EQ(row.parameterWords, c.params) << c.name;
    EXPECT_EQ(row.extraSlots, c.extra) << c.name;
    EXPECT_EQ(row.flags, c.flags) << c.name;
  }
  // The heroine's row is found through kTypePela rather than a bare id.
  EXPECT_EQ(FindElementType(kTypePela)->flags, Bits({0, 1, 2, 3, 4, 6, 8, 12, 13, 14, 15, 18}));
}

// ElementTypeBuildsNothing must hold for exactly these 22 ids. They still count as buildable,
// their builder stays BuildNothing, and SetElementBuilder refuses to replace it, returning null.
TEST(ElementTypeTable, TwentyTwoTypesBuildNothing) {
  const std::set<int32_t> nothing = {3, 4, 13, 14, 15, 25, 27, 35, 39, 40, 44,
                                     45, 46, 51, 53, 54, 57, 58, 59, 60, 61, 63};
  for (int32_t id = 1; id <= kElementTypeCount; ++id) {
    EXPECT_EQ(ElementTypeBuildsNothing(id), nothing.count(id) == 1) << id;
    if (nothing.count(id) == 1) {
      EXPECT_TRUE(ElementTypeBuildable(id)) << id;
      // Registration cannot replace them.
      EXPECT_EQ(SetElementBuilder(id, &SomeBuilder), nullptr) << id;
      EXPECT_EQ(FindElementType(id)->builder, &BuildNothing) << id;
    }
  }
  // BuildNothing is called once with null parameters to show that it returns without effect.
  BuildNothing(0, 0, 0, 0, nullptr);
}

// Clearing type 62's builder makes the type unbuildable. Each call returns the builder it replaced
// (null, then SomeBuilder), and the original builder is put back. Ids 0 and 64 are refused.
TEST(ElementTypeTable, BuildersAreRegisteredAndTakenBack) {
  const ElementBuilder before = FindElementType(62)->builder;
  SetElementBuilder(62, nullptr);
  EXPECT_FALSE(ElementTypeBuildable(62));
  EXPECT_EQ(SetElementBuilder(62, &SomeBuilder), nullptr);
  EXPECT_TRUE(ElementTypeBuildable(62));
  EXPECT_EQ(SetElementBuilder(62, before), &SomeBuilder);
  EXPECT_EQ(SetElementBuilder(0, &SomeBuilder), nullptr);
  EXPECT_EQ(SetElementBuilder(64, &SomeBuilder), nullptr);
  EXPECT_FALSE(ElementTypeBuildable(0));
}

// With extraSlots at 0 the heroine's span is 1. InitHeroineSlotCount sets 56 slots, giving 1 + 56
// = 57, and a second call leaves 56 rather than adding more.
TEST(ElementTypeTable, HeroineRowGetsHerSlotsAtStartUp) {
  ElementTypeTable[kTypePela - 1].extraSlots = 0;
  const int32_t params[5] = {};
  EXPECT_EQ(ElementSpan(kTypePela, params, 5), 1);
  InitHeroineSlotCount();
  EXPECT_EQ(FindElementType(kTypePela)->extraSlots, 56);
  EXPECT_EQ(ElementSpan(kTypePela, params, 5), 57);
  InitHeroineSlotCount();
  EXPECT_EQ(FindElementType(kTypePela)->extraSlots, 56);
}

// Examples traced from the table: type 3 with five parameters spans 6, type 62 spans 1, and type
// 12 spans 1, 8 or 25 depending on its parameters. Negative, very large or 7000 counts give -1, as
// do ids 0 and 64.
TEST(ElementTypeTable, Spans) {
  struct Case {
    int32_t id;
    std::vector<int32_t> params;
    int32_t span;
  };
  const Case cases[] = {
      {3, {1, 2, 3, 4, 5}, 6},
      {62, {}, 1},
      {20, std::vector<int32_t>(9, 0), 9},
      {12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {12, {2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 8},
      {12, {6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 25},
      // Spans that are no slot count at all.
      {12, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
      {12, {0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
      {12, {7000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
      {0, {}, -1},
      {64, {}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElementSpan(c.id, c.params.data(), int32_t(c.params.size())), c.span) << c.id;
  }
}

}  // namespace
