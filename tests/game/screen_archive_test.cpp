// Reading screen blocks from the archive and laying out their records.
#include "game/screen_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "art/animation_table.h"

#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/game/loader_test_support.h"

namespace {

using namespace loader_test;

// Element type ids written as the first word of object records. The tests accept kWall with no
// parameter words, kClkPst with five, kGkPadSw with nine and kGunk with one, so these are the
// counts the type table expects.
constexpr int32_t kWall = 62;
constexpr int32_t kClkPst = 3;
constexpr int32_t kGkPadSw = 35;
constexpr int32_t kGunk = 32;

// SetUp starts each test from a known heroine slot count. TearDown closes any archive stream the
// test opened and clears the global ScreenDataFile, so a later test never reads a closed stream.
class ScreenArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { InitHeroineSlotCount(); }
  void TearDown() override {
    if (file_ != nullptr) std::fclose(file_);
    ScreenDataFile = nullptr;
  }
  // Keeps the stream in file_ so TearDown closes it, even when an assertion stops the test early.
  FILE* Open(const ScreenArchiveBuilder& archive) {
    file_ = archive.OpenStream();
    return file_;
  }
  // Copies the builder's words into words_, which lives as long as the fixture. It then lays them
  // out with the default checks, which include the builder check: an unregistered type is refused
  // through this path.
  ScreenDataError Layout(const ScreenBuilder& screen, ScreenLayout& layout) {
    const std::vector<int32_t> words = screen.Words();
    words_ = words;
    return LayOutScreenBlock(words_.data(), words_.size(), layout);
  }

  // Holds the element builders the layout checks against. Unregister(type) removes one of them, so
  // records of that type are refused.
  ScopedRecordingBuilders builders_;
  FILE* file_ = nullptr;
  std::vector<int32_t> words_;
};

TEST_F(ScreenArchiveTest, DirectoryIsBigEndianAndBlocksLittleEndian) {
  // Offsets above 255 and words whose bytes all differ: a swapped order in
  // either place reads another block or other words.
  ScreenBuilder a;
  a.SlotCount(0x00000102).Scenery(0x01020304, 0x05060708, 7, 0, 3);
  ScreenBuilder b;
  b.SlotCount(0x00000007).Scenery(-2, 0x00FF0100, 300, 1, 9);
  ScreenArchiveBuilder archive;
  archive.Gap(0x1FD).Screen(3, a).Screen(1, b).Entries(5);
  FILE* f = Open(archive);
  ASSERT_NE(f, nullptr);

  // Ten words: the slot count, the seven scenery words and the two-word end record.
  ScreenBlock block;
  ASSERT_EQ(ReadScreenBlock(f, 3, block), ScreenDataError::kNone);
  ASSERT_EQ(block.WordCount(), 10u);
  EXPECT_EQ(block.SlotCount(), 0x102);
  EXPECT_EQ(block.Words()[2], 0x01020304);
  EXPECT_EQ(block.Words()[3], 0x05060708);

  // The same ScreenBlock is reused. The second read must replace the first block's words, not
  // append to them.
  ASSERT_EQ(ReadScreenBlock(f, 1, block), ScreenDataError::kNone);
  EXPECT_EQ(block.SlotCount(), 7);
  // A negative word reads back with its sign, so block words are signed 32-bit values.
  EXPECT_EQ(block.Words()[2], -2);
  EXPECT_EQ(block.Words()[3], 0x00FF0100);
  EXPECT_EQ(block.Words()[4], 300);
}

