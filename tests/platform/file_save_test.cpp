// Whole-file saves: whatever step before the rename fails, the folder holds
// exactly what it held before (the old file byte for byte, or none, and
// nothing beside it); a save that works leaves the new file alone in its
// place; a save is done only once the disk has flushed its folder, and an
// old file that a failed set cannot put back is kept, never removed.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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
  // A set of three files: a, b and c, of the contents below.
  std::vector<pc::FileToSave> SetOfThree() const {
    return {{(dir_ / "a.pud").string(), kA.data(), kA.size()},
            {(dir_ / "b.pud").string(), kB.data(), kB.size()},
            {(dir_ / "c.pud").string(), kC.data(), kC.size()}};
  }
  static inline const std::string kA = std::string(5000, 'A'), kB = std::string(10, 'B'), kC = std::string(70000, 'C');
  // The same with long contents told by their size and first byte, so that a
  // failure reads.
  std::map<std::string, std::string> Summary() const {
    auto entries = Folder();
    for (auto& [name, text] : entries) {
      if (text.size() > 16) text = std::to_string(text.size()) + " x " + text.substr(0, 1);
    }
    return entries;
  }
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
      // As an older version named it, and as a crashed save names it now.
      l.make(dir_ / (std::string(s.name) + ".part"), outside);
      l.make(dir_ / (std::string(s.name) + ".4242.7.part"), outside);
      const auto outsideBefore = Folder(outside);
      EXPECT_EQ(Save(s.name, kNew, s.mode), SaveResult::Saved) << where;
      EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{s.name, kNew}})) << where;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / s.name))) << where;
      EXPECT_EQ(Folder(outside), outsideBefore) << where;
    }
  }
  fs::remove_all(outside);
  // A folder of such a name is nobody's save: it stays, and is no hindrance.
  fs::create_directories(dir_ / "dodooby.part" / "inside");
  Put("dodooby", "old");
  EXPECT_EQ(Save("dodooby", kNew), SaveResult::Saved);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"dodooby", kNew}, {"dodooby.part", "(folder)"}}));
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

// Two programs saving one file where no lock can be had (a file system
// without locks): the test runs the second program's save between two
// steps of the first, or forks a program that dies in the middle of its
// save. Each save renames only the file it made.
struct Interleaving {
  enum Step { kOpen, kWrite, kFlush, kRename } at = kOpen;
  std::function<void()> second;  // run once, at the first save's step `at`
  bool ran = false;
  int depth = 0;                 // 1 while the second save runs
  std::string made[2];           // the file beside that each save made
  int othersRenamed = 0;         // renames of a file the renaming save did not make
  bool dieMidWrite = false;      // in a forked program: end it half way through its contents
};
Interleaving* interleaving = nullptr;

void RunSecondAt(Interleaving::Step step) {
  Interleaving& i = *interleaving;
  if (i.depth != 0 || i.ran || i.at != step) return;
  i.ran = true;
  i.depth = 1;
  i.second();
  i.depth = 0;
}

int NoLocks(int, int) { return errno = ENOLCK, -1; }

int InterleavedOpen(const char* path, int flags, mode_t mode) {
  RunSecondAt(Interleaving::kOpen);
  const int fd = pc::HostSaveCalls().open(path, flags, mode);
  if (fd >= 0) interleaving->made[interleaving->depth] = path;
  return fd;
}

ssize_t InterleavedWrite(int fd, const void* data, size_t size) {
  Interleaving& i = *interleaving;
  if (i.dieMidWrite) {
    pc::HostSaveCalls().write(fd, data, size / 2);
    _exit(0);
  }
  if (i.depth == 0 && !i.ran && i.at == Interleaving::kWrite && size > 1) {
    // Half of the contents first, then the other program.
    const ssize_t n = pc::HostSaveCalls().write(fd, data, size / 2);
    RunSecondAt(Interleaving::kWrite);
    return n;
  }
  return pc::HostSaveCalls().write(fd, data, size);
}

