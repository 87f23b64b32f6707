// The data tool and the game agree on screens: what `kdzdata pack` stores,
// `kdzdata validate` passes exactly when the game's own loader lays out every
// record of the block, and unpacking a screen archive and packing it again
// gives the same bytes, or pack refuses the line it cannot store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "tests/fixtures/read_bytes.h"
#include "game/challenge_tables.h"
#include "game/screen_archive.h"
#include "tools/archive_commands.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"

using namespace kdzdata;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kScreen = 120;  // neither played nor the interlude
constexpr int32_t kLiftSlots = 17;

ScreenSourceRecord Record(const std::string& line) {
  std::string why;
  auto s = ParseScreenSource("screen 0\n" + line + "\n", &why);
  EXPECT_TRUE(s) << why;
  return s ? s->records.at(0) : ScreenSourceRecord{};
}

// Lifts of five stops, one of them open to both sides, then backdrop pieces
// of one slot each.
ScreenSource Screen(int lifts, int pieces, int32_t number = kScreen) {
  ScreenSource s;
  s.number = number;
  s.records.assign(size_t(lifts), Record("object ELEVATOR 150 82 5 5 1 4 3 2 1 0 1 2 0 1 2 0"));
  s.records.insert(s.records.end(), size_t(pieces), Record("scenery 46 10 20"));
  return s;
}

// With its slot count given, as unpack writes a screen: the records start on
// line 3.
ScreenSource WithEndMarkerAsX(ScreenSource s, size_t record) {
  s.records.at(record).x = kScreenEndMarker;
  s.slotCount = ScreenSlotsNeeded(s);
  return s;
}

ScreenSource WithSlotCount(ScreenSource s, int32_t slots) {
  s.slotCount = slots;
  return s;
}

struct Case {
  const char* name;
  ScreenSource screen;
  const char* packRefusal;  // a part of pack's one-line refusal; null when it stores the screen
  const char* problem;      // a part of what validate finds; null when the screen is valid
};

const fs::path kScratch = fs::temp_directory_path() / ("kdzdata_agree_" + std::to_string(::getpid()));

std::string Scratch(const std::string& name) {
  const fs::path p = kScratch / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

void Write(const std::string& path, const std::string& text) {
  ASSERT_TRUE(ReplaceWholeFile(path, Bytes(text.begin(), text.end()))) << path;
}

// The archive pack would write for the screen, had it not refused it.
Bytes StoredAsItStands(const ScreenSource& screen) {
  ScreenSource empty;
  empty.number = 0;
  std::vector<Bytes> items(size_t(screen.number) + 1, EncodeScreenBlock(empty));
  items.back() = EncodeScreenBlock(screen);
  return PackPudArchive(items, true);
}

std::string ProblemsOfScreen(const Bytes& archive, int32_t n) {
  Problems all, mine;
  CheckScreenArchive(archive, all);
  const std::string head = "scrndata.pud screen " + std::to_string(n);
  for (const Problem& p : all)
    if (p.where == head || p.where.rfind(head + " ", 0) == 0) mine.push_back(p);
  return FormatProblems(mine);
}

// The game's loader reading screen n of the archive file: whether it lays
// the block out, and how many records it then reads.
bool GameLaysOutEveryRecord(const std::string& path, int32_t n, size_t records) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  ScreenBlock block;
  ScreenLayout layout;
  const bool laidOut = ReadScreenBlock(file, n, block) == ScreenDataError::kNone &&
                       LayOutScreenBlock(block.Words(), block.WordCount(), layout) == ScreenDataError::kNone;
  std::fclose(file);
  return laidOut && layout.records.size() == records;
}

}  // namespace

TEST(ScreenToolAgreesWithTheGame, PackValidateAndTheLoaderCaseByCase) {
  PrepareElementTypes();
  const int lifts = (kMaxScreenSlots - 1) / kLiftSlots;
  const int pieces = kMaxScreenSlots - 1 - lifts * kLiftSlots;  // 19,999 slots in all
  const Case cases[] = {
      {"19,999 slots", Screen(lifts, pieces), nullptr, nullptr},
      {"20,000 slots", Screen(lifts, pieces + 1), nullptr,
       "20000 slots: the game's loader refuses a screen of 20000 slots or more"},
      {"slot count 20,000", WithSlotCount(Screen(0, 1), kMaxScreenSlots), nullptr, "refuses a screen of 20000"},
      {"end marker as x in the middle", WithEndMarkerAsX(Screen(2, 2), 1),
       "screen_120.scr: line 4: x of -999 is the record block's end marker and cannot be stored",
       "record 1: x of -999 ends the block here: the game never reads this record or the 2 after it"},
      {"end marker as x last", WithEndMarkerAsX(Screen(2, 2), 3), "line 6: x of -999",
       "record 3: x of -999 ends the block here: the game never reads this record\n"},
      {"the last challenge record", Screen(1, 1, 149), nullptr, nullptr},
      {"past the challenge records", Screen(1, 1, 150), "line 1: screen 150 outside 0..149", nullptr},
      {"screen 2147483647", Screen(1, 1, INT32_MAX),
       "screen_2147483647.scr: line 1: screen 2147483647 outside 0..149, the game's challenge records", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sources = Scratch("sources"), packed = Scratch("packed") + "/scrndata.pud";
    char name[32];
    std::snprintf(name, sizeof name, "screen_%03d.scr", c.screen.number);
    Write(sources + "/" + name, FormatScreenSource(c.screen));
    std::string why;
    const int packing = PackArchive(ArchiveKind::Screens, sources, packed, why);
    if (c.packRefusal != nullptr) {
      EXPECT_EQ(packing, 1);
      EXPECT_NE(why.find(c.packRefusal), std::string::npos) << why;
      EXPECT_EQ(why.find('\n'), std::string::npos) << why;
      EXPECT_FALSE(fs::exists(packed));
      // A number past the records has no archive; a refused record is
      // stored as it stands, as another program might have.
      if (c.screen.number >= kChallengeRecordCount) continue;
      ASSERT_TRUE(ReplaceWholeFile(packed, StoredAsItStands(c.screen)));
    } else {
      ASSERT_EQ(packing, 0) << why;
    }
    Bytes archive;
    ASSERT_TRUE(fixtures::ReadBytes(packed, archive));

    const std::string problems = ProblemsOfScreen(archive, c.screen.number);
    if (c.problem == nullptr) EXPECT_EQ(problems, "");
    else EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    // validate passes exactly what the game loads whole
    EXPECT_EQ(problems.empty(), GameLaysOutEveryRecord(packed, c.screen.number, c.screen.records.size()));

    // Unpacked and packed again: the same bytes, or the same refusal.
    const std::string unpacked = Scratch("unpacked"), repacked = Scratch("repacked") + "/scrndata.pud";
    ASSERT_EQ(UnpackArchive(packed, unpacked, why), 0) << why;
    if (c.packRefusal != nullptr) {
      EXPECT_EQ(PackArchive(ArchiveKind::Screens, unpacked, repacked, why), 1);
      EXPECT_NE(why.find(c.packRefusal), std::string::npos) << why;
      continue;
    }
    ASSERT_EQ(PackArchive(ArchiveKind::Screens, unpacked, repacked, why), 0) << why;
    Bytes again;
    ASSERT_TRUE(fixtures::ReadBytes(repacked, again));
    EXPECT_TRUE(again == archive);
  }
  fs::remove_all(kScratch);
}