// Each archive is damaged in a different way. ReadScreenBlock must return kRead for every one of
// them rather than hand back a block.
TEST_F(ScreenArchiveTest, ReadRefusesDamagedDirectoriesAndBlocks) {
  ScreenBuilder screen;
  screen.Scenery(0, 0, 1, 0, 0);
  const uint32_t blockBytes = uint32_t(screen.Bytes().size());
  struct Case {
    const char* what;
    ScreenArchiveBuilder archive;
    int32_t screen;
  };
  std::vector<Case> cases;
  // Screen 9 has no entry: the archive holds only screen 0.
  cases.push_back({"entry beyond the directory and the file", ScreenArchiveBuilder().Screen(0, screen), 9});
  cases.push_back({"negative screen number", ScreenArchiveBuilder().Screen(0, screen), -1});
  cases.push_back({"block runs past the end of the file",
                   ScreenArchiveBuilder().Screen(0, screen).Truncate(4), 0});
  // An offset near the 32-bit top with a valid length, far past the end of the stream.
  cases.push_back({"offset far outside the file",
                   ScreenArchiveBuilder().Screen(0, screen).RawEntry(0, 0xFFFFFFF0u, blockBytes), 0});
  // One byte short of the real length, so the length is not a multiple of four.
  cases.push_back({"length not whole words",
                   ScreenArchiveBuilder().Screen(0, screen).RawEntry(0, 8, blockBytes - 1), 0});
  cases.push_back({"empty block", ScreenArchiveBuilder().Screen(0, screen).RawEntry(0, 8, 0), 0});
  // A length near the 32-bit top, whole words but far larger than the file.
  cases.push_back({"huge length", ScreenArchiveBuilder().Screen(0, screen).RawEntry(0, 8, 0xFFFFFFFCu), 0});
  for (const Case& c : cases) {
    FILE* f = c.archive.OpenStream();
    ASSERT_NE(f, nullptr);
    ScreenBlock block;
    EXPECT_EQ(ReadScreenBlock(f, c.screen, block), ScreenDataError::kRead) << c.what;
    std::fclose(f);
  }
  ScreenBlock block;
  // A null stream is refused in the same way, with no read attempted.
  EXPECT_EQ(ReadScreenBlock(nullptr, 0, block), ScreenDataError::kRead);
}

TEST_F(ScreenArchiveTest, ShortBlockAtTheEndOfTheFileIsAccepted) {
  // 12 bytes: the slot count and an end record, nothing behind them.
  ScreenBuilder empty;
  empty.SlotCount(0);
  ScreenArchiveBuilder archive;
  archive.Screen(0, empty);
  ASSERT_EQ(empty.Bytes().size(), 12u);
  // ReadScreenSlotCount takes only a screen number and reads through the global ScreenDataFile.
  // The block's slot count of 0 comes back.
  ScreenDataFile = Open(archive);
  EXPECT_EQ(ReadScreenSlotCount(0), 0);
}

TEST_F(ScreenArchiveTest, EndRecordAtOnceHoldsNoRecords) {
  ScreenLayout layout;
  ScreenBuilder screen;
  // A default ScreenBuilder holds only the slot count and the end record. poolFirst of -1 means no
  // creature pool, and no slots are needed.
  ASSERT_EQ(Layout(screen, layout), ScreenDataError::kNone);
  EXPECT_TRUE(layout.records.empty());
  EXPECT_FALSE(layout.creaturePad);
  EXPECT_EQ(layout.poolFirst, -1);
  EXPECT_EQ(layout.slotsNeeded, 0);
}

TEST_F(ScreenArchiveTest, OnlyWordOneOfARecordStartEndsTheBlock) {
  ScreenLayout layout;
  ScreenBuilder screen;
  // -999 as a parameter word, as word 0 of a record, as a rank word and as
  // a layer word: none of them ends the block.
  screen.RecordWord0(-999)
      .Object(kGunk, 5, 6, 2, {-999})
      .Scenery(7, 8, 1, 0, -999)
      .Object(kWall, 8, 9, -999, {});
  ASSERT_EQ(Layout(screen, layout), ScreenDataError::kNone);
  // Three records, the gunk object, the scenery and the wall, are all read past their -999 words.
  ASSERT_EQ(layout.records.size(), 3u);
  EXPECT_EQ(layout.records[0].params[0], -999);
  EXPECT_EQ(layout.records[1].record.rankOrCount, -999);
  EXPECT_EQ(layout.records[2].record.frameOrLayer, -999);
  EXPECT_EQ(layout.records[2].record.id, kWall);
}

