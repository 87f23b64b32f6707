// Records whose words lie at the far ends of what a screen may hold, family
// by family. A word that places an object is held to the range the loader
// takes for a record's own x and y, and a record beyond it is refused as
// damaged data; at the ends of that range, and with any count or delay
// word, the builders and the play add nothing that leaves 32 bits (the
// sanitizers end the test at the first overflow).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "elements/characters/all_elements.h"
#include "elements/characters/gunk_pool.h"
#include "elements/fixtures/elevator.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "tests/elements/play_scene.h"
#include "tests/elements/record_check_cases.h"

namespace play_test {
namespace {

constexpr int32_t kLow = kMinScreenPosition;
constexpr int32_t kHigh = kMaxScreenPosition;

// A usable record of each type with places among its words, and which
// words those are.
struct PlacedWords {
  int32_t type;
  std::vector<int32_t> params;
  int32_t first, last;
};

const PlacedWords kPlacedWords[] = {
    {kTypePortal, {200, 60, 1, 2, 1}, 0, 1},
    {kTypePelaPad, {200, 80}, 0, 1},
    {kTypeGnkTPad, {280, 150, 5, 7, 6, 0}, 0, 1},
    {kTypeSentry1, {200, 143}, 0, 1},
    {kTypeSentry3, {220, 143, 240, 143, 260, 143}, 0, 5},
    {kTypeSentry4, {280, 143, 40}, 0, 1},
    {kTypeEngyLzr, {5, 26, 200, 150}, 2, 3},
    {kTypeFp1Ff, {26, 22, 10, 20, 22}, 2, 3},
    {kTypeFp1Ff2, {22, 23, 30, 20, 40, 20, 22, 0, 22}, 2, 5},
    {kTypeFp2Ff, {130, 146, 90, 20, 23, 22, 22}, 0, 3},
    {kTypeFp3Ff, {150, 146, 160, 146, 100, 20, 23, 0, 23}, 0, 5},
    {kTypeFp4Ff, {180, 146, 190, 146, 200, 146, 110, 20, 22, 22, 23}, 0, 7},
    {kTypeFp1Ff4, {50, 20, 60, 20, 70, 20, 80, 20, 22}, 0, 7},
};

TEST(FarRecordWords, EveryWordThatPlacesAnObjectIsHeldToTheScreenRange) {
  RegisterAllElements();
  for (const PlacedWords& c : kPlacedWords) {
    EXPECT_EQ(CheckElementRecord(c.type, c.params.data(), int32_t(c.params.size())), "") << RecordLabel(c.type, c.params);
    for (int32_t k = 0; k < int32_t(c.params.size()); ++k) {
      const bool place = k >= c.first && k <= c.last;
      for (int32_t value : {kLow, kHigh, kLow - 1, kHigh + 1, INT32_MIN, INT32_MAX}) {
        std::vector<int32_t> words = c.params;
        words[size_t(k)] = value;
        const std::string why = CheckElementRecord(c.type, words.data(), int32_t(words.size()));
        if (!place || ScreenPositionUsable(value)) {
          // Only the places are held here; other words keep their own checks.
          if (!place) continue;
          EXPECT_EQ(why, "") << RecordLabel(c.type, words);
        } else {
          EXPECT_EQ(why.rfind("p" + std::to_string(k) + " = ", 0), 0u) << RecordLabel(c.type, words) << ": " << why;
        }
      }
    }
  }
}

TEST(FarRecordWords, ALiftStartsOnALevelItsStopsCanBeReachedFrom) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, ""}, {9, ""}, {-1, "starting level -1"}, {10, "starting level 10"},
      {INT32_MAX, "starting level 2147483647"}, {INT32_MIN, "starting level -2147483648"}};
  for (const auto& [start, reason] : cases) {
    const int32_t words[13] = {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, start};
    const std::string why = ElevatorRecordProblem(words, 13);
    if (*reason == 0) EXPECT_EQ(why, "") << start;
    else EXPECT_EQ(why.rfind(reason, 0), 0u) << start << ": " << why;
  }
  // A cage without stops never places one: its starting level is not read.
  const int32_t cage[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, INT32_MIN};
  EXPECT_EQ(ElevatorRecordProblem(cage, 13), "");
}

using FarRecordWordsDeathTest = PlayTest;

