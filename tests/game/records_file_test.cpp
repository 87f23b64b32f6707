// The records file: golden bytes of a fresh file, one slot rewritten alone,
// the byte order of every field, and the damaged and missing files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/controls_file.h"
#include "engine/game_services.h"
#include "game/player_records.h"
#include "platform/file_save.h"
#include "tests/fixtures/failing_saves.h"
#include "tests/game/loader_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                 uint32_t(b[at + 3]) << 24);
}

class RecordsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::path(::testing::TempDir()) / ("records_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "hahork!.zup"; }
  fs::path old_, dir_;
};

TEST_F(RecordsFileTest, AFreshFileHoldsNineEqualSlotsInItsByteOrder) {
  ASSERT_EQ(CreatePlayerFile(), 0);
  const auto b = ReadAll(File());
  ASSERT_EQ(b.size(), 4896u);
  std::vector<uint8_t> slot(544, 0);
  std::memcpy(slot.data(), "EMPTY", 5);
  slot[30] = 255;
  slot[31] = 2;
  const uint8_t levels[12] = {200, 0, 0, 0, 150, 0, 0, 0, 255, 0, 0, 0};
  std::memcpy(slot.data() + 532, levels, 12);
  for (int s = 0; s < 9; ++s) {
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), b.begin() + s * 544)) << "slot " << s;
  }
}

TEST_F(RecordsFileTest, CreationNeverEmptiesAFileThatExists) {
  { std::ofstream(File(), std::ios::binary) << std::string(100, 'x'); }
  EXPECT_EQ(CreatePlayerFile(), 1);
  EXPECT_EQ(ReadAll(File()).size(), 100u);
}

TEST_F(RecordsFileTest, WritingOneSlotLeavesTheOthersAndKeepsEveryField) {
  ASSERT_EQ(CreatePlayerFile(), 0);
  PlayerRecord r = FreshPlayerRecord();
  std::strcpy(r.playerName, "ABCDEFGHIJKLMNOPQRST");
  r.lastPosition = 3;
  r.positionState[4] = 1;
  r.positionTries[2] = 0x01020304;
  r.positionTries[99] = -7;
  r.masterLevel = 225;
  ASSERT_EQ(WritePlayerRecord(8, &r), 0);
  const auto b = ReadAll(File());
  ASSERT_EQ(b.size(), 4896u);
  const auto fresh = std::vector<uint8_t>(b.begin(), b.begin() + 544);
  for (int s = 1; s < 8; ++s) EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), b.begin() + s * 544));
  const size_t at = 8 * 544;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[at])), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(b[at + 30], 3);
  EXPECT_EQ(b[at + 31 + 4], 1);
  EXPECT_EQ(b[at + 132 + 8], 4);
  EXPECT_EQ(b[at + 132 + 11], 1);
  EXPECT_EQ(Le32(b, at + 132 + 4 * 99), -7);
  EXPECT_EQ(Le32(b, at + 540), 225);

  PlayerRecord back;
  ASSERT_EQ(ReadPlayerRecord(8, &back), 0);
  EXPECT_STREQ(back.playerName, r.playerName);
  EXPECT_EQ(back.positionTries[2], 0x01020304);
  EXPECT_EQ(back.positionState[4], 1);
}

TEST_F(RecordsFileTest, ResetKeepsTheNameAndClearsTheProgressWithItsOwnLevels) {
  ASSERT_EQ(CreatePlayerFile(), 0);
  CurrentPlayer = FreshPlayerRecord();
  std::strcpy(CurrentPlayer.playerName, "TWENTY CHARACTERS OK");
  CurrentPlayer.positionState[1] = 1;
  CurrentPlayer.positionTries[1] = 12;
  ASSERT_EQ(ResetPlayerRecord(8), 0);
  EXPECT_EQ(CurrentPlayer.positionTries[1], 12) << "memory keeps the old progress until read back";
  PlayerRecord back;
  ASSERT_EQ(ReadPlayerRecord(8, &back), 0);
  EXPECT_STREQ(back.playerName, "TWENTY CHARACTERS OK");
  EXPECT_EQ(back.lastPosition, 255);
  EXPECT_EQ(back.positionState[0], 2);
  EXPECT_EQ(back.positionState[1], 0);
  EXPECT_EQ(back.positionTries[1], 0);
  EXPECT_EQ(back.musicLevel, 200);
  EXPECT_EQ(back.effectsLevel, 150);
  EXPECT_EQ(back.masterLevel, 225);
}

