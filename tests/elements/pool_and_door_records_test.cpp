// Parameter words of pads, drips and trap doors that could never work as
// written: a state word naming no creature state, a countdown word that does
// not fit the 16 bits of its message. The record checks name them, and the
// loader refuses a screen holding one as damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/characters/all_elements.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"
#include "tests/elements/record_check_cases.h"

namespace play_test {
namespace {

TEST(PoolAndDoorRecords, EachUnusableWordIsNamedAndUsableOnesPass) {
  RegisterAllElements();
  const RecordCase cases[] = {
      {kTypeGnkPad, {1, 6, 10, 65535}, nullptr},
      {kTypeGnkPad, {1, 6, 70000, 0}, nullptr},   // its own delay is no message
      {kTypeGnkPad, {1, 0x10E, 10, 5}, nullptr},  // only the low byte is a state
      {kTypeGnkPad, {1, 6, 10, 65536}, "p3"},
      {kTypeGnkPad, {1, 6, 10, -1}, "p3"},
      {kTypeGnkPad, {1, 12, 10, 5}, "p1"},
      {kTypeGnkPad, {1, 255, 10, 5}, "p1"},
      {kTypeGnkPadWa, {1, 26, 65535, 0}, nullptr},
      {kTypeGnkPadWa, {1, 6, 65536, 5}, "p2"},
      {kTypeGnkPadWa, {1, 6, -5, 5}, "p2"},
      {kTypeGnkPadWa, {1, 6, 5, 65536}, "p3"},
      {kTypeGnkPadWa, {1, 31, 5, 5}, "p1"},
      {kTypeGunkDrip, {3, 4}, nullptr},
      {kTypeGunkDrip, {0, 21}, nullptr},
      {kTypeGunkDrip, {3, 32}, "p1"},
      {kTypeTdPela, {24}, nullptr},
      {kTypeTdPela, {11}, "p0"},
      {kTypeTdGunk, {3, 1, 4, 3, 0, 8}, nullptr},
      {kTypeTdGunk, {3, 1, 67, 3, 0, 8}, "p2"},
      {kTypeTdGunk, {3, 1, 4, 12, 6, 0}, "p3"},
  };
  ExpectRecordChecks(cases, "");
}

using PoolAndDoorRecordsDeathTest = PlayTest;

TEST_F(PoolAndDoorRecordsDeathTest, TheLoaderRefusesAScreenWithAnUnusableWord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::vector<int32_t>> bad = {{2, 6, 10, 70000}, {2, 11, 10, 30}};
  for (const std::vector<int32_t>& params : bad) {
    TestScreen screen;
    screen.Add(kTypeGnkPad, 100, 148, 2, params);
    EXPECT_EXIT(Load(screen), ::testing::ExitedWithCode(255), "Error reading PUD file") << params[1];
  }
  TestScreen door;
  door.Add(kTypeTdGunk, 100, 114, 3, {1, 1, 4, 11, 0, 8});
  EXPECT_EXIT(Load(door), ::testing::ExitedWithCode(255), "Error reading PUD file");
}

}  // namespace
}  // namespace play_test