TEST_F(ScreenArchiveTest, SceneryIsSevenWordsWhateverWordSixHolds) {
  ScreenLayout layout;
  ScreenBuilder screen;
  // 0x7FFFFF05 in word six would be a large count if it were read as one. Its low byte gives rank
  // 5, and the next record still starts seven words on.
  screen.Scenery(1, 2, 10, 0, 3).Scenery(3, 4, 11, 0, 0x7FFFFF05).Object(kWall, 5, 6, 0, {});
  ASSERT_EQ(Layout(screen, layout), ScreenDataError::kNone);
  ASSERT_EQ(layout.records.size(), 3u);
  EXPECT_EQ(layout.records[1].record.x, 3);
  EXPECT_EQ(layout.records[1].record.Rank(), 5);
  EXPECT_EQ(layout.records[2].record.id, kWall);
  // Scenery and walls take one slot each: slots 0, 1 and 2.
  EXPECT_EQ(layout.records[2].slot, 2);
}

TEST_F(ScreenArchiveTest, LayerAndRankComeFromTheLowByte) {
  struct Case {
    int32_t word;
    int8_t value;
  };
  // Only the low byte counts, and it is signed. 0x105 gives 5, 0xFF gives -1, 0x7FFFFF0C gives 12,
  // and -247 (0xFFFFFF09) gives 9.
  for (const Case& c : {Case{0x105, 5}, Case{0xFF, -1}, Case{0x7FFFFF0C, 12}, Case{-247, 9}}) {
    ScreenLayout layout;
    ScreenBuilder screen;
    screen.Object(kWall, 0, 0, c.word, {}).Scenery(0, 0, 1, 0, c.word);
    ASSERT_EQ(Layout(screen, layout), ScreenDataError::kNone) << c.word;
    EXPECT_EQ(layout.records[0].record.Layer(), c.value) << c.word;
    EXPECT_EQ(layout.records[1].record.Rank(), c.value) << c.word;
  }
}

TEST_F(ScreenArchiveTest, SlotAccounting) {
  struct Case {
    const char* what;
    ScreenBuilder screen;
    std::vector<int32_t> slots;
    int32_t poolFirst;
    int32_t needed;
  };
  std::vector<Case> cases;
  // Scenery takes slot 0 and the heroine slot 1. The next scenery lands at 58, so the heroine
  // takes 57 slots, and 58 + 1 = 59 slots are needed.
  cases.push_back({"scenery, heroine, scenery",
                   ScreenBuilder().Scenery(0, 0, 1, 0, 1).Object(kTypePela, 0, 0, 5, {1, 0, 0, 0, 0}).Scenery(0, 0, 1, 0, 1),
                   {0, 1, 58}, -1, 59});
  cases.push_back({"heroine then wall",
                   ScreenBuilder().Object(kTypePela, 0, 0, 5, {1, 0, 0, 0, 0}).Object(kWall, 0, 0, 5, {}),
                   {0, 57}, -1, 58});
  // The wall lands at slot 6, so the clock post takes slots 0 to 5.
  cases.push_back({"a clock post takes six slots",
                   ScreenBuilder().Object(kClkPst, 0, 0, 5, {1, 2, 3, 4, 5}).Object(kWall, 0, 0, 5, {}),
                   {0, 6}, -1, 7});
  cases.push_back({"elevator without floors takes one slot",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Object(kWall, 0, 0, 5, {}),
                   {0, 1}, -1, 2});
  cases.push_back({"elevator with two floors, one side word zero, takes eight",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {2, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}).Object(kWall, 0, 0, 5, {}),
                   {0, 8}, -1, 9});
  cases.push_back({"a five-stop lift with two both-sided stops takes eighteen",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {5, 2, 0, 1, 2, 3, 9, 0, 1, 2, 0, 1, 3}).Object(kWall, 0, 0, 5, {}),
                   {0, 18}, -1, 19});
  // The pad takes slots 0 and 1 and the scenery slot 2. The pool starts at 3, after the last
  // record, and 43 - 3 = 40 pool slots are needed.
  cases.push_back({"creature pad: the pool follows the last record",
                   ScreenBuilder().Object(34, 0, 0, 5, {1, 2, 3, 4}).Scenery(0, 0, 1, 0, 1),
                   {0, 2}, 3, 43});
  // Type 36 also takes two slots (1 and 2) and brings the same 40-slot pool after the last record.
  cases.push_back({"walled pad counts too",
                   ScreenBuilder().Scenery(0, 0, 1, 0, 1).Object(36, 0, 0, 5, {1, 2, 3, 4}),
                   {0, 1}, 3, 43});
  // The switch pad takes four slots and no pool.
  cases.push_back({"a switch pad gets no pool",
                   ScreenBuilder().Object(kGkPadSw, 0, 0, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0}),
                   {0}, -1, 4});
  cases.push_back({"no records, no pool", ScreenBuilder(), {}, -1, 0});
  for (Case& c : cases) {
    ScreenLayout layout;
    ASSERT_EQ(Layout(c.screen, layout), ScreenDataError::kNone) << c.what;
    std::vector<int32_t> slots;
    for (const PlacedRecord& r : layout.records) slots.push_back(r.slot);
    EXPECT_EQ(slots, c.slots) << c.what;
    EXPECT_EQ(layout.poolFirst, c.poolFirst) << c.what;
    EXPECT_EQ(layout.slotsNeeded, c.needed) << c.what;
    // The builder's own count agrees with the layout's. Builders that write this count as word 0
    // therefore produce blocks that pass the slot check.
    EXPECT_EQ(c.screen.SlotsNeeded(), c.needed) << c.what;
  }
}