TEST_F(RecordsFileTest, AShortFileGivesAFreshRecordNotStaleMemory) {
  { std::ofstream(File(), std::ios::binary) << std::string(544 + 100, 'Q'); }
  PlayerRecord r = FreshPlayerRecord();
  std::strcpy(r.playerName, "STALE");
  r.positionTries[0] = 55;
  EXPECT_EQ(ReadPlayerRecord(1, &r), 1);
  EXPECT_STREQ(r.playerName, "EMPTY");
  EXPECT_EQ(r.positionTries[0], 0);
  // A whole slot of non-zero bytes: the name is cut to its field.
  EXPECT_EQ(ReadPlayerRecord(0, &r), 0);
  EXPECT_EQ(std::strlen(r.playerName), 29u);
}

TEST_F(RecordsFileTest, AMissingFileIsReportedNotCreatedByAWrite) {
  PlayerRecord r = FreshPlayerRecord();
  EXPECT_EQ(WritePlayerRecord(0, &r), 1);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(WritePlayerRecord(9, &r), 1);
  EXPECT_EQ(ReadPlayerRecord(-1, &r), 1);
}

// Whether a second program could take the lock of the current folder now,
// as its saves would (a lock of its own open folder).
bool AnotherProgramCouldSave() {
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool taken = flock(folder, LOCK_EX | LOCK_NB) == 0;
  close(folder);
  return taken;
}

// Records the alert boxes opened, and whether another game's saves could go
// on while each waits for the player.
class AlertRecorder : public loader_test::ExitingServices {
 public:
  int32_t GraphicsMode() override { return 1; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char* text,
                 int32_t) override {
    texts.push_back(text != nullptr ? text : "");
    if (!AnotherProgramCouldSave()) lockedDuring.push_back(texts.back());
  }
  std::vector<std::string> texts;
  std::vector<std::string> lockedDuring;  // the alerts shown while the folder was kept
};

TEST_F(RecordsFileTest, FailuresAreShownInBoxesAndAnUnwritableFileOnlyOnceInARow) {
  AlertRecorder alerts;
  SetGameServices(&alerts);
  PlayerRecord r = FreshPlayerRecord();
  ASSERT_EQ(CreatePlayerFile(), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &r), 0);
  { std::ofstream(File(), std::ios::binary) << std::string(100, 'x'); }
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) EXPECT_EQ(ReadPlayerRecord(slot, &r), 1) << slot;
  ASSERT_EQ(alerts.texts.size(), 2u) << "a listing of nine unreadable slots asks for one key";
  EXPECT_EQ(alerts.texts[0], "Unable to read player record!");
  EXPECT_EQ(alerts.texts[1], "<ANY INPUT>");
  fs::remove(File());
  ASSERT_EQ(CreatePlayerFile(), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &r), 0);
  { std::ofstream(File(), std::ios::binary) << std::string(100, 'x'); }
  EXPECT_EQ(ReadPlayerRecord(1, &r), 1);
  EXPECT_EQ(alerts.texts.size(), 4u) << "a new failure after a good read is reported again";
  alerts.texts.clear();
  fs::remove(File());
  ASSERT_EQ(CreatePlayerFile(), 0);
  EXPECT_EQ(WritePlayerRecord(0, &r), 0);
  fs::remove(File());
  EXPECT_EQ(WritePlayerRecord(0, &r), 1);
  EXPECT_EQ(WritePlayerRecord(0, &r), 1);
  EXPECT_EQ(WritePlayerRecord(0, &r), 1);
  EXPECT_EQ(alerts.texts.size(), 2u) << "reported once while it keeps failing";
  ASSERT_EQ(CreatePlayerFile(), 0);
  EXPECT_EQ(WritePlayerRecord(0, &r), 0);
  fs::remove(File());
  EXPECT_EQ(WritePlayerRecord(0, &r), 1);
  EXPECT_EQ(alerts.texts.size(), 4u) << "a new failure after a good write is reported again";
  SetGameServices(nullptr);
}