int InterleavedFsync(int fd) {
  RunSecondAt(Interleaving::kFlush);
  return pc::HostSaveCalls().fsync(fd);
}

int InterleavedRename(const char* from, const char* to, bool create) {
  RunSecondAt(Interleaving::kRename);
  if (interleaving->made[interleaving->depth] != from) ++interleaving->othersRenamed;
  return pc::HostSaveCalls().rename(from, to, create);
}

class InterleavedSaves {
 public:
  explicit InterleavedSaves(Interleaving& i) {
    interleaving = &i;
    calls_ = pc::HostSaveCalls();
    calls_.open = InterleavedOpen;
    calls_.write = InterleavedWrite;
    calls_.fsync = InterleavedFsync;
    calls_.rename = InterleavedRename;
    calls_.lock = NoLocks;
    pc::UseSaveCalls(&calls_);
  }
  ~InterleavedSaves() {
    pc::UseSaveCalls(nullptr);
    interleaving = nullptr;
  }

 private:
  pc::SaveCalls calls_;
};

const char* StepName(Interleaving::Step step) {
  switch (step) {
    case Interleaving::kOpen: return "open";
    case Interleaving::kWrite: return "write";
    case Interleaving::kFlush: return "flush";
    case Interleaving::kRename: return "rename";
  }
  return "?";
}

// The last save wins, whole; neither save moves the other's file into place.
TEST_F(FileSaveTest, WithoutALockTwoSavesInterleavedEachPlaceTheirOwnWholeFile) {
  const std::string first(4896, 'a'), second(3000, 'b');
  for (const auto at : {Interleaving::kOpen, Interleaving::kWrite, Interleaving::kFlush, Interleaving::kRename}) {
    for (const bool old : {true, false}) {
      SCOPED_TRACE(std::string("the second save at the first one's ") + StepName(at) + (old ? ", over a file" : ""));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (old) Put("hahork!.zup", "old");
      Interleaving i;
      i.at = at;
      SaveResult secondResult = SaveResult::NotOpened;
      i.second = [&] { secondResult = Save("hahork!.zup", second); };
      SaveResult firstResult;
      {
        const InterleavedSaves saves(i);
        firstResult = Save("hahork!.zup", first);
      }
      EXPECT_TRUE(i.ran);
      EXPECT_EQ(secondResult, SaveResult::Saved);
      EXPECT_EQ(firstResult, SaveResult::Saved);
      EXPECT_EQ(i.othersRenamed, 0);
      const auto folder = Folder();
      EXPECT_EQ(folder.size(), 1u) << "nothing beside";
      EXPECT_TRUE(folder.count("hahork!.zup") && folder.at("hahork!.zup") == first) << "the last save's file, whole";
    }
  }
}

// A program that dies half way through writing its save (a crash, a kill)
// while another saves: the other's file is the one in place, whole; what
// the dead one left is removed by the next save that has the lock.
TEST_F(FileSaveTest, ASaveThatDiesMidWriteLeavesTheOthersSaveInPlace) {
  const std::string first(4896, 'a'), dying(4896, 'c'), later(100, 'd');
  for (const auto at : {Interleaving::kOpen, Interleaving::kWrite, Interleaving::kFlush, Interleaving::kRename}) {
    SCOPED_TRACE(std::string("dying at the first save's ") + StepName(at));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put("hahork!.zup", "old");
    Interleaving i;
    i.at = at;
    i.second = [&] {
      const pid_t child = fork();
      if (child == 0) {
        interleaving->dieMidWrite = true;
        Save("hahork!.zup", dying);
        _exit(1);  // not reached: it dies in its write
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "died in its write";
    };
    SaveResult result;
    {
      const InterleavedSaves saves(i);
      result = Save("hahork!.zup", first);
    }
    EXPECT_EQ(result, SaveResult::Saved);
    EXPECT_EQ(i.othersRenamed, 0);
    auto folder = Folder();
    EXPECT_TRUE(folder.count("hahork!.zup") && folder.at("hahork!.zup") == first) << "the living save's file, whole";
    EXPECT_EQ(folder.size(), 2u) << "and the dead one's file beside it";
    EXPECT_EQ(Save("hahork!.zup", later), SaveResult::Saved);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"hahork!.zup", later}}));
  }
}