TEST_F(ScreenArchiveTest, MalformedBlocksAreRefused) {
  struct Case {
    const char* what;
    ScreenBuilder screen;
  };
  std::vector<Case> cases;
  cases.push_back({"no end record", ScreenBuilder().Scenery(0, 0, 1, 0, 1).NoEnd()});
  cases.push_back({"record cut short", ScreenBuilder().Raw({0, 1, 2, 3}).NoEnd()});
  cases.push_back({"only the slot count", ScreenBuilder().NoEnd()});
  cases.push_back({"negative parameter count", ScreenBuilder().ObjectWithCount(kWall, 0, 0, 0, -1, {})});
  cases.push_back({"parameter count past the block",
                   ScreenBuilder().ObjectWithCount(kWall, 0, 0, 0, 1000, {}).NoEnd()});
  cases.push_back({"parameter count differs from the type's", ScreenBuilder().Object(kWall, 0, 0, 0, {1})});
  cases.push_back({"type id 0", ScreenBuilder().Object(0, 0, 0, 0, {})});
  cases.push_back({"type id 64", ScreenBuilder().Object(64, 0, 0, 0, {})});
  cases.push_back({"negative type id", ScreenBuilder().Object(-3, 0, 0, 0, {})});
  cases.push_back({"animation id 338", ScreenBuilder().Scenery(0, 0, 338, 0, 1)});
  cases.push_back({"negative animation id", ScreenBuilder().Scenery(0, 0, -1, 0, 1)});
  cases.push_back({"negative start frame", ScreenBuilder().Scenery(0, 0, 1, -1, 1)});
  cases.push_back({"start frame beyond its animation",
                   ScreenBuilder().Scenery(0, 0, 10, AnimationTable[10].frameCount, 1)});
  // Two scenery records need two slots, but the count says one.
  cases.push_back({"slot count too small", ScreenBuilder().Scenery(0, 0, 1, 0, 1).Scenery(0, 0, 1, 0, 1).SlotCount(1)});
  // The pad alone needs 2 + 40 = 42 slots, so a count of 2 leaves out the pool.
  cases.push_back({"slot count without the pool",
                   ScreenBuilder().Object(34, 0, 0, 5, {1, 2, 3, 4}).SlotCount(2)});
  cases.push_back({"negative slot count", ScreenBuilder().SlotCount(-5)});
  // 20000 is the value the loader gives HeroineSlot on screens without a heroine. The slot count
  // must stay below it.
  cases.push_back({"slot count reaching the no-heroine slot", ScreenBuilder().SlotCount(20000)});
  cases.push_back({"creature pad whose pool is not built", ScreenBuilder().Object(34, 0, 0, 5, {1, 2, 3, 4})});
  // An entrance is refused unless the screen also holds a heroine record.
  cases.push_back({"entrance without heroine", ScreenBuilder().Object(kTypePelaEnt, 0, 0, 5, {})});
  cases.push_back({"elevator side count does not match its floors",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}).SlotCount(20)});
  cases.push_back({"elevator with more floors than side words",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {7, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}).SlotCount(100)});
  cases.push_back({"elevator with negative floors",
                   ScreenBuilder().Object(kTypeElevator, 0, 0, 5, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).SlotCount(10)});
  // Lifts that cannot be played: a sixth stop would read a side word as its
  // level; a side word outside 0..2 sends boarding and halting to another
  // object; without a top and a bottom stop (one stop, one level, or a level
  // outside 0..9) a ride never halts.
  const struct {
    const char* what;
    std::vector<int32_t> words;
  } lifts[] = {
      {"six stops", {6, 0, 0, 1, 2, 3, 4, 1, 1, 1, 1, 1, 5}},
      {"side word 3", {2, 0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 0, 0}},
      {"side word -1", {2, 1, 0, 1, 0, 0, 0, -1, 0, 0, 0, 0, 0}},
      {"one stop", {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"three stops on one level", {3, 0, 4, 4, 4, 0, 0, 1, 2, 1, 0, 0, 4}},
      {"level 10", {2, 0, 0, 10, 0, 0, 0, 1, 2, 0, 0, 0, 0}},
      {"level -1", {2, 0, -1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 1}},
  };
  for (const auto& lift : lifts) {
    cases.push_back({lift.what, ScreenBuilder().Object(kTypeElevator, 0, 0, 5, lift.words).SlotCount(40)});
    // Each lift is also checked on its own. A non-empty problem text from ElevatorRecordProblem is
    // what refuses it.
    EXPECT_NE(ElevatorRecordProblem(lift.words.data(), int32_t(lift.words.size())), "") << lift.what;
  }
  for (Case& c : cases) {
    // This case is found by its description. The pool builder is removed only for it and restored
    // to RecordingPoolBuilder afterwards, so later cases still have a builder.
    const bool unbuiltPool = std::string(c.what).find("pool is not built") != std::string::npos;
    if (unbuiltPool) CreaturePool.build = nullptr;
    ScreenLayout layout;
    EXPECT_EQ(Layout(c.screen, layout), ScreenDataError::kRead) << c.what;
    if (unbuiltPool) CreaturePool.build = &RecordingPoolBuilder;
  }
}