TEST_F(RecordsFileTest, AFailedCreationIsReportedAndStandsForTheUnreadableSlotsAfterIt) {
  AlertRecorder alerts;
  SetGameServices(&alerts);
  PlayerRecord r = FreshPlayerRecord();
  ASSERT_EQ(CreatePlayerFile(), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &r), 0);
  fs::remove(File());
  fs::create_symlink("nowhere/hahork!.zup", File());  // a name that no file can take
  EXPECT_FALSE(PlayerFileExists());
  EXPECT_EQ(CreatePlayerFile(), 1);
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) EXPECT_EQ(ReadPlayerRecord(slot, &r), 1) << slot;
  EXPECT_EQ(ReadPlayerRecord(3, &r), 1) << "the chosen slot";
  EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Unable to create player file!", "<ANY INPUT>"}));
  fs::remove(File());
  ASSERT_EQ(CreatePlayerFile(), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &r), 0);
  { std::ofstream(File(), std::ios::binary) << std::string(100, 'x'); }
  EXPECT_EQ(ReadPlayerRecord(1, &r), 1);
  EXPECT_EQ(alerts.texts.size(), 4u) << "a read failure after a good read is reported again";
  EXPECT_EQ(alerts.texts[2], "Unable to read player record!");
  SetGameServices(nullptr);
}

// A fifo, a folder or a link to a fifo in the records file's place reads as
// a file that cannot be opened, at once, with the same boxes; it is never
// replaced, and the fifo stays a fifo.
TEST_F(RecordsFileTest, AFileThatIsNotARegularFileIsReportedAndLeftAsItIs) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"a fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a link to a fifo",
       [](const fs::path& f) {
         ASSERT_EQ(mkfifo((f.parent_path() / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", f);
       }},
  };
  PlayerRecord good = FreshPlayerRecord();
  ASSERT_EQ(CreatePlayerFile(), 0);  // a good write and read: failures are shown from here on
  ASSERT_EQ(WritePlayerRecord(0, &good), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &good), 0);
  alarm(60);  // a read or a save that waited on the fifo would hang the run
  for (const Case& c : cases) {
    AlertRecorder alerts;
    SetGameServices(&alerts);
    fs::remove_all(File());
    fs::remove_all(dir_ / "pipe");
    c.make(File());
    const fs::file_type kind = fs::status(File()).type();
    EXPECT_TRUE(PlayerFileExists()) << c.what << ": there, so the selection does not make it";
    PlayerRecord r = ResetRecordFor("OLD");
    EXPECT_EQ(ReadPlayerRecord(0, &r), 1) << c.what;
    EXPECT_STREQ(r.playerName, "EMPTY") << c.what;
    EXPECT_EQ(WritePlayerRecord(0, &r), 1) << c.what;
    EXPECT_EQ(CreatePlayerFile(), 1) << c.what;
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Unable to read player record!", "<ANY INPUT>",
                                                      "Unable to open player file!", "<ANY INPUT>",
                                                      "Unable to create player file!", "<ANY INPUT>"}))
        << c.what;
    EXPECT_EQ(fs::status(File()).type(), kind) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              c.make == cases[2].make ? 2 : 1)
        << c.what << ": nothing beside it";
    SetGameServices(nullptr);
    fs::remove_all(File());
    ASSERT_EQ(CreatePlayerFile(), 0) << "the reports are shown again after the next good write and read";
    ASSERT_EQ(ReadPlayerRecord(0, &r), 0);
    ASSERT_EQ(WritePlayerRecord(0, &r), 0);
  }
  alarm(0);
}

// The slots of a played file, each its own, so that a slot kept is told
// from a fresh one.
std::vector<uint8_t> PlayedFile() {
  std::vector<uint8_t> bytes(kPlayerFileBytes);
  for (int32_t s = 0; s < kPlayerSlots; ++s) {
    PlayerRecord r = ResetRecordFor(("KEPT " + std::to_string(s)).c_str());
    r.lastPosition = 1;
    r.positionTries[1] = s;
    EncodePlayerRecord(r, bytes.data() + s * kPlayerRecordBytes);
  }
  return bytes;
}

