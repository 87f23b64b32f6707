/*
 * Builds the challenge table and the position order at compile time. Every record starts from a
 * default, five records get their own values, and their titles come from ChallengeTitleTexts. The
 * order holds 22 leading record numbers, 33 for positions 22 to 78, and 0 past that. Macros then
 * expand both constexpr arrays into the exported const arrays, element by element. The file also
 * holds the goal sentences and the praise words that NextPraiseWord cycles through.
 */
#include "game/challenge_tables.h"

#include <array>
#include <cstring>

#include "data/challenge_titles.h"

namespace {

// Rows that no path of the game reads carry the default values.
constexpr ChallengeRecord kDefaultRecord = {"", 1, 4, 3, 0, {0, 0, 0}, 3, 6};

// At most 39 characters are copied into the zero-filled title, so the title stays zero-terminated.
constexpr ChallengeRecord WithTitle(ChallengeRecord record, const char* title) {
  for (int i = 0; i < 39 && title[i] != 0; ++i) record.title[i] = title[i];
  return record;
}

// The first matching entry wins; a record with no entry gets an empty title.
constexpr const char* TitleOf(int record) {
  for (const ChallengeTitleText& t : ChallengeTitleTexts) {
    if (t.record == record) return t.title;
  }
  return "";
}

constexpr std::array<ChallengeRecord, kChallengeRecordCount> BuildTable() {
  std::array<ChallengeRecord, kChallengeRecordCount> table{};
  for (auto& row : table) row = kDefaultRecord;
  // The records the five positions play.
  table[49] = WithTitle({"", 1, 4, 5, 1, {0, 0, 0}, 2, 89}, TitleOf(49));
  table[25] = WithTitle({"", 2, 2, 10, 1, {7, 0, 0}, 4, 29}, TitleOf(25));
  table[19] = WithTitle({"", 2, 5, 10, 2, {7, 12, 0}, 4, 80}, TitleOf(19));
  table[78] = WithTitle({"", 5, 2, 15, 2, {7, 14, 0}, 1, 14}, TitleOf(78));
  table[45] = WithTitle({"", 7, 3, 15, 1, {10, 0, 0}, 3, 64}, TitleOf(45));
  return table;
}

constexpr std::array<ChallengeRecord, kChallengeRecordCount> kTable = BuildTable();

constexpr std::array<int32_t, kChallengeRecordCount> BuildOrder() {
  std::array<int32_t, kChallengeRecordCount> order{};
  // The first five entries, 49, 25, 19, 78 and 45, match the five records built above; later ones
  // such as 98 name default records.
  constexpr int32_t head[22] = {49, 25, 19, 78, 45, 98, 71, 50, 19, 54, 72,
                                25, 68, 78, 76, 36, 2,  29, 90, 3,  38, 99};
  for (int i = 0; i < 22; ++i) order[std::size_t(i)] = head[i];
  for (int i = 22; i <= 78; ++i) order[std::size_t(i)] = 33;
  return order;
}

constexpr std::array<int32_t, kChallengeRecordCount> kOrder = BuildOrder();

// The build fails on any title longer than 29 characters, the width that FormatChallengeRow pads
// and cuts titles to.
static_assert([] {
  for (const ChallengeTitleText& t : ChallengeTitleTexts) {
    int n = 0;
    while (t.title[n] != 0) ++n;
    if (n > 29) return false;
  }
  return true;
}(), "challenge titles have at most 29 characters");

}  // namespace

#define KDZ_SOURCE kTable
// KDZ_ROW10(n) expands to elements n to n + 9, so 15 uses cover all 150; KDZ_SOURCE is redefined
// before the second array so that the same macros read kOrder.
const ChallengeRecord ChallengeTable[kChallengeRecordCount] = {
#define KDZ_ROW(n) KDZ_SOURCE[n]
#define KDZ_ROW10(n) KDZ_ROW(n), KDZ_ROW(n + 1), KDZ_ROW(n + 2), KDZ_ROW(n + 3), KDZ_ROW(n + 4), \
    KDZ_ROW(n + 5), KDZ_ROW(n + 6), KDZ_ROW(n + 7), KDZ_ROW(n + 8), KDZ_ROW(n + 9)
    KDZ_ROW10(0),   KDZ_ROW10(10),  KDZ_ROW10(20),  KDZ_ROW10(30),  KDZ_ROW10(40),
    KDZ_ROW10(50),  KDZ_ROW10(60),  KDZ_ROW10(70),  KDZ_ROW10(80),  KDZ_ROW10(90),
    KDZ_ROW10(100), KDZ_ROW10(110), KDZ_ROW10(120), KDZ_ROW10(130), KDZ_ROW10(140),
};
#undef KDZ_SOURCE
#define KDZ_SOURCE kOrder
const int32_t ChallengeOrder[kChallengeRecordCount] = {
    KDZ_ROW10(0),   KDZ_ROW10(10),  KDZ_ROW10(20),  KDZ_ROW10(30),  KDZ_ROW10(40),
    KDZ_ROW10(50),  KDZ_ROW10(60),  KDZ_ROW10(70),  KDZ_ROW10(80),  KDZ_ROW10(90),
    KDZ_ROW10(100), KDZ_ROW10(110), KDZ_ROW10(120), KDZ_ROW10(130), KDZ_ROW10(140),
};
#undef KDZ_SOURCE
#undef KDZ_ROW10
#undef KDZ_ROW

const char GoalTextTable[kGoalTextCount][40] = {
    "TURN ALL PROXIMITY PANELS BLUE", "TURN ALL PROXIMITY PANELS RED!", "SEEK THE EXIT!",
    "JUST SURVIVE!",                  "TELEPORT OUT AT THE EXIT!",      "SEEK EXIT B4 TIME RUNS OUT!",
    "SEEK ANY EXIT!",                 "TELEPORT OUT ANY EXIT!",         "TELEPORT OUT B4 TIME RUNS OUT!",
    "GUNKS MUST ALL BE PUDDLED!",
};

const char PraiseTable[kPraiseWordCount][20] = {
    "YES!",     "ALL RIGHT!", "COOL!",      "YES SIR!",      "JAMMIN!",        "SWEET!",  "SLICK!",
    "AWESOME!", "FANTASTIC!", "WAY COOL!",  "GREAT!",        "COLOSSAL!",      "MOMENTOUS!",
    "OUTSTANDING!", "SUPERB!", "JUST SMASHING!", "CHOICE!",  "SWELL!",         "A-1!",    "SUPER",
    "POODLE!",  "!@#% YA!",   "PHEW!",      "OH-YAH!",       "NIFTY!",
};

int32_t PraiseIndex = 0;

const char* NextPraiseWord() {
  PraiseIndex = PraiseIndex + 1;
  // Index 24 advances to 25 and wraps to 0, giving "YES!"; since the index starts at 0, the first
  // call returns "ALL RIGHT!".
  if (PraiseIndex >= kPraiseWordCount || PraiseIndex < 0) PraiseIndex = 0;
  return PraiseTable[PraiseIndex];
}

const ChallengeRecord& ChallengeAt(int32_t position) {
  // An out-of-range position or record falls back to 0: position 100 reads order entry 0, which is
  // record 0, a default record.
  if (position < 0 || position >= kChallengeRecordCount) position = 0;
  int32_t record = ChallengeOrder[position];
  if (record < 0 || record >= kChallengeRecordCount) record = 0;
  return ChallengeTable[record];
}