TEST_F(ScreenArchiveTest, PositionsOutsideTheScreenRangeAreRefused) {
  // Near the 32-bit limits a position overflows the draw pass's page test
  // and the moves; just outside the range is refused like them.
  const int32_t refused[] = {INT32_MAX, INT32_MAX - 5, INT32_MIN, INT32_MIN + 5,
                             kMaxScreenPosition + 1, kMinScreenPosition - 1};
  for (const int32_t p : refused) {
    ScreenLayout layout;
    EXPECT_EQ(Layout(ScreenBuilder().Scenery(p, 0, 1, 0, 1), layout), ScreenDataError::kRead) << "scenery x " << p;
    EXPECT_EQ(Layout(ScreenBuilder().Scenery(0, p, 1, 0, 1), layout), ScreenDataError::kRead) << "scenery y " << p;
    EXPECT_EQ(Layout(ScreenBuilder().Object(kWall, p, 0, 5, {}), layout), ScreenDataError::kRead) << "object x " << p;
    EXPECT_EQ(Layout(ScreenBuilder().Object(kWall, 0, p, 5, {}), layout), ScreenDataError::kRead) << "object y " << p;
  }
  // The off-screen starts the elements use, and both ends of the range.
  const int32_t accepted[] = {kMinScreenPosition, -10, 0, 319, 330, kMaxScreenPosition};
  for (const int32_t p : accepted) {
    ScreenLayout layout;
    EXPECT_EQ(Layout(ScreenBuilder().Scenery(p, p, 1, 0, 1).Object(kWall, p, p, 5, {}), layout),
              ScreenDataError::kNone)
        << p;
  }
}