// A file cut short (a crash, a full disk) or grown odd: the slots it holds
// are listed, the others reported once and listed fresh; the first write
// makes it whole, with the slots it held kept byte for byte, and then every
// slot reads without a report.
TEST_F(RecordsFileTest, AFileCutShortIsMadeWholeByTheFirstWrite) {
  AlertRecorder alerts;
  SetGameServices(&alerts);
  const std::vector<uint8_t> played = PlayedFile();
  std::vector<uint8_t> fresh(kPlayerRecordBytes);
  EncodePlayerRecord(FreshPlayerRecord(), fresh.data());
  PlayerRecord r;
  ASSERT_EQ(CreatePlayerFile(), 0);
  ASSERT_EQ(ReadPlayerRecord(0, &r), 0) << "a good read first: failures after it are reported";
  PlayerRecord named = ResetRecordFor("NEW");
  named.lastPosition = 0;
  std::vector<uint8_t> namedBytes(kPlayerRecordBytes);
  EncodePlayerRecord(named, namedBytes.data());
  for (const size_t size : {0, 544, 4000, 5000}) {
    std::vector<uint8_t> file(played.begin(), played.begin() + std::min<size_t>(size, played.size()));
    file.resize(size, 0xEE);
    {
      std::ofstream out(File(), std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    const int32_t held = int32_t(std::min<size_t>(size, kPlayerFileBytes) / kPlayerRecordBytes);
    alerts.texts.clear();
    for (int32_t s = 0; s < kPlayerSlots; ++s) EXPECT_EQ(ReadPlayerRecord(s, &r), s < held ? 0 : 1) << size;
    EXPECT_EQ(alerts.texts.size(), held < kPlayerSlots ? 2u : 0u) << size;

    ASSERT_EQ(WritePlayerRecord(8, &named), 0) << size;
    const auto b = ReadAll(File());
    ASSERT_EQ(b.size(), size_t(kPlayerFileBytes)) << size;
    for (int32_t s = 0; s < kPlayerSlots; ++s) {
      const auto slot = b.begin() + s * kPlayerRecordBytes;
      const auto expected = s == 8 ? namedBytes.begin() : (s < held ? played.begin() + s * kPlayerRecordBytes : fresh.begin());
      EXPECT_TRUE(std::equal(slot, slot + kPlayerRecordBytes, expected)) << size << " bytes, slot " << s;
    }
    alerts.texts.clear();
    for (int32_t s = 0; s < kPlayerSlots; ++s) EXPECT_EQ(ReadPlayerRecord(s, &r), 0) << size;
    EXPECT_TRUE(alerts.texts.empty()) << size;
  }
  SetGameServices(nullptr);
}

// A save that fails at any step (a full disk, another game keeping the
// folder to itself) leaves the file as it was, or none, with nothing beside
// it, and shows the alert of that failure.
TEST_F(RecordsFileTest, AFailedSaveLeavesTheFileAsItWas) {
  using fixtures::SaveStep;
  struct Case {
    bool create;
    SaveStep step;
    size_t byte;
    const char* alert;
  };
  const Case cases[] = {
      {true, SaveStep::Lock, 0, "Unable to create player file!"},
      {true, SaveStep::Open, 0, "Unable to create player file!"},
      {true, SaveStep::Byte, 1000, "Unable to write player file!"},
      {true, SaveStep::Rename, 0, "Unable to create player file!"},
      {false, SaveStep::Lock, 0, "Unable to write player record!"},
      {false, SaveStep::Open, 0, "Unable to open player file!"},
      {false, SaveStep::Byte, 4096, "Unable to write player record!"},
      {false, SaveStep::Flush, 0, "Unable to write player record!"},
  };
  AlertRecorder alerts;
  SetGameServices(&alerts);
  const PlayerRecord r = ResetRecordFor("NEW");
  for (const Case& c : cases) {
    fs::remove(File());
    if (!c.create) {
      ASSERT_EQ(CreatePlayerFile(), 0);
      ASSERT_EQ(WritePlayerRecord(0, &r), 0);
      fs::resize_file(File(), 4000);  // cut short: not even made whole
    }
    const auto before = ReadAll(File());
    alerts.texts.clear();
    {
      fixtures::FailingSaves failing(c.step, c.byte);
      EXPECT_EQ(c.create ? CreatePlayerFile() : WritePlayerRecord(2, &r), 1);
    }
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{c.alert, "<ANY INPUT>"}));
    EXPECT_EQ(fs::exists(File()), !c.create) << c.alert;
    EXPECT_EQ(ReadAll(File()), before) << c.alert;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), c.create ? 0 : 1)
        << c.alert << ": nothing beside the file";
  }
  SetGameServices(nullptr);
}

