// Winning runs of the five challenges, recorded as input scripts, replayed
// through the real kdz on the free data set built into the game folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/player_records.h"
#include "launcher/guard_words.h"
#include "tests/fixtures/process_end.h"
#include "tests/program/program_runner.h"
#include "tests/program/records_changes.h"

namespace {

namespace fs = std::filesystem;

const char* const kArchives[] = {"image.pud",  "scrndata.pud", "intro.pud",   "presents.pud",
                                 "mensch.pud", "magoo.pud",    "tunebox.pud", "pukhpukh.pud"};

const fs::path kReplays = fs::path(KDZ_SOURCE_DIR) / "tests" / "program" / "replays";

std::vector<std::string> ReadLines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("kdz_replay_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path built = fs::path(KDZ_BINARY_DIR);
    fs::copy_file(built / "kdz", dir_ / "kdz");
    for (const char* name : kArchives) {
      const fs::path archive = built / "game" / name;
      ASSERT_TRUE(fs::exists(archive)) << archive << " is missing: build the data set (target data_set) first";
      fs::copy_file(archive, dir_ / name);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  ProgramOutcome Replay(const fs::path& script, const fs::path& frames = {}) {
    return RunProgramIn(dir_, dir_ / "kdz", {kGameGuardWord}, script, 120, frames);
  }

  // Slot 1 of the records file, which the runs name and play.
  bool FirstRecord(PlayerRecord& record) {
    std::ifstream in(dir_ / "hahork!.zup", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.size(), 9u * kPlayerRecordBytes);
    if (bytes.size() < static_cast<size_t>(kPlayerRecordBytes)) return false;
    DecodePlayerRecord(bytes.data(), record);
    return true;
  }

  fs::path dir_;
};

// The ticks of the pictures of a run: the first word of each line of a
// frame file, or of a list of ticks ('#' lines are notes).
std::vector<long> PictureTicks(const fs::path& p) {
  std::vector<long> ticks;
  for (const std::string& line : ReadLines(p)) {
    long tick = 0;
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%ld", &tick) == 1) ticks.push_back(tick);
  }
  return ticks;
}

TEST_F(ReplayTest, TheNewGameRunWinsEveryChallengeOnItsFirstAttempt) {
  const ProgramOutcome run = Replay(kReplays / "new_game_run.txt", dir_ / "frames.txt");
  // Its pictures come at the ticks they always came at: every change of
  // the page or the palette is one picture at the next refresh.
  const std::vector<long> expected = PictureTicks(kReplays / "new_game_run.picture_ticks");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(PictureTicks(dir_ / "frames.txt"), expected)
      << "the run's pictures came at other ticks; after recording the run or its screens again, "
         "scripts/record-picture-ticks records the new list";
  EXPECT_EQ(run.code, 0) << "9: the closing screens were not reached\n" << run.err;
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

  PlayerRecord r;
  ASSERT_TRUE(FirstRecord(r));
  EXPECT_STREQ(r.playerName, "A");
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(r.positionState[p], kPositionCompleted) << "challenge position " << p;
    EXPECT_EQ(r.positionTries[p], 0) << "challenge position " << p << " took more than one attempt";
  }
  EXPECT_EQ(r.lastPosition, 4);
}

// The same run up to the first challenge, without the shot at the guard and
// without the jumps from pad to pad (the box's refill is kept): she walks on
// to the wall before the exit and the guard catches her there, so the
// replay's win is its own.
TEST_F(ReplayTest, WithoutItsShotAndPadsTheFirstChallengeIsLost) {
  const std::vector<std::string> lines = ReadLines(kReplays / "new_game_run.txt");
  ASSERT_FALSE(lines.empty());
  std::ostringstream script;
  for (const std::string& line : lines) {
    int tick = 0;
    if (std::sscanf(line.c_str(), "%d", &tick) == 1) {
      if (tick >= 5000) break;
      const std::string key = line.substr(line.rfind(' ') + 1);
      if ((key == "space" || key == "down") && tick > 3600) continue;
    }
    script << line << "\n";
  }
  script << "6000 close\n";
  {
    std::ofstream out(dir_ / "script.txt");
    out << script.str();
  }
  const ProgramOutcome run = Replay(dir_ / "script.txt");
  EXPECT_EQ(run.code, 0) << run.err;
  PlayerRecord r;
  ASSERT_TRUE(FirstRecord(r));
  EXPECT_NE(r.positionState[0], kPositionCompleted);
  EXPECT_GE(r.positionTries[0], 1) << "the lost attempt is counted";
}

// The third challenge's clock leaves the run about four seconds to spare:
// the same run, with the walk from the lift to the exit upstairs started
// five seconds late (she waits in the cage, nothing else can reach her), is
// caught by the end of the count.
TEST_F(ReplayTest, TheThirdChallengeIsLostToTheClockWhenTheWalkStartsLate) {
  const std::vector<std::string> lines = ReadLines(kReplays / "new_game_run.txt");
  ASSERT_FALSE(lines.empty());
  std::ostringstream script;
  bool walkFound = false;
  for (const std::string& line : lines) {
    int tick = 0;
    if (std::sscanf(line.c_str(), "%d", &tick) == 1) {
      if (tick >= 9900) break;
      if (tick > 8500 && line.find(" right") != std::string::npos) {
        walkFound = true;
        script << tick + 700 << line.substr(line.find(' ')) << "\n";
        continue;
      }
    }
    script << line << "\n";
  }
  ASSERT_TRUE(walkFound);
  script << "11000 close\n";
  {
    std::ofstream out(dir_ / "script.txt");
    out << script.str();
  }
  const ProgramOutcome run = Replay(dir_ / "script.txt");
  EXPECT_EQ(run.code, 0) << run.err;
  PlayerRecord r;
  ASSERT_TRUE(FirstRecord(r));
  EXPECT_EQ(r.positionState[1], kPositionCompleted);
  EXPECT_NE(r.positionState[2], kPositionCompleted);
  EXPECT_GE(r.positionTries[2], 1) << "the attempt the clock ended is counted";
}

// Two games started in one folder a moment apart, as a player may start
// the game twice, each win the whole run in a slot of its own: whatever
// way their saves fall, every round ends with both slots won, the records
// file whole and nothing left beside it.
TEST_F(ReplayTest, TwoGamesInOneFolderEachKeepTheirOwnSlotsProgress) {
  const std::vector<std::string> lines = ReadLines(kReplays / "new_game_run.txt");
  const auto slotPick = std::find(lines.begin(), lines.end(), "1200 press 1");
  ASSERT_NE(slotPick, lines.end()) << "the run picks slot 1 at tick 1200";
  {
    std::ofstream second(dir_ / "second.txt");
    for (auto line = lines.begin(); line != lines.end(); ++line) {
      second << (line == slotPick ? "1200 press 2" : *line) << "\n";
    }
  }
  // The second game starts once the first has saved `apart` times, from at
  // once up to about half its run: its saves fall among the first one's in
  // other ways each round.
  for (const int apart : {0, 1, 2, 3, 4, 5, 6, 8}) {
    fs::remove(dir_ / "hahork!.zup");
    fs::remove(dir_ / "dodooby");
    RecordsChanges changes(dir_);
    const StartedProgram first =
        StartProgramIn(dir_, dir_ / "kdz", {kGameGuardWord}, kReplays / "new_game_run.txt", {}, "-first");
    const int firstEnded = fixtures::ProcessEnd(first.pid);
    int saves = 0;
    while (saves < apart) {
      const std::vector<bool> next = changes.Next(firstEnded);
      if (next.empty()) break;
      saves += int(std::count(next.begin(), next.end(), true));
    }
    close(firstEnded);
    EXPECT_GE(saves, apart) << "the first game ended before its save " << apart;
    const StartedProgram second =
        StartProgramIn(dir_, dir_ / "kdz", {kGameGuardWord}, dir_ / "second.txt", {}, "-second");
    for (const ProgramOutcome& run : {WaitForProgram(first, 120), WaitForProgram(second, 120)}) {
      EXPECT_EQ(run.code, 0) << apart << " saves apart\n" << run.err;
      EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    }
    std::ifstream in(dir_ / "hahork!.zup", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 9u * kPlayerRecordBytes) << apart << " saves apart";
    for (int slot = 0; slot < 2; ++slot) {
      PlayerRecord r;
      DecodePlayerRecord(bytes.data() + slot * kPlayerRecordBytes, r);
      EXPECT_STREQ(r.playerName, "A") << "slot " << slot + 1 << ", " << apart << " saves apart";
      for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(r.positionState[p], kPositionCompleted)
            << "slot " << slot + 1 << ", challenge position " << p << ", " << apart << " saves apart";
      }
    }
    for (const auto& e : fs::directory_iterator(dir_)) {
      EXPECT_NE(e.path().extension(), ".part") << e.path() << " left beside, " << apart << " saves apart";
    }
  }
}

}  // namespace