// frameCount - 1 is the last valid start frame. frameCount itself is refused in the malformed
// cases.
TEST_F(ScreenArchiveTest, LastFrameOfAnAnimationIsAValidStart) {
  ScreenLayout layout;
  ScreenBuilder screen;
  screen.Scenery(0, 0, 10, AnimationTable[10].frameCount - 1, 1);
  EXPECT_EQ(Layout(screen, layout), ScreenDataError::kNone);
}

TEST_F(ScreenArchiveTest, EntranceWithItsHeroineIsAccepted) {
  for (bool entranceFirst : {true, false}) {
    ScreenBuilder screen;
    if (entranceFirst) screen.Object(kTypePelaEnt, 0, 0, 5, {});
    screen.Object(kTypePela, 0, 0, 5, {1, 0, 0, 0, 0});
    if (!entranceFirst) screen.Object(kTypePelaEnt, 0, 0, 5, {});
    ScreenLayout layout;
    EXPECT_EQ(Layout(screen, layout), ScreenDataError::kNone);
    // 60 slots: three for the entrance and 57 for the heroine, whichever comes first.
    EXPECT_EQ(layout.slotsNeeded, 60);
  }
}

TEST_F(ScreenArchiveTest, TypesWithoutABuilderAreRefused) {
  builders_.Unregister(kWall);
  ScreenLayout layout;
  EXPECT_EQ(Layout(ScreenBuilder().Object(kWall, 0, 0, 5, {}), layout), ScreenDataError::kRead);
  // Types that build nothing are accepted all the same.
  EXPECT_EQ(Layout(ScreenBuilder().Object(kClkPst, 0, 0, 5, {1, 2, 3, 4, 5}), layout), ScreenDataError::kNone);
  // Checked as data only, the missing builder does not count.
  const std::vector<int32_t> words = ScreenBuilder().Object(kWall, 0, 0, 5, {}).Words();
  // The fourth argument turns the builder check off, so the wall passes without a builder.
  EXPECT_EQ(LayOutScreenBlock(words.data(), words.size(), layout, false), ScreenDataError::kNone);
  CreaturePool.build = nullptr;
  const std::vector<int32_t> pad = ScreenBuilder().Object(34, 0, 0, 5, {1, 2, 3, 4}).Words();
  // With the pool builder removed, the builder check refuses the creature pad. The data-only check
  // accepts it and still places the pool at slot 2, right after the pad's two slots.
  EXPECT_EQ(LayOutScreenBlock(pad.data(), pad.size(), layout, true), ScreenDataError::kRead);
  EXPECT_EQ(LayOutScreenBlock(pad.data(), pad.size(), layout, false), ScreenDataError::kNone);
  EXPECT_EQ(layout.poolFirst, 2);
}

// A record check that refuses a finish whose word is 7.
std::string RefuseSeven(const int32_t* params, int32_t count) {
  return count == 1 && params[0] == 7 ? "seven" : "";
}