// The disk failing the folder's flush after the new file took its name: the
// save is not done, and says so with the alert of a failed write; the file
// reads as it was saved.
TEST_F(RecordsFileTest, AFolderTheDiskFailedToFlushIsAFailedSave) {
  AlertRecorder alerts;
  SetGameServices(&alerts);
  PlayerRecord r = ResetRecordFor("NEW");
  fs::remove(File());
  {
    // The new file's flush, then its folder's.
    const fixtures::FailingCall failing(fixtures::SaveStep::Flush, 2);
    EXPECT_EQ(CreatePlayerFile(), 1);
  }
  EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Unable to write player file!", "<ANY INPUT>"}));
  ASSERT_EQ(WritePlayerRecord(1, &r), 0);  // a write that works: the next failure is shown
  alerts.texts.clear();
  r.musicLevel = 77;
  {
    const fixtures::FailingCall failing(fixtures::SaveStep::Flush, 2);
    EXPECT_EQ(WritePlayerRecord(1, &r), 1);
  }
  EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Unable to write player record!", "<ANY INPUT>"}));
  PlayerRecord read;
  ASSERT_EQ(ReadPlayerRecord(1, &read), 0);
  EXPECT_EQ(read.musicLevel, 77);
  SetGameServices(nullptr);
}

// A failed save's alert waits for the player: another game in the folder
// must be able to save meanwhile, for a write and for the player
// selection's creation alike.
TEST_F(RecordsFileTest, AFailedSavesAlertWaitsWithTheFolderFreeForAnotherGame) {
  using fixtures::SaveStep;
  AlertRecorder alerts;
  SetGameServices(&alerts);
  PlayerRecord r = ResetRecordFor("NEW");
  ASSERT_EQ(CreatePlayerFile(), 0);  // a good write and read: failures are shown from here on
  ASSERT_EQ(WritePlayerRecord(1, &r), 0);
  ASSERT_EQ(ReadPlayerRecord(1, &r), 0);
  for (const SaveStep step : {SaveStep::Open, SaveStep::Byte, SaveStep::Flush, SaveStep::Rename}) {
    fs::remove(File());
    {
      fixtures::FailingSaves failing(step, 100);
      EXPECT_EQ(FindOrCreatePlayerFile(), 1);
    }
    ASSERT_EQ(CreatePlayerFile(), 0);
    {
      fixtures::FailingSaves failing(step, 100);
      EXPECT_EQ(WritePlayerRecord(1, &r), 1);
    }
    ASSERT_EQ(WritePlayerRecord(1, &r), 0);  // so that the next failure is shown again
    EXPECT_EQ(alerts.texts.size(), 4u) << fixtures::SaveStepName(step);
    EXPECT_EQ(alerts.lockedDuring, std::vector<std::string>{}) << fixtures::SaveStepName(step);
    alerts.texts.clear();
  }
  SetGameServices(nullptr);
}

// The tries to lock of a start-up in a folder that another program keeps to
// itself (a hung game): their pauses stand for the time that passes.
int lockPauses = 0;
int LockTaken(int, int) { return errno = EWOULDBLOCK, -1; }
void CountPause() { ++lockPauses; }

// Another program that keeps the folder costs a fresh start-up (the
// controls file written with its defaults, the records file made for the
// player selection) one wait of about ten seconds, not one for each file.
TEST_F(RecordsFileTest, AStartUpWaitsForAFolderKeptByAnotherProgramOnce) {
  AlertRecorder alerts;
  SetGameServices(&alerts);
  ASSERT_EQ(CreatePlayerFile(), 0);  // a lock had: waits start afresh
  fs::remove(File());
  pc::SaveCalls calls = pc::HostSaveCalls();
  calls.lock = LockTaken;
  calls.pause = CountPause;
  pc::UseSaveCalls(&calls);
  lockPauses = 0;
  EXPECT_EQ(ReadControlsFile(), 0) << "the defaults, unsaved";
  EXPECT_EQ(FindOrCreatePlayerFile(), 1);
  pc::UseSaveCalls(nullptr);
  // A pause is a hundredth of a second.
  EXPECT_GE(lockPauses, 900);
  EXPECT_LE(lockPauses, 1100);
  EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Unable to create player file!", "<ANY INPUT>"}));
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(dir_ / "dodooby"));
  SetGameServices(nullptr);
}

TEST(PlayerRecordTest, TheListingsSumsStayInRangeWhateverTheFileHolds) {
  PlayerRecord r = FreshPlayerRecord();
  for (int32_t& t : r.positionTries) t = 0x7FFFFFFF;
  EXPECT_EQ(TriesSum(r), 9900);
  r.positionTries[0] = -5;
  EXPECT_EQ(TriesSum(r), 9801);
  r.positionState[7] = 1;
  r.positionState[99] = 1;
  EXPECT_EQ(CompletedCount(r), 2);
}

}  // namespace