// One record of each family beyond what a screen may hold: the screen is
// damaged data and the game ends through its fatal-error screen.
TEST_F(FarRecordWordsDeathTest, TheLoaderRefusesARecordThatPlacesAnObjectBeyondTheRange) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Bad {
    int32_t type, x, y;
    std::vector<int32_t> params;
  };
  const Bad bad[] = {
      {kTypeFinish, 0, INT32_MIN, {1}},                                          // the finish and its wall
      {kTypeWall, INT32_MAX, 118, {}},
      {kTypeTdGunk, 100, kHigh + 1, {2, 3, 1, 2, 6, 8}},                         // creature doors
      {kTypeFp1Ff2, 80, 146, {22, 23, 30, 20, INT32_MAX, 20, 22, 0, 22}},        // panels and fields
      {kTypeFp4Ff, 170, 146, {180, 146, 190, 146, 200, 146, 110, INT32_MIN, 22, 22, 23}},
      {kTypePortal, 60, 100, {200, INT32_MIN, 1, 2, 1}},                         // transport
      {kTypePelaPad, 100, 150, {kHigh + 1, 80}},
      {kTypeElevator, 150, 118, {2, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, INT32_MAX}},  // lift and energy
      {kTypeEngyLzr, 100, 136, {5, 26, 200, INT32_MIN}},
      {kTypeSentry3, 90, 140, {220, 143, 240, 143, 260, INT32_MIN}},             // creature fixtures
      {kTypeGnkTPad, 40, 150, {INT32_MAX, 150, 5, 7, 6, 0}},
  };
  for (const Bad& b : bad) {
    TestScreen screen;
    screen.Heroine(20, 126);
    screen.Add(b.type, b.x, b.y, 3, b.params);
    EXPECT_EXIT(Load(screen), ::testing::ExitedWithCode(255), "Error reading PUD file") << RecordLabel(b.type, b.params);
  }
}

class FarRecordWordsTest : public PlayTest {
 protected:
  // Two attempts of a few hundred frames each: every builder, attempt reset
  // and action the records reach in that time runs with their words.
  void Play(const TestScreen& screen) {
    Load(screen);
    PlayTwoAttempts();
  }
  void PlayTwoAttempts() {
    Frames(300);
    NewAttempt();
    Frames(300);
  }
};

TEST_F(FarRecordWordsTest, MainRoadRecordsAtTheEndsOfTheRange) {
  TestScreen screen;
  screen.Heroine(kLow, kLow);
  screen.Gunk(kHigh, kHigh, 1);
  screen.Wall(kLow, kHigh);
  const int32_t low = screen.Add(kTypeFinish, kHigh, kLow, 4, {1});
  const int32_t high = screen.Add(kTypeFinish, kLow, kHigh, 4, {2});
  screen.Add(kTypeFinPad, kHigh, kHigh, 2, {});
  screen.Add(kTypeClock, kHigh, kLow, 6, {90, 22});
  screen.Add(kTypeKiller, kLow, kLow, 1, {INT32_MAX});
  Play(screen);
  // The finish's wall stands 22 rows above it, however high it is.
  EXPECT_EQ(Actor(low + 1)->GetY(), kLow - 22);
  EXPECT_EQ(Actor(high + 1)->GetY(), kHigh - 22);
}

TEST_F(FarRecordWordsTest, PoolAndDoorRecordsWithAnyCountOrDelay) {
  TestScreen screen;
  screen.Gunk(kLow, kLow, 2);
  // A pad whose count word is the lowest int lets one creature out and
  // closes, as a count of 0 or 1 does.
  const int32_t pad = screen.Add(kTypeGnkPad, 100, 148, 2, {INT32_MIN, 6, 10, 30});
  screen.Add(kTypeGnkPadWa, kHigh, kHigh, 2, {INT32_MAX, 21, 25, 15});
  screen.Add(kTypeGunkDrip, kLow, kHigh, 3, {INT32_MIN, 1});
  screen.Add(kTypeGunkDrip, kHigh, kLow, 3, {INT32_MAX, 1});
  screen.Add(kTypeTdPela, kHigh, kHigh, 3, {24});
  screen.Add(kTypeTdGunk, kLow, kLow, 3, {INT32_MIN, INT32_MAX, 1, 2, 6, 8});
  Load(screen);
  EXPECT_LT(FramesUntil([&] { return Actor(pad)->GetState() == kPadClosing; }, 200), 200);
  int32_t released = 0;
  for (int32_t i = 0; i < gunkPool->count; ++i) released += (*gunkPool)[i]->ready == 0;
  EXPECT_EQ(released, 1);
  PlayTwoAttempts();
}

TEST_F(FarRecordWordsTest, TransportRecordsAtTheEndsOfTheRange) {
  TestScreen screen;
  screen.Heroine(kHigh, kHigh);
  screen.Gunk(kLow, kLow, 2);
  screen.Add(kTypePortal, kLow, kLow, 3, {kHigh, kHigh, 1, 2, 1});
  screen.Add(kTypePortal, kHigh, kLow, 3, {kLow, kHigh, 2, 1, 2});
  screen.Add(kTypeChutEnt, kLow, kHigh, 3, {INT32_MIN, INT32_MAX});
  screen.Add(kTypeChutExt, kHigh, kHigh, 3, {8, 26});
  screen.Add(kTypePelaPad, kLow, kHigh, 2, {kHigh, kLow});
  screen.Add(kTypeStrtPad, kHigh, kLow, 2, {});
  Play(screen);
}

