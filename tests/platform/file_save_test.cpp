// Whole-file saves: whatever step fails, the folder holds exactly what it
// held before (the old file byte for byte, or none, and nothing beside it);
// a save that works leaves the new file alone in its place.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/fixtures/failing_saves.h"

namespace {

namespace fs = std::filesystem;
using fixtures::FailingSaves;
using fixtures::SaveStep;
using pc::SaveMode;
using pc::SaveResult;

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("file_save_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every entry of a folder with what it holds (a link: where it points;
  // anything but a file or a link: its kind).
  static std::map<std::string, std::string> Folder(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.is_symlink()) {
        entries[e.path().filename()] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_fifo()) {
        entries[e.path().filename()] = "(fifo)";
      } else if (e.is_socket()) {
        entries[e.path().filename()] = "(socket)";
      } else if (e.is_directory()) {
        entries[e.path().filename()] = "(folder)";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        entries[e.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    return entries;
  }
  std::map<std::string, std::string> Folder() const { return Folder(dir_); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  SaveResult Save(const std::string& name, const std::string& text, SaveMode mode = SaveMode::Replace) const {
    return pc::SaveWholeFile((dir_ / name).string(), text.data(), text.size(), mode);
  }

  fs::path dir_;
};

// Larger than a stdio buffer, so that a full disk can cut it anywhere.
const std::string kNew(4896, 'n');

TEST_F(FileSaveTest, AFailingStepLeavesTheFolderAsItWas) {
  struct Case {
    SaveStep step;
    size_t byte;
    SaveResult result;
  };
  const Case cases[] = {
      {SaveStep::Lock, 0, SaveResult::NotLocked},
      {SaveStep::Open, 0, SaveResult::NotOpened},     {SaveStep::Byte, 0, SaveResult::NotWritten},
      {SaveStep::Byte, 1, SaveResult::NotWritten},    {SaveStep::Byte, 4096, SaveResult::NotWritten},
      {SaveStep::Byte, 4895, SaveResult::NotWritten}, {SaveStep::Flush, 0, SaveResult::NotWritten},
      {SaveStep::Rename, 0, SaveResult::NotPlaced},
  };
  struct Start {
    const char* what;
    bool oldFile;
    SaveMode mode;
  };
  const Start starts[] = {{"over an old file", true, SaveMode::Replace},
                          {"with no file", false, SaveMode::Replace},
                          {"a new file", false, SaveMode::Create}};
  for (const Case& c : cases) {
    for (const Start& s : starts) {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (s.oldFile) Put("records", std::string(3000, 'o') + "\n" + std::string(100, '\0'));
      const auto before = Folder();
      {
        FailingSaves failing(c.step, c.byte);
        EXPECT_EQ(Save("records", kNew, s.mode), c.result) << fixtures::SaveStepName(c.step) << " " << c.byte;
      }
      EXPECT_EQ(Folder(), before) << fixtures::SaveStepName(c.step) << " " << c.byte << ", " << s.what;
    }
  }
}

TEST_F(FileSaveTest, ASaveReplacesTheFileWithItsPermissionsAndFollowsALink) {
  Put("records", "old");
  ASSERT_EQ(chmod((dir_ / "records").c_str(), 0640), 0);
  fs::create_symlink("records", dir_ / "link");
  Put("link.part", "left by a crash");  // beside the link: not where the save writes
  Put("records.part", "left by a crash");
  ASSERT_EQ(Save("link", kNew), SaveResult::Saved);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{
                          {"records", kNew}, {"link", "-> records"}, {"link.part", "left by a crash"}}));
  struct stat st;
  ASSERT_EQ(stat((dir_ / "records").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileSaveTest, ANameThatIsTakenIsNeverCreatedAndABrokenLinkNeverReplaced) {
  EXPECT_EQ(Save("new", "made", SaveMode::Create), SaveResult::Saved);
  EXPECT_EQ(Save("new", "again", SaveMode::Create), SaveResult::NotPlaced);
  fs::create_symlink("nowhere/file", dir_ / "broken");
  EXPECT_EQ(Save("broken", "made", SaveMode::Create), SaveResult::NotPlaced);
  EXPECT_EQ(Save("broken", "made"), SaveResult::NotOpened);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"new", "made"}, {"broken", "-> nowhere/file"}}));
}

// A save that would wait on a fifo ends the test process instead of hanging
// the run.
class HangGuard {
 public:
  HangGuard() { alarm(60); }
  ~HangGuard() { alarm(0); }
};

