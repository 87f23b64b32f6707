// Our screen text form and its blocks.
#include <gtest/gtest.h>

#include <utility>

#include "game/element_type_table.h"
#include "tools/game_tables.h"
#include "tools/screen_source.h"

using namespace kdzdata;

namespace {

ScreenSource Parse(const std::string& text) {
  std::string why;
  auto s = ParseScreenSource(text, &why);
  EXPECT_TRUE(s) << why;
  return s.value_or(ScreenSource{});
}

int32_t Word(const Bytes& b, size_t i) { return int32_t(GetLe32(&b[4 * i])); }

}  // namespace

TEST(ScreenSource, BlockHoldsSlotCountRecordsAndEndRecord) {
  PrepareElementTypes();
  ScreenSource s = Parse(
      "screen 49\n"
      "scenery 46 10 20 frame 0 rank 3\n"
      "object PELA 40 100 5 0 10 5 0 0\n"
      "object WALL 0 0 4\n");
  Bytes b = EncodeScreenBlock(s);
  EXPECT_EQ(Word(b, 0), 1 + 57 + 1);
  // scenery record: x, y, animation, frame, kind 0, rank
  EXPECT_EQ(Word(b, 2), 10);
  EXPECT_EQ(Word(b, 4), 46);
  EXPECT_EQ(Word(b, 6), 0);
  EXPECT_EQ(Word(b, 7), 3);
  // object record: type 30, kind 1, five parameters
  EXPECT_EQ(Word(b, 11), kTypePela);
  EXPECT_NE(Word(b, 13), 0);
  EXPECT_EQ(Word(b, 14), 5);
  EXPECT_EQ(Word(b, 16), 10);
  // end record after the wall, and at least 20 bytes in any block
  EXPECT_EQ(Word(b, 20 + 7 + 1), -999);
  EXPECT_GE(b.size(), 20u);
}

TEST(ScreenSource, CreaturePadAddsThePoolAndElevatorItsFloors) {
  PrepareElementTypes();
  ScreenSource pad = Parse("screen 1\nobject GNKPAD 0 0 5 3 21 10 0\n");
  EXPECT_EQ(ScreenSlotsNeeded(pad), 2 + 40);
  ScreenSource lift = Parse("screen 1\nobject ELEVATOR 0 0 5 2 1 0 0 0 0 0 1 0 0 0 0 0\n");
  EXPECT_EQ(ScreenSlotsNeeded(lift), 1 + 3 * 2 + 1);
}

TEST(ScreenSource, DecodeGivesBackTheRecords) {
  PrepareElementTypes();
  ScreenSource s = Parse("screen 25\nscenery 268 0 0 rank 0\nobject GUNK 130 143 5 1\nobject CLOCK 145 4 4 45 23\n");
  auto back = DecodeScreenBlock(EncodeScreenBlock(s), 25, nullptr);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->records.size(), 3u);
  EXPECT_EQ(back->records[2].params, (std::vector<int32_t>{45, 23}));
  EXPECT_EQ(EncodeScreenBlock(*back), EncodeScreenBlock(s));
  // and through the text form again
  auto again = ParseScreenSource(FormatScreenSource(*back), nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(EncodeScreenBlock(*again), EncodeScreenBlock(s));
}

TEST(ScreenSource, ParameterWordsOfMinus999DoNotEndTheBlock) {
  PrepareElementTypes();
  ScreenSource s = Parse("screen 3\nobject CLOCK 10 10 4 -999 -999\nobject WALL 0 0 4\n");
  auto back = DecodeScreenBlock(EncodeScreenBlock(s), 3, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->records.size(), 2u);
}

TEST(ScreenSource, DamagedBlocksAreRefused) {
  PrepareElementTypes();
  Bytes b = EncodeScreenBlock(Parse("screen 3\nobject CLOCK 10 10 4 5 22\n"));
  std::string why;
  Bytes noEnd(b.begin(), b.end() - 28);  // end record gone
  EXPECT_FALSE(DecodeScreenBlock(noEnd, 3, &why));
  Bytes longCount = b;
  longCount[4 * 7] = 100;  // word 6 of the record: 100 parameter words
  EXPECT_FALSE(DecodeScreenBlock(longCount, 3, &why));
  EXPECT_NE(why.find("runs past"), std::string::npos) << why;
  EXPECT_FALSE(DecodeScreenBlock(Bytes{1, 2, 3}, 3, &why));
  Bytes trailing = b;
  PutLe32(trailing, 0);  // a word after the end record, which no record can hold
  EXPECT_FALSE(DecodeScreenBlock(trailing, 3, &why));
  EXPECT_NE(why.find("goes on past its end record at word 10"), std::string::npos) << why;
}

TEST(ScreenSource, SourceErrorsNameTheirLine) {
  std::string why;
  EXPECT_FALSE(ParseScreenSource("screen 4\nobject NOSUCH 1 2 3\n", &why));
  EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  EXPECT_FALSE(ParseScreenSource("scenery 1 2 3\n", &why));
  EXPECT_FALSE(ParseScreenSource("screen 4\nscenery 1 2 3 frame\n", &why));
  // what no archive entry holds: a number past the challenge records, the
  // end marker as a position
  const std::pair<const char*, const char*> unstorable[] = {
      {"screen -1\n", "line 1: screen -1 outside 0..149"},
      {"screen 150\n", "line 1: screen 150 outside 0..149"},
      {"screen 4\n\nscenery 1 -999 3\n", "line 3: x of -999"},
      {"screen 4\nobject WALL 0 0 3\nobject WALL -999 0 3\n", "line 3: x of -999"}};
  for (auto [text, refusal] : unstorable) {
    EXPECT_FALSE(ParseScreenSource(text, &why)) << text;
    EXPECT_NE(why.find(refusal), std::string::npos) << text << why;
  }
}