TEST_F(FarRecordWordsTest, LiftEnergyAndStepRecordsAtTheEndsOfTheRange) {
  TestScreen screen;
  screen.Heroine(kLow, kLow);
  // Stops nine levels above the highest cage and nine below the lowest.
  const int32_t up = screen.Add(kTypeElevator, kLow, kLow, 5, {2, 0, 0, 9, 0, 0, 0, 1, 2, 0, 0, 0, 9});
  const int32_t down = screen.Add(kTypeElevator, kHigh, kHigh, 5, {2, 0, 0, 9, 0, 0, 0, 1, 2, 0, 0, 0, 0});
  const int32_t recharger = screen.Add(kTypeEngyLzr, kHigh, kHigh, 3, {99, 26, kLow, kLow});
  screen.Add(kTypeEngyOut, kLow, kHigh, 3, {INT32_MAX, 1});
  screen.Add(kTypeSteps, kHigh, kLow, 3, {1, 1});
  screen.Add(kTypeSteps, kLow, kHigh, 3, {INT32_MIN, INT32_MAX});
  Play(screen);
  // The stop markers: the first stop's, then the second's three slots on.
  EXPECT_EQ(Actor(up + 1)->GetY(), kLow - 9 * kElevatorLevelHeight);
  EXPECT_EQ(Actor(up + 4)->GetY(), kLow);
  EXPECT_EQ(Actor(down + 1)->GetY(), kHigh);
  EXPECT_EQ(Actor(down + 4)->GetY(), kHigh + 9 * kElevatorLevelHeight);
  EXPECT_EQ(Actor(recharger)->GetY(), kLow - 9);
}

TEST_F(FarRecordWordsTest, ForceFieldRecordsAtTheEndsOfTheRange) {
  TestScreen screen;
  screen.Heroine(kLow, kHigh);
  screen.Gunk(kHigh, kLow, 1);
  screen.Add(kTypeFfVert, kHigh, kLow, 4, {INT32_MIN});
  screen.Add(kTypeFp1Ff, kLow, kHigh, 3, {26, 22, kHigh, kLow, 22});
  screen.Add(kTypeFp1Ff2, kHigh, kHigh, 3, {22, 23, kLow, kLow, kHigh, kHigh, 22, 0, 22});
  screen.Add(kTypeFp1Ff4, kLow, kLow, 3, {kLow, kHigh, kHigh, kLow, kLow, kLow, kHigh, kHigh, 22});
  screen.Add(kTypeFp2Ff, kHigh, kLow, 3, {kLow, kHigh, kHigh, kLow, 23, 22, 22});
  screen.Add(kTypeFp3Ff, kLow, kHigh, 3, {kHigh, kHigh, kLow, kLow, kHigh, kLow, 23, 0, 23});
  screen.Add(kTypeFp4Ff, kHigh, kHigh, 3, {kLow, kLow, kHigh, kLow, kLow, kHigh, kHigh, kHigh, 22, 22, 23});
  screen.Add(kTypeFt1Ff1, kLow, kLow, 3, {INT32_MAX, INT32_MIN, 2});
  screen.Add(kTypePelaEnt, kHigh, kHigh, 3, {});
  Play(screen);
}

TEST_F(FarRecordWordsTest, CreatureFixtureRecordsAtTheEndsOfTheRangeWithAnyDelay) {
  TestScreen screen;
  screen.Heroine(kHigh, kLow);
  screen.Add(kTypeDripTp1, kLow, kLow, 3, {INT32_MIN, 6});
  screen.Add(kTypeDripTp3, kHigh, kHigh, 3, {INT32_MAX, 6, INT32_MIN, 8, 0, 21});
  screen.Add(kTypeEdgeLr1, kLow, kLow, 4, {1, INT32_MIN});
  screen.Add(kTypeEdgeLr3, kHigh, kHigh, 4, {2, INT32_MAX, INT32_MIN, 0});
  screen.Add(kTypeProp1, kHigh, kLow, 3, {INT32_MIN, 6});
  screen.Add(kTypeProp3, kLow, kHigh, 3, {INT32_MAX, 6, INT32_MIN, 8, 0, 26});
  screen.Add(kTypeSentry1, kLow, kLow, 4, {kHigh, kHigh});
  screen.Add(kTypeSentry3, kHigh, kHigh, 4, {kLow, kLow, kHigh, kLow, kLow, kHigh});
  screen.Add(kTypeSentry4, kHigh, kLow, 4, {kLow, kHigh, INT32_MIN});
  screen.Add(kTypeGnkTPad, kLow, kHigh, 2, {kHigh, kLow, 5, 7, 6, 0});
  Play(screen);
}

}  // namespace
}  // namespace play_test