// A set of files saved as one, with a step failing at one of its calls, or
// with the hard links of a file system without them.
TEST_F(FileSaveTest, ASetOfFilesTakesItsPlacesAllTogetherOrNotAtAll) {
  const std::vector<pc::FileToSave> files = SetOfThree();
  struct Case {
    SaveStep step;
    int call;  // 0: none fails
    bool noLinks;
    SaveResult result;
    size_t failed;
  };
  // Three files beside are made, written and flushed; then the old a is kept
  // aside (where links are refused, a copy is made, written, flushed and
  // renamed to its kept name; the last file, c, needs none) and each file is
  // renamed into place.
  const Case cases[] = {
      {SaveStep::Open, 0, false, SaveResult::Saved, 0},
      {SaveStep::Open, 0, true, SaveResult::Saved, 0},
      {SaveStep::Open, 1, false, SaveResult::NotOpened, 0},
      {SaveStep::Open, 3, false, SaveResult::NotOpened, 2},
      {SaveStep::Byte, 2, false, SaveResult::NotWritten, 1},
      {SaveStep::Flush, 3, false, SaveResult::NotWritten, 2},
      {SaveStep::Rename, 1, false, SaveResult::NotPlaced, 0},
      {SaveStep::Rename, 2, false, SaveResult::NotPlaced, 1},
      {SaveStep::Rename, 3, false, SaveResult::NotPlaced, 2},
      {SaveStep::Rename, 4, true, SaveResult::NotPlaced, 2},
      {SaveStep::Open, 4, true, SaveResult::NotWritten, 0},    // the copy of the old a
      {SaveStep::Flush, 4, true, SaveResult::NotWritten, 0},   // its flush
      {SaveStep::Rename, 1, true, SaveResult::NotWritten, 0},  // its kept name
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(fixtures::SaveStepName(k.step)) + " #" + std::to_string(k.call) +
                 (k.noLinks ? ", no hard links" : ""));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put("a.pud", "old a");
    Put("c.pud", "old c");
    ASSERT_EQ(chmod((dir_ / "a.pud").c_str(), 0640), 0);
    const auto before = Summary();
    pc::SetFailure failure{99, {}};
    SaveResult result;
    bool flushed = false;
    {
      const fixtures::FailingCall failing(k.step, k.call, k.noLinks);
      result = pc::SaveWholeFiles(files, SaveMode::Replace, &failure);
      flushed = failing.FolderFlushedAfterTheLastRename();
    }
    EXPECT_EQ(result, k.result);
    struct stat st;
    ASSERT_EQ(stat((dir_ / "a.pud").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "a keeps its permissions";
    if (k.result != SaveResult::Saved) {
      EXPECT_EQ(failure.file, k.failed);
      EXPECT_TRUE(failure.notPutBack.empty());
      EXPECT_EQ(Summary(), before) << "the old files, and nothing beside them";
      continue;
    }
    EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{"a.pud", "5000 x A"}, {"b.pud", kB}, {"c.pud", "70000 x C"}}));
    EXPECT_TRUE(flushed) << "the folder is flushed after the last rename";
  }
}