void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// Whatever was left where the file beside goes (a link of any kind, a fifo,
// a socket) is taken away, never written through: what a link leads to
// stays as it was, and the saved file is a whole regular file of its own.
TEST_F(FileSaveTest, WhatIsLeftBesideIsRemovedNeverWrittenThrough) {
  const fs::path outside = fs::path(::testing::TempDir()) / ("file_save_outside_" + std::to_string(getpid()));
  struct Leftover {
    const char* what;
    void (*make)(const fs::path& beside, const fs::path& outside);
  };
  const Leftover leftovers[] = {
      {"a link to a file outside", [](const fs::path& b, const fs::path& o) { fs::create_symlink(o / "file", b); }},
      {"a hard link to a file outside",
       [](const fs::path& b, const fs::path& o) { fs::create_hard_link(o / "file", b); }},
      {"a broken link leading outside", [](const fs::path& b, const fs::path& o) { fs::create_symlink(o / "new", b); }},
      {"a fifo", [](const fs::path& b, const fs::path&) { ASSERT_EQ(mkfifo(b.c_str(), 0600), 0); }},
      {"a socket", [](const fs::path& b, const fs::path&) { MakeSocket(b); }},
  };
  struct Saving {
    const char* name;
    bool old;
    SaveMode mode;
  };
  const Saving savings[] = {{"hahork!.zup", true, SaveMode::Replace},
                            {"hahork!.zup", false, SaveMode::Create},
                            {"dodooby", true, SaveMode::Replace},
                            {"dodooby", false, SaveMode::Replace}};
  const HangGuard guard;
  for (const Leftover& l : leftovers) {
    for (const Saving& s : savings) {
      const std::string where = std::string(l.what) + ", " + s.name + (s.old ? " over an old file" : " made anew");
      fs::remove_all(dir_);
      fs::remove_all(outside);
      fs::create_directories(dir_);
      fs::create_directories(outside);
      std::ofstream(outside / "file", std::ios::binary) << "a file outside the folder";
      if (s.old) Put(s.name, "old");
      l.make(dir_ / (std::string(s.name) + ".part"), outside);
      const auto outsideBefore = Folder(outside);
      EXPECT_EQ(Save(s.name, kNew, s.mode), SaveResult::Saved) << where;
      EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{s.name, kNew}})) << where;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / s.name))) << where;
      EXPECT_EQ(Folder(outside), outsideBefore) << where;
    }
  }
  fs::remove_all(outside);
  // A folder in the way cannot be taken away: the save fails and changes nothing.
  fs::create_directories(dir_ / "dodooby.part" / "inside");
  Put("dodooby", "old");
  const auto before = Folder();
  EXPECT_EQ(Save("dodooby", kNew), SaveResult::NotOpened);
  EXPECT_EQ(Folder(), before);
  EXPECT_TRUE(fs::exists(dir_ / "dodooby.part" / "inside"));
}

// A fifo, a socket or a folder in the file's place, or a link to one, is
// never replaced, never made anew and never waited on.
TEST_F(FileSaveTest, OnlyARegularFileIsReplaced) {
  struct Place {
    const char* what;
    void (*make)(const fs::path& file);
  };
  const Place places[] = {
      {"a fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"a socket", [](const fs::path& f) { MakeSocket(f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a link to a fifo",
       [](const fs::path& f) {
         ASSERT_EQ(mkfifo((f.string() + "-fifo").c_str(), 0600), 0);
         fs::create_symlink(f.filename().string() + "-fifo", f);
       }},
      {"a link to a folder",
       [](const fs::path& f) {
         fs::create_directory(f.string() + "-folder");
         fs::create_symlink(f.filename().string() + "-folder", f);
       }},
  };
  const HangGuard guard;
  for (const Place& p : places) {
    for (const SaveMode mode : {SaveMode::Replace, SaveMode::Create}) {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      p.make(dir_ / "dodooby");
      const auto before = Folder();
      EXPECT_EQ(Save("dodooby", kNew, mode), mode == SaveMode::Create ? SaveResult::NotPlaced : SaveResult::NotOpened)
          << p.what;
      EXPECT_EQ(Folder(), before) << p.what;
    }
  }
}

// The test holds the folder's lock as a second program would; the save's
// pauses between its tries to lock stand for the time that passes.
struct OtherProgram {
  int folder = -1;  // holds the lock while open
  int pauses = 0;
  int letGoAfter = 0;  // pauses; 0: never
  std::string seenWhileWaiting;
  fs::path file;
};
OtherProgram* other = nullptr;

void PauseOfTheOtherProgram() {
  if (++other->pauses == 1) {
    std::ifstream in(other->file, std::ios::binary);
    other->seenWhileWaiting = std::string(std::istreambuf_iterator<char>(in), {});
  }
  if (other->pauses == other->letGoAfter) {
    close(other->folder);
    other->folder = -1;
  }
}

TEST_F(FileSaveTest, ASaveWaitsWhileAnotherProgramHoldsTheFolderAndGivesUpAfterAWhile) {
  pc::SaveCalls calls = pc::HostSaveCalls();
  calls.pause = PauseOfTheOtherProgram;
  pc::UseSaveCalls(&calls);
  for (const int letGoAfter : {3, 0}) {
    OtherProgram program;
    program.letGoAfter = letGoAfter;
    program.file = dir_ / "hahork!.zup";
    other = &program;
    Put("hahork!.zup", "old");
    program.folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(program.folder, LOCK_EX), 0);
    const SaveResult result = Save("hahork!.zup", kNew);
    if (program.folder >= 0) close(program.folder);
    EXPECT_EQ(program.seenWhileWaiting, "old") << "nothing written while it waits";
    if (letGoAfter != 0) {
      EXPECT_EQ(result, SaveResult::Saved);
      EXPECT_EQ(program.pauses, letGoAfter) << "saved as soon as the lock was let go";
      EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"hahork!.zup", kNew}}));
    } else {
      EXPECT_EQ(result, SaveResult::NotLocked);
      EXPECT_GT(program.pauses, 100) << "waited a while";
      EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"hahork!.zup", "old"}}));
    }
  }
  // This program's own saves under its lock go on at once.
  OtherProgram none;
  other = &none;
  {
    const pc::SaveLock lock((dir_ / "hahork!.zup").string());
    ASSERT_TRUE(lock.Held());
    EXPECT_EQ(Save("hahork!.zup", "again"), SaveResult::Saved);
    const pc::SaveLock nested((dir_ / "dodooby").string());
    EXPECT_TRUE(nested.Held());
  }
  EXPECT_EQ(none.pauses, 0);
  pc::UseSaveCalls(nullptr);
}

}  // namespace