TEST_F(ScreenArchiveTest, ARecordItsElementRefusesIsRefused) {
  // SetElementRecordCheck returns the check it replaces. It is saved here and put back at the end,
  // so other tests see the real finish check.
  const ElementRecordCheck saved = SetElementRecordCheck(kTypeFinish, &RefuseSeven);
  ScreenLayout layout;
  EXPECT_EQ(Layout(ScreenBuilder().Object(kTypeFinish, 0, 0, 5, {7}), layout), ScreenDataError::kRead);
  EXPECT_EQ(Layout(ScreenBuilder().Object(kTypeFinish, 0, 0, 5, {1}), layout), ScreenDataError::kNone);
  EXPECT_EQ(CheckElementRecord(kTypeFinish, std::vector<int32_t>{7}.data(), 1), "seven");
  // A type id outside the table has no check and reports no problem.
  EXPECT_EQ(CheckElementRecord(64, nullptr, 0), "");
  EXPECT_EQ(SetElementRecordCheck(0, &RefuseSeven), nullptr);
  SetElementRecordCheck(kTypeFinish, saved);
}

// Google Test runs suites whose names end in DeathTest before the others.
class ScreenArchiveDeathTest : public ScreenArchiveTest {};

TEST_F(ScreenArchiveDeathTest, DamagedScreensEndTheProgram) {
  // The threadsafe style re-runs the test binary for each death statement, so the forked child
  // starts from a clean process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Screen n of the archive is damaged case n; screen 0 is whole.
  ScreenArchiveBuilder archive;
  // Screen 0 is valid so the first read succeeds and shows the archive itself is readable.
  archive.Screen(0, ScreenBuilder().Scenery(0, 0, 1, 0, 1))
      .Screen(1, ScreenBuilder().Scenery(0, 0, 1, 0, 1).NoEnd())                  // does not end
      .Screen(2, ScreenBuilder().ObjectWithCount(kWall, 0, 0, 0, -1, {}))          // negative count
      .Screen(3, ScreenBuilder().ObjectWithCount(kWall, 0, 0, 0, 99, {}).NoEnd())  // count past the block
      .ScreenBytes(4, {0, 0, 0, 0, 0, 0, 0, 0, 0x19, 0xFC, 0xFF})                 // not whole words
      .RawEntry(5, 0x7FFFFFF0u, 12)                                               // entry outside the file
      .Screen(6, ScreenBuilder().Object(64, 0, 0, 0, {}))                          // unknown type
      .Screen(7, ScreenBuilder().Object(kGunk, 0, 0, 0, {}))                       // not built (below)
      .Screen(8, ScreenBuilder().Scenery(0, 0, 338, 0, 1))                         // animation id
      .Screen(9, ScreenBuilder().Scenery(0, 0, 10, AnimationTable[10].frameCount, 1))  // start frame
      .Screen(10, ScreenBuilder().Scenery(0, 0, 1, 0, 1).Object(kWall, 0, 0, 0, {}).SlotCount(1))
      .Screen(11, ScreenBuilder().ObjectWithCount(kWall, 0, 0, 0, 1, {0}))         // count differs
      .Screen(12, ScreenBuilder().Object(kTypePelaEnt, 0, 0, 0, {}).SlotCount(3))  // no heroine
      .Screen(13, ScreenBuilder().Scenery(INT32_MAX - 8, 0, 1, 0, 1))              // position
      .Screen(14, ScreenBuilder().Object(kWall, 0, INT32_MIN, 0, {}));              // position
  ScreenDataFile = Open(archive);
  // Gunk is unregistered only after the archive is built, so screen 7 is well formed as data but
  // its type has no builder.
  builders_.Unregister(kGunk);
  ExitingServices services;
  SetGameServices(&services);
  // Screen 0 holds one scenery record and so reports a slot count of 1.
  EXPECT_EQ(ReadScreenSlotCount(0), 1);
  // Screens 1 to 14 are damaged and screen 15 has no entry. With the test's ExitingServices
  // installed, each one must end the child with code 255 and exactly this line on stderr.
  for (int32_t screen = 1; screen <= 15; ++screen) {
    EXPECT_EXIT(ReadScreenSlotCount(screen), ::testing::ExitedWithCode(255), "^Error reading PUD file\n$")
        << screen;
  }
  SetGameServices(nullptr);
}

}  // namespace