// The renames are on the disk only once the folder is: a flush of it that
// the disk reports failed fails the save (the new files have their names,
// nothing is beside them), while a file system that cannot flush a folder
// at all is no failure. A single file flushes itself and then its folder;
// the set of three flushes its files and then the folder.
TEST_F(FileSaveTest, ASaveIsDoneOnlyOnceTheDiskHasFlushedTheFolder) {
  const std::vector<pc::FileToSave> files = SetOfThree();
  struct Case {
    int error;
    SaveResult result;
  };
  const Case cases[] = {{EIO, SaveResult::NotFlushed},
                        {ENOSPC, SaveResult::NotFlushed},
                        {EINVAL, SaveResult::Saved},
                        {EBADF, SaveResult::Saved}};
  for (const Case& k : cases) {
    for (const bool set : {false, true}) {
      SCOPED_TRACE(std::string(strerror(k.error)) + (set ? ", a set" : ", one file"));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      Put("a.pud", "old a");
      Put("c.pud", "old c");
      pc::SetFailure failure{99, {}};
      SaveResult result;
      std::string failed;  // the last call logged: the one that failed
      {
        fixtures::FailingCall failing(SaveStep::Flush, set ? 4 : 2);
        failing.WithError(k.error);
        result = set ? pc::SaveWholeFiles(files, SaveMode::Replace, &failure) : Save("a.pud", kA);
        failed = failing.Log().back();
      }
      EXPECT_EQ(failed, "flush folder");
      EXPECT_EQ(result, k.result);
      if (set && k.result != SaveResult::Saved) {
        EXPECT_EQ(failure.file, 0u);
      }
      EXPECT_EQ(Summary(), set ? (std::map<std::string, std::string>{
                                     {"a.pud", "5000 x A"}, {"b.pud", kB}, {"c.pud", "70000 x C"}})
                               : (std::map<std::string, std::string>{{"a.pud", "5000 x A"}, {"c.pud", "old c"}}));
    }
  }
}

// A disk that fails a set's k-th rename and then every rename after it (a
// file system turned read-only), so that the old files cannot be put back
// either: each old file that stays out keeps its own kept name, the result
// says so, and a later set saved under the folder's lock leaves it alone.
// b is new, so its way back is its removal.
TEST_F(FileSaveTest, AnOldFileThatCannotBePutBackIsKeptAndNeverTakenForALeftover) {
  const std::vector<pc::FileToSave> files = SetOfThree();
  struct Case {
    int from;  // the first rename that fails (where links are refused, a's copy takes the first)
    bool noLinks;
    size_t failed;
  };
  const Case cases[] = {{2, false, 1}, {3, false, 2}, {3, true, 1}, {4, true, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE("renames from #" + std::to_string(k.from) + " fail" + (k.noLinks ? ", no hard links" : ""));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put("a.pud", "old a");
    Put("c.pud", "old c");
    ASSERT_EQ(chmod((dir_ / "a.pud").c_str(), 0640), 0);
    pc::SetFailure failure;
    SaveResult result;
    {
      fixtures::FailingCall failing(SaveStep::Rename, k.from, k.noLinks);
      failing.AndEveryLaterOne();
      result = pc::SaveWholeFiles(files, SaveMode::Replace, &failure);
    }
    EXPECT_EQ(result, SaveResult::NotPutBack);
    EXPECT_EQ(failure.file, k.failed);
    ASSERT_EQ(failure.notPutBack.size(), 1u);
    EXPECT_EQ(failure.notPutBack[0].file, (dir_ / "a.pud").string());
    const std::string kept = fs::path(failure.notPutBack[0].kept).filename();
    EXPECT_EQ(fs::path(failure.notPutBack[0].kept).parent_path(), dir_);
    EXPECT_EQ(kept.rfind("a.pud." + std::to_string(getpid()) + ".", 0), 0u) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 4), ".old") << kept;
    EXPECT_EQ(Summary(), (std::map<std::string, std::string>{
                             {"a.pud", "5000 x A"}, {kept, "old a"}, {"c.pud", "old c"}}));
    struct stat st;
    ASSERT_EQ(stat(failure.notPutBack[0].kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the kept file keeps its permissions";
    // The disk works again; a crashed save's leftover beside b is cleared,
    // the kept file is not.
    Put("b.pud.4242.7.part", "left by a crash");
    ASSERT_EQ(pc::SaveWholeFiles(files), SaveResult::Saved);
    EXPECT_EQ(Summary(), (std::map<std::string, std::string>{
                             {"a.pud", "5000 x A"}, {kept, "old a"}, {"b.pud", kB}, {"c.pud", "70000 x C"}}));
  }
}

}  // namespace
