// End and arrival states of the drips, props and creature teleport pads
// that name no state the creature has: the creature would never take them.
// The record checks name the word, and the loader refuses such a screen as
// damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/characters/all_elements.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"
#include "tests/elements/record_check_cases.h"

namespace play_test {
namespace {

TEST(CreatureFixtureRecords, EachEndOrArrivalStateNamingNoStateIsNamed) {
  RegisterAllElements();
  const RecordCase cases[] = {
      {kTypeDripTp1, {5, 6}, nullptr},
      {kTypeDripTp1, {-3, 21}, nullptr},    // any delay; 21 picks a way
      {kTypeDripTp1, {5, 0x11A}, nullptr},  // only the low byte is a state (26)
      {kTypeDripTp1, {5, 12}, "p1"},
      {kTypeDripTp3, {5, 6, 50, 8, 100, 26}, nullptr},
      {kTypeDripTp3, {5, 31, 50, 8, 100, 26}, "p1"},
      {kTypeDripTp3, {5, 6, 50, 11, 100, 26}, "p3"},
      {kTypeDripTp3, {5, 6, 50, 8, 100, 67}, "p5"},
      {kTypeProp1, {5, 8}, nullptr},
      {kTypeProp1, {5, -1}, "p1"},
      {kTypeProp3, {5, 6, 30, 8, 60, 2}, nullptr},
      {kTypeProp3, {5, 6, 30, 32, 60, 2}, "p3"},
      {kTypeProp3, {5, 6, 30, 8, 60, 12}, "p5"},
      {kTypeGnkTPad, {200, 150, 7, 5, 6, 0}, nullptr},
      {kTypeGnkTPad, {200, 150, 0, 0, 6, 0}, nullptr},  // standing: carried back, yet a state it has
      {kTypeGnkTPad, {200, 150, 11, 5, 6, 0}, "p2"},
      {kTypeGnkTPad, {200, 150, 7, 255, 6, 0}, "p3"},
      // Edges and sentries carry no state words.
      {kTypeEdgeLr1, {1, 12}, nullptr},
      {kTypeEdgeLr3, {2, 12, 31, 32}, nullptr},
      {kTypeSentry1, {12, 31}, nullptr},
      {kTypeSentry3, {11, 12, 31, 32, 67, 255}, nullptr},
      {kTypeSentry4, {12, 31, 32}, nullptr},
  };
  ExpectRecordChecks(cases, " = ");
}

using CreatureFixtureRecordsDeathTest = PlayTest;

TEST_F(CreatureFixtureRecordsDeathTest, TheLoaderRefusesAScreenWithAnUnbuiltEndOrArrivalState) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> bad = {
      {kTypeDripTp3, {5, 6, 50, 8, 100, 32}},
      {kTypeProp1, {5, 11}},
      {kTypeGnkTPad, {200, 150, 7, 12, 6, 0}},
  };
  for (const auto& [type, params] : bad) {
    TestScreen screen;
    screen.Add(type, 100, 150, 2, params);
    EXPECT_EXIT(Load(screen), ::testing::ExitedWithCode(255), "Error reading PUD file") << type;
  }
}

}  // namespace
}  // namespace play_test
